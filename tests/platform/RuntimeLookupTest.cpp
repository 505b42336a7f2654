/*
 * Checks that LookupSymbol finds a function in a named library, or among the loaded ones when the
 * library is null. It must give null for a missing symbol, a missing library or a null name.
 * TrimWorkingSet is then called, and must simply return.
 */
#include "platform/DesktopServices.h"
#include "platform/RuntimeLookup.h"

#include <gtest/gtest.h>

TEST(RuntimeLookup, FindsWhatExistsAndSkipsWhatDoesNot)
{
    struct Case {
        const char* library;
        const char* name;
        bool found;
    } cases[] = {
        {nullptr, "malloc_trim", true},
        {"libc.so.6", "malloc_trim", true},
        {"libc.so.6", "NoSuchFunctionAnywhere", false},
        {"libNoSuchLibrary.so.9", "malloc_trim", false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookupSymbol(c.library, c.name) != nullptr, c.found)
            << (c.library ? c.library : "(loaded)") << " " << (c.name ? c.name : "(null)");
    TrimWorkingSet();
}
