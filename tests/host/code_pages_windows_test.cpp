#ifdef _WIN32
// The code page the program takes for 8-bit files against the system's own
// answer. Under Wine, scripts/test-windows.sh runs this with several locales:
// the rule the Linux build follows must give what Wine gives.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "host/CodePages.h"

namespace {

TEST(SystemCodePage, IsTheSystemsAnsiCodePageAndLoads) {
    EXPECT_EQ(mv::host::systemCodePage(), ::GetACP());
    EXPECT_TRUE(mv::host::loadCodePage(::GetACP()));
}

TEST(SystemCodePage, TheLocaleRuleGivesWhatWineGives) {
    // The locale Wine was started in, as the script names it.
    const char* locale = std::getenv("MENUVANE_TEST_WINE_LOCALE");
    if (!locale) GTEST_SKIP() << "not run under Wine with a named locale";
    EXPECT_EQ(mv::host::codePageForLocale(locale), ::GetACP()) << locale;
}

}  // namespace
#endif
