#pragma once

// Whether calling `call` throws an Exception: what QVERIFY_THROWS_EXCEPTION says on Qt 6.3 and
// later, for the Qt 5.15 of the Windows build as well.
template <typename Exception, typename Call>
bool throws(Call&& call)
{
    try {
        call();
    } catch (const Exception&) {
        return true;
    } catch (...) {}
    return false;
}
