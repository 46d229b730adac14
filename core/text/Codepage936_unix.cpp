/*
 * Converts one character at a time with iconv. Each thread keeps one descriptor per direction,
 * opened at its first call and closed when the thread ends.
 */
#include "core/text/Codepage936_p.h"

#include <iconv.h>

namespace codepage936::internal {

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : descriptor(iconv_open(to, from)) {}
    ~Converter()
    {
        if (descriptor != invalid())
            iconv_close(descriptor);
    }
    // A copy would close the same descriptor twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> operator()(std::string_view unit) const
    {
        if (descriptor == invalid())
            return std::nullopt;
        char output[8];
        char* in = const_cast<char*>(unit.data());
        std::size_t inLeft = unit.size();
        char* out = output;
        std::size_t outLeft = sizeof output;
        // Puts the descriptor back into its initial state, so that nothing left by an earlier
        // failed call reaches this unit.
        iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
        if (iconv(descriptor, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return std::nullopt;
        return std::string(output, sizeof output - outLeft);
    }

private:
    // iconv_open's failure value, as its manual gives it.
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); } // NOLINT(performance-no-int-to-ptr)
    iconv_t descriptor;
};

} // namespace

std::optional<std::string> unitToUtf8(std::string_view unit)
{
    // An iconv descriptor carries conversion state, which two threads may not use at once; one per
    // thread needs no lock.
    thread_local const Converter converter("UTF-8", "CP936");
    return converter(unit);
}

std::optional<std::string> characterToCodepage(std::string_view character)
{
    thread_local const Converter converter("CP936", "UTF-8");
    return converter(character);
}

} // namespace codepage936::internal
