/*
 * Checks which texts integertext::toInt32 converts and which it refuses with a ConvertError. One
 * table of cases drives a single parameterised test. A case with a value must convert to it, and a
 * case without one must throw, with the text quoted unchanged in the message.
 */
#include "core/text/ConvertError.h"
#include "core/text/IntegerText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

// gtest finds this by argument-dependent lookup and shows the text in a failure instead of the
// struct's raw bytes.
void PrintTo(const IntegerCase& c, std::ostream* out)
{
    *out << c.text;
}

class IntegerConversion : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerConversion, TakesExactlyTheIntegerForms)
{
    const auto& [text, value] = GetParam();
    if (value) {
        EXPECT_EQ(integertext::toInt32(text), *value) << text;
    } else {
        try {
            integertext::toInt32(text);
            // Records the failure without throwing, so a wrongly accepted text does not end up in
            // the handler below.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// Hex digits fill the 32 bits as a pattern, so $FFFFFFFF gives -1, while decimal stops at
// 2147483647. Leading spaces pass, but a trailing space or leading tab does not.
INSTANTIATE_TEST_SUITE_P(
    Forms, IntegerConversion,
    testing::Values(IntegerCase{"0", 0}, IntegerCase{"100", 100}, IntegerCase{"  42", 42}, IntegerCase{"+7", 7},
                    IntegerCase{"-15", -15}, IntegerCase{"007", 7}, IntegerCase{"2147483647", 2147483647},
                    IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"$1F", 31}, IntegerCase{"x1f", 31},
                    IntegerCase{"X10", 16}, IntegerCase{"0x1FFFFFFF", 536870911}, IntegerCase{"0XffFF", 65535},
                    IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"$80000000", -2147483647 - 1}, IntegerCase{"-$10", -16},
                    IntegerCase{"2147483648", std::nullopt}, IntegerCase{"-2147483649", std::nullopt},
                    IntegerCase{"99999999999999999999", std::nullopt}, IntegerCase{"$100000000", std::nullopt},
                    IntegerCase{"", std::nullopt}, IntegerCase{" ", std::nullopt}, IntegerCase{"-", std::nullopt},
                    IntegerCase{"$", std::nullopt}, IntegerCase{"0x", std::nullopt}, IntegerCase{"12 ", std::nullopt},
                    IntegerCase{"12a", std::nullopt}, IntegerCase{"- 5", std::nullopt},
                    IntegerCase{"\t5", std::nullopt}, IntegerCase{"1.0", std::nullopt}, IntegerCase{"$G", std::nullopt},
                    IntegerCase{"biaoti_top", std::nullopt}));

} // namespace
