/*
 * Checks how FileManagerSetup decides whether an installation of the file manager is there, which
 * file is opened at start, and how the bundled example is copied for the user. A Machine joins a
 * faked platform, whose files, variables and registry are plain containers, with real temporary
 * folders for the user's data and the examples. Tests change those containers between calls and
 * ask the setup again, so its answers have to follow the state at the time of the call. Small
 * stubs record messages and count questions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "settings/Settings.h"
#include "support/TempDir.h"
#include "tc/FileManagerSetup.h"

using mv::host::RegistryHive;
using mv::tc::FileManagerSetup;

namespace {

// A machine of exact Windows paths; host paths are its Windows paths.
class FakePlatform : public mv::host::Platform {
public:
    // Paths match by exact spelling, with no folding of case or separators, so a test has to list
    // a file just as the setup asks for it.
    std::set<std::string> files;
    std::map<std::string, std::string> env;
    std::map<std::tuple<RegistryHive, std::string, std::string>, std::string> registry;

    // A variable set to an empty text comes back as an empty value, not as nullopt, so the setup
    // has to treat the two alike itself.
    std::optional<std::string> environment(const std::string& name) const override {
        const auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool fileExists(const std::string& p) const override { return files.count(p) > 0; }
    bool folderExists(const std::string&) const override { return false; }
    std::optional<std::string> registryValue(RegistryHive hive, const std::string& key,
                                             const std::string& value) const override {
        const auto it = registry.find({hive, key, value});
        return it == registry.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::string programFolder() const override { return "/opt"; }
    std::string programFileName() const override { return "menuvane"; }
    std::string toHostPath(const std::string& p) const override { return p; }
    std::string toWindowsPath(const std::string& p) const override { return p; }
};

struct ScriptedFeedback : mv::Feedback {
    std::vector<int> shown;
    std::string text(int number) const override { return "text " + std::to_string(number); }
    mv::Answer message(const mv::MessageRequest& request) override {
        shown.push_back(request.number);
        return mv::Answer::Ok;
    }
};

struct CancelledQuestion : mv::tc::TextQuestion {
    int asked = 0;
    std::optional<std::string> askText(int, const std::string&) override {
        ++asked;
        return std::nullopt;  // cancelled
    }
};

struct Machine {
    FakePlatform platform;
    mv::settings::Settings settings;
    mv::test::TempDir user;
    mv::test::TempDir examples;
    // Members are built in the order they are declared: the setup needs the four above it, and the
    // lookup is made by the setup.
    FileManagerSetup setup{platform, settings, user.path().string(), examples.path().string()};
    std::unique_ptr<mv::tc::TargetResolver> lookup =
        setup.makeTargetLookup([](const std::string&) { return std::string("icon"); });

    // The examples are written after the setup was built with the folder's path, so they have to
    // be read when a copy is asked for, not at construction.
    Machine() {
        examples.write("wincmd.ini", "[user]\r\nmenu1=Example\r\n");
        examples.write("Totalcmd.inc", "cm_Exit=24340;Exit\r\n");
    }
};

}  // namespace

TEST(FileManagerSetup, InstallationMissingOnlyWhenNothingShowsOne) {
    Machine s;
    EXPECT_TRUE(s.setup.installationMissing());
    // An empty variable counts as none, while C:\TC below is enough although the platform lists no
    // file there.
    s.platform.env["Commander_Path"] = "";
    EXPECT_TRUE(s.setup.installationMissing());
    s.platform.env["Commander_Path"] = "C:\\TC";
    EXPECT_FALSE(s.setup.installationMissing());
    s.platform.env.clear();

    s.platform.registry[{RegistryHive::CurrentUser, "Software\\Ghisler\\Total Commander", "IniFileName"}] =
        "x";
    EXPECT_FALSE(s.setup.installationMissing());
    s.platform.registry.clear();

    // Totalcmd.inc in the remembered folder, else in the default one.
    s.platform.files = {"C:\\Program Files\\Totalcmd\\Totalcmd.inc"};
    EXPECT_FALSE(s.setup.installationMissing());
    // The remembered folder takes the place of the default one, so the file still listed there no
    // longer counts.
    s.settings.TCInstallDir = "C:\\TC";
    EXPECT_TRUE(s.setup.installationMissing());

    // The file last opened counts while it is there.
    s.settings.LastFile = "C:\\Mine\\wincmd.ini";
    EXPECT_TRUE(s.setup.installationMissing());
    s.platform.files = {"C:\\Mine\\wincmd.ini"};
    EXPECT_FALSE(s.setup.installationMissing());
}

// One spelling of a path, whichever separators joined it (Windows takes both).
static std::string samePath(const std::string& path) {
    // Works on the text alone, so the file need not exist: "a/./b" and "a//b" both give "a/b" with
    // the platform's separator.
    return std::filesystem::path(path).lexically_normal().make_preferred().string();
}

TEST(FileManagerSetup, ExampleCopyIsNeverReplaced) {
    Machine s;
    std::filesystem::permissions(s.examples.file("wincmd.ini"), std::filesystem::perms::owner_read);
    const std::string ini = s.setup.prepareExampleCopy();
    EXPECT_EQ(samePath(ini), samePath(s.user.file("example/wincmd.ini")));
    EXPECT_TRUE(s.setup.isExampleCopy(ini));
    EXPECT_EQ(s.user.read("example/wincmd.ini"), s.examples.read("wincmd.ini"));
#ifndef _WIN32
    // A bundled example installed read-only gives a copy the user can edit.
    const auto perms = std::filesystem::status(ini).permissions();
    EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);
#endif

    s.user.write("example/wincmd.ini", "[user]\r\nmenu1=Mine\r\n");
    // Just the catalogue is removed, so preparing it again has to bring back the one missing file
    // and leave the edited wincmd.ini beside it.
    std::filesystem::remove(s.user.file("example/Totalcmd.inc"));
    EXPECT_EQ(samePath(s.setup.prepareExampleCatalogue()), samePath(s.user.file("example/Totalcmd.inc")));
    EXPECT_EQ(s.user.read("example/wincmd.ini"), "[user]\r\nmenu1=Mine\r\n");
    EXPECT_EQ(s.user.read("example/Totalcmd.inc"), s.examples.read("Totalcmd.inc"));
    // The copy's wincmd.ini goes with the copy's Totalcmd.inc.
    EXPECT_EQ(samePath(s.setup.exampleTotalcmdInc(ini)), samePath(s.user.file("example/Totalcmd.inc")));
    EXPECT_EQ(s.setup.exampleTotalcmdInc("C:\\Other\\wincmd.ini"), "");

    // Without bundled examples there is no copy.
    FakePlatform platform;
    mv::settings::Settings settings;
    FileManagerSetup none(platform, settings, s.user.path().string(), "");
    EXPECT_EQ(none.prepareExampleCopy(), "");
    // The copy made above is still in the same user folder, yet it does not count as one for a
    // setup without examples.
    EXPECT_FALSE(none.isExampleCopy(ini));
}

TEST(FileManagerSetup, StartFileAndDemoDrive) {
    Machine s;
    // A file named on the command line is the one, there or not.
    auto start = s.setup.startFile("C:\\Named\\wincmd.ini", true);
    EXPECT_EQ(start.path, "C:\\Named\\wincmd.ini");
    EXPECT_FALSE(start.readable);
    // Nothing found and an installation: nothing to open.
    start = s.setup.startFile("", false);
    EXPECT_EQ(start.path, "");
    EXPECT_FALSE(start.readable);
    // Nothing found and no installation: the example's copy, on its demo drive.
    start = s.setup.startFile("", true);
    EXPECT_EQ(samePath(start.path), samePath(s.user.file("example/wincmd.ini")));
    // platform.files is empty, so this answer rests on the copy on disk.
    EXPECT_TRUE(start.readable);
    s.setup.useDemoDriveFor(start.path);
    EXPECT_TRUE(s.setup.usesDemoDrive());
    // The lookup was made before the demo drive was switched on, and the faked platform lists no
    // files. It follows the setup's current state and answers from the demo drive.
    EXPECT_TRUE(s.lookup->FileExists("C:\\Windows\\notepad.exe"));
    s.setup.useDemoDriveFor("C:\\Named\\wincmd.ini");
    EXPECT_FALSE(s.setup.usesDemoDrive());
    EXPECT_FALSE(s.lookup->FileExists("C:\\Windows\\notepad.exe"));
}

TEST(FileManagerSetup, InstallFolderAskedOnceARun) {
    Machine s;
    ScriptedFeedback feedback;
    CancelledQuestion question;
    int saved = 0;
    EXPECT_EQ(s.setup.searchTotalcmdInc(feedback, question, [&] { ++saved; }), "");
    EXPECT_TRUE(s.setup.installFolderAsked());
    EXPECT_EQ(question.asked, 1);
    EXPECT_EQ(feedback.shown, std::vector<int>{mv::textNumber(mv::TextId::TotalcmdIncNotFound)});
    // Later searches neither ask nor tell.
    EXPECT_EQ(s.setup.searchTotalcmdInc(feedback, question, [&] { ++saved; }), "");
    EXPECT_EQ(question.asked, 1);
    EXPECT_EQ(feedback.shown.size(), 1u);
    // Saving is left to the callback, which a cancelled question does not reach.
    EXPECT_EQ(saved, 0);
    // The cancelled question leaves the setting empty, as the locator does.
    EXPECT_EQ(s.settings.TCInstallDir, std::optional<std::string>(""));
}
