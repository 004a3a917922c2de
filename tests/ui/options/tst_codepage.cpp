// The code page of 8-bit files, as a user on a Western system with a Russian
// wincmd.ini meets it: the status bar names the code page the menu was read
// in; Options > Language picks Cyrillic, and the menu is read again in it; a
// caption typed in Cyrillic is saved as plain code-page bytes. The font's
// script names the code page a language file is read in.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <fstream>
#include <sstream>

#include "core/CodePage.h"
#include "core/Profile.h"
#include "support/FakePrompt.h"
#include "support/TempDir.h"
#include "support/WinePrefix.h"
#include "ui/main/MainWindow.h"
#include "ui/options/frmOptions.h"
#include "ui/tree/MenuTreeView.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::FakePrompt;

namespace {

const std::string TcKey = "Software\\Ghisler\\Total Commander";
const char* const IniPath = "C:\\Tools\\TotalCmd\\wincmd.ini";

std::string fixture(const char* name) {
    std::ifstream in(std::string(MENUVANE_TEST_DATA) + "/codepages/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Machine {
    mv::test::WinePrefix wine;
    mv::test::TempDir program;
    mv::test::TempDir user;
    std::unique_ptr<host::Platform> platform;
    FakePrompt prompt;

    Machine() {
        // A Western system, whatever the machine running the tests is set to.
        qputenv("LC_ALL", "C");
        wine.writeFile("C:\\Tools\\TotalCmd\\TOTALCMD.INC",
                       "cm_CompareFilesByContent=2022;Compare by content\r\n");
        wine.writeFile(IniPath, fixture("ru-1251.ini"));
        wine.writeFile("C:\\Программы\\notepad.exe", "MZ");
        wine.setUserValue(TcKey, "InstallDir", "C:\\Tools\\TotalCmd");
        wine.setUserValue(TcKey, "IniFileName", IniPath);
        platform = wine.platform();
    }
    ~Machine() { encoding::setActiveCodePage(nullptr); }

    std::string settingsFile() const { return program.file("veltrix editors.ini"); }
    std::unique_ptr<frmMain> start() {
        MainWindowOptions o;
        o.platform = platform.get();
        o.prompt = &prompt;
        o.programFolder = QString::fromStdString(program.path().string());
        o.donationAtStart = false;
        o.userDataFolder = QString::fromStdString(user.path().string());
        auto w = std::make_unique<frmMain>(o);
        w->resize(700, 560);
        w->show();
        QTest::qWait(0);
        for (int i = 0; i < 500 && !w->firstActivationDone(); ++i) QTest::qWait(10);
        return w;
    }
};

template <class T>
T* child(QObject& w, const char* name) {
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    if (!found) qWarning("no child named %s", name);
    return found;
}

QString firstMenu(frmMain& w) {
    return QString::fromStdString(w.document().RootNode()->children.at(0)->text);
}

// Options, a page by its tab, something done on it, then OK.
template <typename OnPage>
void onOptionsPage(Machine& m, frmMain& w, int tab, OnPage onPage) {
    m.prompt.expectDialog("frmOptions", [tab, onPage](QDialog& dialog) {
        auto& d = static_cast<frmOptions&>(dialog);
        d.show();
        QTabBar* tabs = d.tbsOptions->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        onPage(d);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        return d.result();
    });
    child<QAction>(w, "mnuViewOptions")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// A combo box's entry picked with the keyboard, as a user does.
void pickWithKeys(QComboBox* box, unsigned data) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < box->count() && box->currentData().toUInt() != data; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

}  // namespace

class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    void russianFileOnAWesternSystem();
    void fontScriptReadsTheLanguageFileInItsCodePage();
};

void TestCodePage::russianFileOnAWesternSystem() {
    Machine m;
    auto w = m.start();
    QCOMPARE(QString::fromStdString(w->document().strCurrentFile), QString(IniPath));
    // Read as Windows-1252, and the status bar says so.
    QCOMPARE(firstMenu(*w), QString::fromUtf8("\u00cf\u00f0\u00ee\u00e3\u00f0\u00e0\u00ec\u00ec\u00fb"));
    auto* label = child<QLabel>(*w, "lblCodePage");
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->text(), QString("Code page: Western European (1252)"));

    onOptionsPage(m, *w, 4, [](frmOptions& d) {
        auto* box = child<QComboBox>(d, "cboCodePage");
        QVERIFY(box->itemText(0).startsWith("As the system: Western European (1252)"));
        pickWithKeys(box, 1251);
    });
    QCOMPARE(ReadIniKey("Common", "CodePage", "<none>", m.settingsFile()), std::string("1251"));
    // Read again in Cyrillic: the captions, and the path that exists is live.
    QCOMPARE(firstMenu(*w), QString::fromUtf8("Программы"));
    QCOMPARE(label->text(), QString::fromUtf8("Code page: Cyrillic (1251)"));
    MenuNode* notepad = w->document().RootNode()->children.at(0)->children.at(0).get();
    QCOMPARE(QString::fromStdString(notepad->text), QString::fromUtf8("Блокнот"));
    QVERIFY(w->document().ensureLinkStatus(*notepad).image != "broken");

    // A caption typed in Cyrillic, renamed in place, is saved as 1251 bytes.
    auto* tree = child<MenuTreeView>(*w, "TreeView1");
    w->SelectItem(*notepad);
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    // Typed on a Russian keyboard: each key gives its letter.
    for (const QChar letter : QString::fromUtf8("Записи")) {
        QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, editor, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    std::ifstream in(m.wine.hostPath(IniPath), std::ios::binary);
    std::ostringstream saved;
    saved << in.rdbuf();
    QVERIFY2(saved.str().find("menu2=\xC7\xE0\xEF\xE8\xF1\xE8\r\n") != std::string::npos,
             saved.str().c_str());
    QVERIFY(saved.str().find("[right]\r\npath=D:\\\xD4\xEE\xF2\xEE\\\r\n") != std::string::npos);
}

void TestCodePage::fontScriptReadsTheLanguageFileInItsCodePage() {
    Machine m;
    // A Russian language file, 8-bit Cyrillic as such files are.
    const std::string russian = m.program.file("Russian.lng");
    {
        std::ofstream out(russian, std::ios::binary);
        out << "[UserLanguage]\r\n101=&\xD4\xE0\xE9\xEB\r\n";  // &Файл
    }
    {
        std::ofstream out(m.settingsFile(), std::ios::binary);
        // Stored as the options page stores a picked file.
        out << "[Common]\r\nLanguageFile=" << m.platform->toWindowsPath(russian)
            << "\r\n[StartMenuSettings]\r\nUseDefaultLanguage=0\r\n";
    }
    auto w = m.start();
    auto* file = child<QMenu>(*w, "mnuFile");
    QCOMPARE(file->title(), QString::fromUtf8("&\u00d4\u00e0\u00e9\u00eb"));  // read as Western text

    onOptionsPage(m, *w, 2, [](frmOptions& d) { pickWithKeys(child<QComboBox>(d, "cboFontScript"), 204); });
    QCOMPARE(ReadIniKey("StartMenuSettings", "FontScript", "<none>", m.settingsFile()), std::string("204"));
    QCOMPARE(file->title(), QString::fromUtf8("&Файл"));
}

QTEST_MAIN(TestCodePage)
#include "tst_codepage.moc"
