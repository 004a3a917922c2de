/*
 * Checks how TcLocator finds Totalcmd.inc and wincmd.ini, run against a Wine prefix with its own
 * files and registry and left out on Windows. For Totalcmd.inc the environment comes first, the
 * registry and the remembered folder follow, and the user is asked last. For wincmd.ini the
 * IniFileName values come before the last opened file. A test fills the prefix and the fixture's
 * remembered and lastFile, then makeLocator or locateInc builds a fresh locator from them, while
 * messages, questions and saves are recorded in the fixture.
 */
#ifndef _WIN32
#include "tc/Locate.h"

#include <gtest/gtest.h>

#include <deque>

#include "support/WinePrefix.h"

using mv::TextId;
using mv::textNumber;
using mv::tc::TcLocator;

namespace {

const std::string TcKey = "Software\\Ghisler\\Total Commander";

struct ScriptedFeedback : mv::Feedback {
    std::vector<std::pair<int, mv::MessageIcon>> shown;
    std::string text(int number) const override { return "text " + std::to_string(number); }
    mv::Answer message(const mv::MessageRequest& request) override {
        shown.emplace_back(request.number, request.icon);
        return mv::Answer::Ok;
    }
};

struct ScriptedQuestion : mv::tc::TextQuestion {
    std::deque<std::optional<std::string>> answers;
    std::vector<std::pair<int, std::string>> asked;
    std::optional<std::string> askText(int number, const std::string& initial) override {
        asked.emplace_back(number, initial);
        // An empty queue answers like Cancel, so an unexpected question does not stop a test; it
        // shows up in asked.
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A prefix with the file manager in C:\Tools\TotalCmd (TOTALCMD.INC in capitals).
class LocateTest : public ::testing::Test {
protected:
    LocateTest() {
        // The file name is in capitals while the tests expect "Totalcmd.inc" back: the lookup
        // ignores case, and the result keeps the locator's own spelling.
        wine.writeFile("C:\\Tools\\TotalCmd\\TOTALCMD.INC", "[_Source_]=0\n");
        wine.writeFile("C:\\Program Files\\Other\\TOTALCMD.INC", "[_Source_]=0\n");
        wine.makeFolder("C:\\Empty");
    }

    // Runs LocateTotalcmdInc on a fresh platform with this environment.
    std::string locateInc(mv::host::EnvironmentList env = {}) {
        makeLocator(std::move(env));
        return locator->LocateTotalcmdInc(feedback, question);
    }
    void makeLocator(mv::host::EnvironmentList env = {}) {
        // Rebuilt in this order, since the resolver takes the platform and the locator takes both.
        // The platform is new for each call because it gets the environment when it is made, while
        // the prefix and the recorded lists carry over between calls.
        platform = wine.platform(std::move(env));
        resolver = std::make_unique<mv::tc::TargetResolver>(*platform);
        locator = std::make_unique<TcLocator>(*platform, *resolver);
        locator->TCInstallDir = remembered;
        locator->LastFile = lastFile;
        locator->saveSettings = [this](const std::string& dir) { saved.push_back(dir); };
    }

    mv::test::WinePrefix wine;
    std::unique_ptr<mv::host::WinePlatform> platform;
    std::unique_ptr<mv::tc::TargetResolver> resolver;
    std::unique_ptr<TcLocator> locator;
    ScriptedFeedback feedback;
    ScriptedQuestion question;
    std::vector<std::string> saved;
    // The fixture writes no file there, so the default setting leads nowhere unless a test changes
    // it.
    std::string remembered = "C:\\Program Files\\Totalcmd\\";
    std::string lastFile;
};

TEST_F(LocateTest, EnvironmentComesFirstAndIsKeptAsSpelled) {
    wine.setMachineValue(TcKey, "InstallDir", "C:\\Program Files\\Other");
    // The variable's name is in capitals here and spelled Commander_Path in the next test, and
    // both are found. It wins over the machine key, although that folder holds the file too.
    EXPECT_EQ(locateInc({{"COMMANDER_PATH", "c:\\tools\\totalcmd"}}), "c:\\tools\\totalcmd\\Totalcmd.inc");
    EXPECT_EQ(locator->TCInstallDir, "c:\\tools\\totalcmd");
    EXPECT_TRUE(question.asked.empty());
    EXPECT_TRUE(feedback.shown.empty());
    EXPECT_TRUE(saved.empty());
}

TEST_F(LocateTest, RegistryMachineThenUser) {
    wine.setUserValue(TcKey, "InstallDir", "C:\\Tools\\TotalCmd");
    wine.setMachineValue(TcKey, "InstallDir", "C:\\Program Files\\Other\\");
    // A variable naming a folder without the file does not stop the lookup.
    EXPECT_EQ(locateInc({{"Commander_Path", "C:\\Empty"}}), "C:\\Program Files\\Other\\Totalcmd.inc");
    // The backslash at the end of the machine value is kept in TCInstallDir but not doubled in the
    // path.
    EXPECT_EQ(locator->TCInstallDir, "C:\\Program Files\\Other\\");

    // With the machine key pointing to a folder without the file, the user key gets its turn.
    wine.setMachineValue(TcKey, "InstallDir", "C:\\Empty");
    EXPECT_EQ(locateInc(), "C:\\Tools\\TotalCmd\\Totalcmd.inc");
    EXPECT_EQ(locator->TCInstallDir, "C:\\Tools\\TotalCmd");
    EXPECT_TRUE(question.asked.empty());

    // A folder named through a variable, as an installer may write it.
    wine.setUserValue(TcKey, "InstallDir", "C:\\Empty");
    wine.setMachineValue(TcKey, "InstallDir", "%TOOLS%\\TotalCmd");
    EXPECT_EQ(locateInc({{"TOOLS", "C:\\Tools"}}), "C:\\Tools\\TotalCmd\\Totalcmd.inc");
    // TCInstallDir gets the expanded folder, not the text with %TOOLS%.
    EXPECT_EQ(locator->TCInstallDir, "C:\\Tools\\TotalCmd");
}

TEST_F(LocateTest, RememberedFolderIsUsedUnchanged) {
    remembered = "C:\\TOOLS\\TotalCmd\\";
    wine.setUserValue(TcKey, "InstallDir", "C:\\Empty");
    EXPECT_EQ(locateInc(), "C:\\TOOLS\\TotalCmd\\Totalcmd.inc");
    EXPECT_EQ(locator->TCInstallDir, "C:\\TOOLS\\TotalCmd\\");
    EXPECT_TRUE(question.asked.empty());
}

TEST_F(LocateTest, UnsetVariableTriesTheRootOfTheCurrentDrive) {
    wine.writeFile("C:\\Totalcmd.inc");
    remembered = "C:\\Tools\\TotalCmd";
    // An unset variable gives an empty folder, and joining that with "\Totalcmd.inc" makes a path
    // at the root of the current drive. It is tried before the remembered folder, which holds the
    // file too.
    EXPECT_EQ(locateInc(), "\\Totalcmd.inc");
    EXPECT_EQ(locator->TCInstallDir, "");
}

TEST_F(LocateTest, AsksTheUserWhenNothingElseLeadsToTheFile) {
    remembered = "D:\\Elsewhere";
    question.answers = {std::string("C:\\Tools\\TotalCmd\\")};
    EXPECT_EQ(locateInc(), "C:\\Tools\\TotalCmd\\Totalcmd.inc");
    ASSERT_EQ(question.asked.size(), 1u);
    // The question offers the default folder, not the remembered D:\Elsewhere.
    EXPECT_EQ(question.asked[0], std::make_pair(textNumber(TextId::EnterInstallFolder),
                                                std::string("C:\\Program Files\\Totalcmd\\")));
    EXPECT_EQ(locator->TCInstallDir, "C:\\Tools\\TotalCmd\\");
    // A folder that holds the file is saved at once, unlike the wrong answers in the next test.
    EXPECT_EQ(saved, std::vector<std::string>{"C:\\Tools\\TotalCmd\\"});
    EXPECT_TRUE(feedback.shown.empty());
}

TEST_F(LocateTest, WrongOrMissingAnswers) {
    struct Case {
        std::optional<std::string> answer;
        int message;
    };
    const Case cases[] = {
        {std::string("C:\\Empty"),
         textNumber(TextId::FolderNotFound)},  // an existing folder without the file
        {std::string("C:\\Nowhere"), textNumber(TextId::FolderNotFound)},
        {std::string(), textNumber(TextId::TotalcmdIncNotFound)},  // OK with nothing entered
        {std::nullopt, textNumber(TextId::TotalcmdIncNotFound)},   // Cancel
    };
    for (const auto& c : cases) {
        // The fixture's feedback lives through the loop, so the message of the case before has to
        // go first.
        feedback.shown.clear();
        question.answers = {c.answer};
        EXPECT_EQ(locateInc(), "");
        ASSERT_EQ(feedback.shown.size(), 1u);
        EXPECT_EQ(feedback.shown[0], std::make_pair(c.message, mv::MessageIcon::Information));
        // The answer stays in memory, to be written with the next save.
        EXPECT_EQ(locator->TCInstallDir, c.answer.value_or(std::string()));
        EXPECT_TRUE(saved.empty());
    }
}

TEST_F(LocateTest, WincmdIniFromTheRegistry) {
    wine.writeFile("C:\\Tools\\TotalCmd\\WINCMD.INI", "[user]\r\n");
    wine.writeFile("C:\\windows\\wincmd.ini", "[user]\r\n");
    wine.writeFile("C:\\Users\\u\\wincmd.ini", "[user]\r\n");
    wine.writeFile("C:\\Users\\u\\AppData\\Roaming\\GHISLER\\wincmd.ini", "[user]\r\n");
    // The environment given below has no APPDATA, so the %APPDATA% cases rest on this value.
    wine.setUserValue("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "AppData",
                      "C:\\Users\\u\\AppData\\Roaming");
    remembered = "C:\\Tools\\TotalCmd";

    struct Case {
        std::string value;
        std::string expected;  // empty: not resolved
    };
    // A leading ".\" stands for the installation folder and a bare name for the Windows folder. A
    // full path keeps the spelling of the value, as c:\USERS shows, though the prefix has the
    // folder as C:\Users.
    const Case cases[] = {
        {".\\wincmd.ini", "C:\\Tools\\TotalCmd\\wincmd.ini"},
        {"wincmd.ini", "C:\\windows\\wincmd.ini"},
        {"C:\\Users\\u\\wincmd.ini", "C:\\Users\\u\\wincmd.ini"},
        {"c:\\USERS\\u\\WinCmd.ini", "c:\\USERS\\u\\WinCmd.ini"},
        {".\\missing.ini", ""},
        // Variables expanded as the file manager expands them; an unknown one stays.
        {"%APPDATA%\\GHISLER\\wincmd.ini", "C:\\Users\\u\\AppData\\Roaming\\GHISLER\\wincmd.ini"},
        {"%COMMANDER_PATH%\\wincmd.ini", "C:\\Tools\\TotalCmd\\wincmd.ini"},
        {"%NoSuchVariable%\\wincmd.ini", ""},
        {"\\\\server\\share\\wincmd.ini", ""},  // taken as it is, and no network here
        {"C:\\Users\\u\\missing.ini", ""},
    };
    for (const auto& c : cases) {
        makeLocator({{"COMMANDER_PATH", "C:\\Tools\\TotalCmd"}});
        // The preset value shows that a failed lookup leaves strCurrentFile alone.
        locator->strCurrentFile = "before";
        EXPECT_EQ(locator->ResolveIniFileName(c.value), !c.expected.empty()) << c.value;
        EXPECT_EQ(locator->strCurrentFile, c.expected.empty() ? "before" : c.expected) << c.value;
    }

    wine.setUserValue(TcKey, "IniFileName", "C:\\Users\\u\\wincmd.ini");
    makeLocator();
    EXPECT_EQ(locator->LocateWincmdIni(), "C:\\Users\\u\\wincmd.ini");
    EXPECT_EQ(locator->strCurrentFile, "C:\\Users\\u\\wincmd.ini");

    wine.setUserValue(TcKey, "IniFileName", "%APPDATA%\\GHISLER\\wincmd.ini");
    makeLocator();
    EXPECT_EQ(locator->LocateWincmdIni(), "C:\\Users\\u\\AppData\\Roaming\\GHISLER\\wincmd.ini");

    // The user value is still set, so the result shows the machine value going first. No
    // environment is given here, and ".\" is filled from the remembered folder.
    wine.setMachineValue(TcKey, "IniFileName", ".\\wincmd.ini");
    makeLocator();
    EXPECT_EQ(locator->LocateWincmdIni(), "C:\\Tools\\TotalCmd\\wincmd.ini");
}

TEST_F(LocateTest, MissingMachineValueFileSkipsTheUserKey) {
    wine.writeFile("C:\\Users\\u\\wincmd.ini");
    wine.writeFile("C:\\Users\\u\\last.ini");
    // The user key below names an existing file, but a machine value settles the matter even when
    // its file is gone: the search goes on with the last opened file and skips the user key.
    wine.setMachineValue(TcKey, "IniFileName", "C:\\Gone\\wincmd.ini");
    wine.setUserValue(TcKey, "IniFileName", "C:\\Users\\u\\wincmd.ini");
    lastFile = "C:\\Users\\u\\last.ini";
    makeLocator();
    EXPECT_EQ(locator->LocateWincmdIni(), "C:\\Users\\u\\last.ini");
    EXPECT_EQ(locator->strCurrentFile, "C:\\Users\\u\\last.ini");

    lastFile = "C:\\Users\\u\\gone.ini";
    makeLocator();
    locator->strCurrentFile = "before";
    // When the last file is gone too, a marker text comes back instead of a path, so callers have
    // to compare against it; strCurrentFile keeps its value.
    EXPECT_EQ(locator->LocateWincmdIni(), "inifilenotfounded");
    EXPECT_EQ(locator->strCurrentFile, "before");
}

TEST_F(LocateTest, NothingFoundWithoutAnyValue) {
    makeLocator();
    EXPECT_EQ(locator->LocateWincmdIni(), mv::tc::IniFileNotFound);
    EXPECT_EQ(locator->strCurrentFile, "");
}

TEST_F(LocateTest, ReadRegistryValueByFullKeyPath) {
    wine.setUserValue(TcKey, "InstallDir", "C:\\Tools\\TotalCmd");
    wine.setMachineValue(TcKey, "InstallDir", "C:\\Program Files\\Other");
    // A number value counts as not found, since text is what the function returns.
    wine.setRawUserValue(TcKey, "Flags", "dword:00000001");
    // The longest text that is read has 2046 characters; one more counts as not found rather than
    // being cut.
    wine.setUserValue(TcKey, "Fits", std::string(2046, 'x'));
    wine.setUserValue(TcKey, "TooLong", std::string(2047, 'x'));
    makeLocator();
    const std::string notFound(mv::tc::RegistryValueNotFound);

    struct Case {
        std::string key, name, expected;
    };
    // Hive names are matched in full and without regard to case: hkey_local_machine works, HKCU
    // does not, and a hive without a subkey finds nothing.
    const Case cases[] = {
        {"HKEY_CURRENT_USER\\Software\\Ghisler\\Total Commander", "InstallDir", "C:\\Tools\\TotalCmd"},
        {"hkey_local_machine\\Software\\Ghisler\\Total Commander", "InstallDir", "C:\\Program Files\\Other"},
        {"HKEY_CURRENT_USER\\Software\\Ghisler\\Total Commander", "Missing", notFound},
        {"HKEY_CURRENT_USER\\Software\\Ghisler\\Total Commander", "Flags", notFound},
        {"HKEY_CURRENT_USER\\Software\\Ghisler\\Total Commander", "Fits", std::string(2046, 'x')},
        {"HKEY_CURRENT_USER\\Software\\Ghisler\\Total Commander", "TooLong", notFound},
        {"HKCU\\Software\\Ghisler\\Total Commander", "InstallDir", notFound},
        {"HKEY_DYN_DATA\\Software\\Ghisler\\Total Commander", "InstallDir", notFound},
        {"HKEY_CURRENT_USER", "InstallDir", notFound},
        {"", "InstallDir", notFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(locator->ReadRegistryValue(c.key, c.name), c.expected) << c.key << " " << c.name;
}

}  // namespace
#endif
