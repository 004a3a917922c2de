#pragma once
// One machine for the main window's tests: a Wine-style prefix holding the
// file manager's files, a temporary program folder for the settings, and the
// scripted prompt answering every dialog. Header-only.
#include <QAction>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/Profile.h"
#include "support/FakePrompt.h"
#include "support/TempDir.h"
#include "support/WinePrefix.h"
#include "ui/main/MainWindow.h"
#include "ui/tree/UndoableEditor.h"

namespace mv::ui::test {

inline const std::string TcKey = "Software\\Ghisler\\Total Commander";
inline const QString IniWin = QStringLiteral("C:\\Tools\\TotalCmd\\wincmd.ini");

inline const char* const WincmdIni =
    "[Configuration]\r\n"
    "InstallDir=C:\\Tools\\TotalCmd\r\n"
    "[user]\r\n"
    "menu1=-Programs\r\n"
    "menu2=Notepad\r\n"
    "cmd2=%windir%\\notepad.exe\r\n"
    "param2=%P%N\r\n"
    "menu3=--\r\n"
    "menu4=Compare by content\r\n"
    "cmd4=cm_CompareFilesByContent\r\n"
    "menu5=-\r\n"
    "menu6=Missing tool\r\n"
    "cmd6=C:\\Nowhere\\tool.exe\r\n"
    "[left]\r\n"
    "path=C:\\\r\n"
    "[DirMenu]\r\n"
    "menu1=Tools\r\n"
    "cmd1=cd C:\\Tools\r\n"
    "menu2=Windows\r\n"
    "cmd2=cd C:\\windows\r\n";

// WincmdIni with its [user] section given.
inline std::string withUserSection(const std::string& section) {
    std::string ini = WincmdIni;
    const auto begin = ini.find("[user]\r\n");
    const auto end = ini.find("[left]\r\n");
    return ini.substr(0, begin) + "[user]\r\n" + section + ini.substr(end);
}

inline const char* const TotalcmdInc =
    "[________________Source________________]=0\r\n"
    "cm_SrcComments=300;Source: Show comments\r\n"
    "cm_CompareFilesByContent=2022;Compare by content\r\n";

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeAll(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// One machine: the prefix, the program folder and the window's options.
struct Machine {
    mv::test::WinePrefix wine;
    mv::test::TempDir program;
    mv::test::TempDir user;
    mv::test::TempDir backups;
    std::unique_ptr<host::Platform> platform;
    FakePrompt prompt;
    QStringList arguments;
    QString examples;
    QString settingsFileOverride;  // empty: the settings file beside the program

    // installed: the file manager's files and registry values, with ini as its wincmd.ini.
    explicit Machine(bool installed = true, const std::string& ini = WincmdIni) {
        if (installed) {
            wine.writeFile("C:\\Tools\\TotalCmd\\TOTALCMD.INC", TotalcmdInc);
            wine.writeFile("C:\\Tools\\TotalCmd\\wincmd.ini", ini);
            wine.writeFile("C:\\windows\\notepad.exe", "MZ");
            wine.setUserValue(TcKey, "InstallDir", "C:\\Tools\\TotalCmd");
            wine.setUserValue(TcKey, "IniFileName", "C:\\Tools\\TotalCmd\\wincmd.ini");
        }
        platform = wine.platform();
    }

    std::string ini() const { return wine.hostPath("C:\\Tools\\TotalCmd\\wincmd.ini").string(); }
    std::string inc() const { return wine.hostPath("C:\\Tools\\TotalCmd\\TOTALCMD.INC").string(); }
    std::string settingsFile() const { return program.file("veltrix editors.ini"); }
    std::string setting(const std::string& section, const std::string& key) const {
        return ReadIniKey(section, key, "<none>", settingsFile());
    }

    std::unique_ptr<frmMain> make() {
        MainWindowOptions o;
        o.platform = platform.get();
        o.prompt = &prompt;
        o.programFolder = QString::fromStdString(program.path().string());
        o.arguments = arguments;
        o.donationAtStart = false;
        o.userDataFolder = QString::fromStdString(user.path().string());
        o.backupFolder = QString::fromStdString(backups.path().string());
        o.settingsFile = settingsFileOverride;
        o.examplesFolder = examples;
        return std::make_unique<frmMain>(o);
    }

    // Shows the window and waits for its first activation to finish.
    std::unique_ptr<frmMain> start() {
        auto w = make();
        w->show();
        QTest::qWait(0);
        for (int i = 0; i < 500 && !w->firstActivationDone(); ++i) QTest::qWait(10);
        if (!w->firstActivationDone()) qWarning("the window did not finish its first activation");
        return w;
    }
};

template <class T>
T* child(QObject& w, const QString& name) {
    T* found = w.findChild<T*>(name);
    if (!found) qWarning("no child named %s", qPrintable(name));
    return found;
}

// The caption a top-level item is shown with.
inline QString caption(frmMain& w, int row) {
    const MenuNode* root = w.document().RootNode();
    return QString::fromStdString(
        ShownCaption(*root->children.at(static_cast<std::size_t>(row)), w.document().look));
}

// Changes the first item's caption as an edit would.
inline void editFirstCaption(frmMain& w, const std::string& text) {
    QVERIFY(w.editor().rename(*w.document().RootNode()->children.front(), QString::fromStdString(text),
                              QStringLiteral("Rename")));
}

inline const QString ChangedOnDisk = QStringLiteral("by another program since it was read");

}  // namespace mv::ui::test
