#ifdef _WIN32
// The locator on Windows against a registry that scripts/test-windows.sh
// filled with the system's own "reg add" (in a Wine prefix made for the run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/WindowsPlatform.h"
#include "tc/Locate.h"
#include "tc/TargetResolver.h"

namespace {

struct Silent : mv::Feedback {
    std::vector<int> shown;
    std::string text(int number) const override { return std::to_string(number); }
    mv::Answer message(const mv::MessageRequest& request) override {
        shown.push_back(request.number);
        return mv::Answer::Ok;
    }
};

class NoAnswer : public mv::tc::TextQuestion {
public:
    std::optional<std::string> askText(int, const std::string&) override { return std::nullopt; }
};

// The values the script wrote, passed on in the environment (UTF-8 there
// would be mangled by the ANSI code page, so the platform reads them).
std::optional<std::string> expected(const char* name) {
    return mv::host::WindowsPlatform().environment(name);
}

TEST(LocateOnWindows, RegistryValuesWrittenByRegAddAreFound) {
    const auto installDir = expected("MENUVANE_TEST_INSTALLDIR");
    const auto iniFile = expected("MENUVANE_TEST_INIFILE");
    if (!installDir || !iniFile) GTEST_SKIP() << "run by scripts/test-windows.sh, which fills the registry";

    const mv::host::WindowsPlatform platform;
    const mv::tc::TargetResolver resolver(platform);
    mv::tc::TcLocator locator(platform, resolver);
    Silent feedback;
    NoAnswer question;
    EXPECT_EQ(locator.LocateTotalcmdInc(feedback, question), *installDir + "\\Totalcmd.inc");
    EXPECT_TRUE(feedback.shown.empty());
    EXPECT_EQ(locator.TCInstallDir, *installDir);
    EXPECT_EQ(locator.LocateWincmdIni(), *iniFile);
    EXPECT_EQ(locator.strCurrentFile, *iniFile);
}

}  // namespace
#endif
