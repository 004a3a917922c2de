// The options dialog opened from the main window, as a new user tries it:
// changes reach the tree at once on Apply, Cancel keeps everything, a new
// language reaches every open window, and all of it survives a restart.
// With MENUVANE_SCREENSHOT_DIR set, pictures of the pages and of the tree
// with file icons are written there.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <fstream>

#include "core/Profile.h"
#include "support/FakePrompt.h"
#include "support/PeBuilder.h"
#include "support/TempDir.h"
#include "support/WinePrefix.h"
#include "ui/main/MainWindow.h"
#include "ui/options/frmOptions.h"
#include "ui/support/ItemIcons.h"
#include "ui/support/TreeImages.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuTreeView.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::FakePrompt;

namespace {

// Machine writes InstallDir and IniFileName under this user key, both pointing into
// C:\Tools\TotalCmd of its own Wine prefix, so a run does not depend on a Total Commander
// installed on the host.
const std::string TcKey = "Software\\Ghisler\\Total Commander";

// In the [user] menu "-Programs" opens a submenu, "--" closes it and a lone "-" is a separator. So
// Notepad, Old game and Release notes lie inside Programs, while Compare by content and what
// follows lie at the top level. The tests find items by these captions, so renaming one here
// breaks their lookups.
const char* const WincmdIni =
    "[Configuration]\r\n"
    "InstallDir=C:\\Tools\\TotalCmd\r\n"
    "[user]\r\n"
    "menu1=-Programs\r\n"
    "menu2=Notepad\r\n"
    "cmd2=C:\\windows\\notepad.exe\r\n"
    "menu3=Old game\r\n"
    "cmd3=C:\\Games\\dig.exe\r\n"
    "menu4=Release notes\r\n"
    "cmd4=C:\\Tools\\notes.txt\r\n"
    "menu5=--\r\n"
    "menu6=Compare by content\r\n"
    "cmd6=cm_CompareFilesByContent\r\n"
    "menu7=-\r\n"
    "menu8=Tools folder\r\n"
    "cmd8=cd C:\\Tools\r\n"
    "menu9=Missing tool\r\n"
    "cmd9=C:\\Nowhere\\tool.exe\r\n"
    "[DirMenu]\r\n"
    "menu1=Tools\r\n"
    "cmd1=cd C:\\Tools\r\n";

const char* const TotalcmdInc =
    "[________________Source________________]=0\r\n"
    "cm_CompareFilesByContent=2022;Compare by content\r\n";

// Copies by iterator range rather than from a C string, so the zero bytes inside a program file do
// not cut it short.
std::string bytes(const mv::test::ByteVector& v) {
    return std::string(v.begin(), v.end());
}

// One simulated computer. A window from start() holds plain pointers to platform and prompt, so
// the Machine must be declared before the window and outlive it. The folders live as long as the
// Machine, which is why a second start() on the same one acts as a restart with the settings kept.
struct Machine {
    mv::test::WinePrefix wine;
    mv::test::TempDir program;
    mv::test::TempDir user;
    std::unique_ptr<host::Platform> platform;
    FakePrompt prompt;

    // The files and registry values are laid down first and the platform is taken from the
    // finished prefix. The lang folder is made before the copy because QFile::copy creates no
    // folders.
    Machine() {
        wine.writeFile("C:\\Tools\\TotalCmd\\TOTALCMD.INC", TotalcmdInc);
        wine.writeFile("C:\\Tools\\TotalCmd\\wincmd.ini", WincmdIni);
        // Both sizes carry the same colour, 0xFF2060E0, so iconCentre can recognise the program's
        // own icon by a single pixel.
        wine.writeFile("C:\\windows\\notepad.exe",
                       bytes(mv::test::buildPe({{16, mv::test::dibIconImage(16, 0xFF2060E0u)},
                                                {32, mv::test::dibIconImage(32, 0xFF2060E0u)}})));
        wine.writeFile("C:\\Games\\dig.exe", bytes(mv::test::buildDosProgram()));
        wine.writeFile("C:\\Tools\\notes.txt", "notes");
        wine.setUserValue(TcKey, "InstallDir", "C:\\Tools\\TotalCmd");
        wine.setUserValue(TcKey, "IniFileName", "C:\\Tools\\TotalCmd\\wincmd.ini");
        platform = wine.platform();
        // The shipped language files, as the build places them beside the program.
        QDir(QString::fromStdString(program.path().string())).mkpath("lang");
        QFile::copy(QStringLiteral(MENUVANE_SOURCE_ROOT "/lang/Deutsch.lng"),
                    QString::fromStdString(program.file("lang/Deutsch.lng")));
    }

    std::string settingsFile() const { return program.file("veltrix editors.ini"); }
    std::string setting(const std::string& key) const {
        return ReadIniKey("StartMenuSettings", key, "<none>", settingsFile());
    }
    // Replaces the whole file, since opening the stream truncates it, so call it before start()
    // and not while a window's settings are still wanted. The text follows the section header
    // directly and may open further sections itself. Binary mode keeps each "\r\n" as written on
    // every platform.
    void presetSettings(const std::string& lines) {
        std::ofstream out(settingsFile(), std::ios::binary);
        out << "[StartMenuSettings]\r\n" << lines;
    }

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
        // Start-up work goes on after show(), so events are pumped until the window reports its
        // first activation done. The limit is 500 rounds of 10 ms, about five seconds, after which
        // the window is returned as it is.
        for (int i = 0; i < 500 && !w->firstActivationDone(); ++i) QTest::qWait(10);
        return w;
    }
};

// Looks through all descendants by object name and type. When nothing matches, the warning puts
// the missing name into the test log and the result is null.
template <class T>
T* child(QObject& w, const char* name) {
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    if (!found) qWarning("no child named %s", name);
    return found;
}

// The visit runs over the whole tree, so the check on found keeps the first separator and ignores
// later ones. Null means the menu has none.
MenuNode* firstSeparator(frmMain& w) {
    MenuNode* found = nullptr;
    w.document().tree().forEach([&](MenuNode& n) {
        if (!found && n.isSeparator()) found = &n;
    });
    return found;
}

// Matches the complete caption, case included. With duplicates the first one visited wins, and an
// unknown caption gives null.
MenuNode* itemNamed(frmMain& w, const std::string& text) {
    MenuNode* found = nullptr;
    w.document().tree().forEach([&](MenuNode& n) {
        if (!found && n.text == text) found = &n;
    });
    return found;
}

// The image of an item's row, its target looked up as when the row is drawn.
std::string imageOf(frmMain& w, MenuNode* node) {
    return w.document().ensureLinkStatus(*node).image;
}

QTreeView* tree(frmMain& w) {
    return child<QTreeView>(w, "TreeView1");
}

// Asks the model for the decoration just as the view does, then samples the middle pixel: for size
// 32 that is (16, 16), well away from any transparent edge.
QColor iconCentre(frmMain& w, const MenuNode* node, int size) {
    auto* model = qobject_cast<MenuTreeModel*>(tree(w)->model());
    const QIcon icon = qvariant_cast<QIcon>(model->data(model->indexOf(node), Qt::DecorationRole));
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    return image.pixelColor(size / 2, size / 2);
}

// Empty when the variable is not set, and the tests then skip their picture blocks.
QString screenshotDir() {
    return qEnvironmentVariable("MENUVANE_SCREENSHOT_DIR");
}

}  // namespace

class TestOptionsMain : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function. The reset is a static call, so it reaches
    // state that outlives a single dialog; without it one test's dialog could influence the next
    // one's.
    void init() { frmOptions::resetSessionState(); }
    void applyShowsAtOnceCancelKeepsRestartKeeps();
    void languageReachesEveryOpenWindow();
    void languageReachesComposedCaptions();
    void fileIconsAtThirtyTwoPixels();
    void missingLanguageFileIsToldOnceAnApply();
    void missingLanguageFileIsToldEachTimeTheDialogOpens();
    void appliedLooksMarkTheSelectedSubmenusMenuUntilTheNextClick();
};

void TestOptionsMain::applyShowsAtOnceCancelKeepsRestartKeeps() {
    Machine m;
    {
        auto w = m.start();
        QCOMPARE(tree(*w)->iconSize(), QSize(16, 16));
        MenuNode* separator = firstSeparator(*w);
        QVERIFY(separator);
        // The callback has to return the dialog's result, while QVERIFY and QCOMPARE leave a
        // function with a bare return. It therefore only records what it saw in this flag, which
        // is verified once trigger() has returned.
        bool checked = false;
        m.prompt.expectDialog("frmOptions", [&](QDialog& dialog) {
            auto& d = static_cast<frmOptions&>(dialog);
            d.colorFontPage->cmdChangeFont_Click();  // answered below
            d.colorFontPage->pickColor(4);           // separator text colour
            child<QComboBox>(d, "cboIconsSize")->setCurrentIndex(1);
            child<QLineEdit>(d, "txtSeparatorCaption")->setText("=");
            // setText() does not emit textEdited, which Qt keeps for changes made by the user, so
            // the signal is sent by hand to make the dialog take the caption as typed.
            emit child<QLineEdit>(d, "txtSeparatorCaption")->textEdited("=");
            // Apply leaves the dialog open, so the comparison after it sees the tree while the
            // dialog is still running. The caption "=" is expected to show as ten of them in a
            // separator's row.
            d.cmdApply->click();
            // The tree changed at once.
            checked = tree(*w)->iconSize() == QSize(32, 32) &&
                      tree(*w)->font().family() == QLatin1String("DejaVu Serif") &&
                      tree(*w)->font().pointSize() == 13 &&
                      qobject_cast<MenuTreeModel*>(tree(*w)->model())->indexOf(separator).data().toString() ==
                          "==========" &&
                      w->treeImages().imageSize() == 32;
            // Another change, then Cancel: it goes nowhere.
            child<QCheckBox>(d, "chkShowTreeLines")->click();
            d.cmdCancel->click();
            return d.result();
        });
        // These two answers serve the font and colour choosers that the callback opens. They are
        // queued after the dialog but before trigger(), and it is trigger() that runs the
        // callback.
        m.prompt.expectFont(QFont("DejaVu Serif", 13));
        m.prompt.expectColor(QColor(0, 128, 0));
        child<QAction>(*w, "mnuViewOptions")->trigger();
        QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
        QVERIFY(checked);
        QCOMPARE(m.setting("IconsSize"), std::string("32"));
        QCOMPARE(m.setting("SeparatorCaption"), std::string("="));
        QCOMPARE(m.setting("FontName"), std::string("DejaVu Serif"));
        // Colours are stored as one number with red lowest, then green times 256, then blue times
        // 65536. The chosen (0, 128, 0) thus becomes 128 * 256 = 32768.
        QCOMPARE(m.setting("SeparatorLineForecolor"), std::to_string(128 * 256));
        QCOMPARE(m.setting("MenuTreeShowLines"), std::string("1"));  // the cancelled change
        QVERIFY(tree(*w)->property("showTreeLines").toBool());
        // The file, the view and the settings in memory are checked separately, as a cancelled
        // change could leak into one of them and not the others.
        QCOMPARE(w->settings().MenuTreeShowLines, std::int16_t(1));
        w->close();
    }
    // A restart keeps it all.
    auto again = m.start();
    QCOMPARE(tree(*again)->iconSize(), QSize(32, 32));
    QCOMPARE(tree(*again)->font().family(), QString("DejaVu Serif"));
    QCOMPARE(qobject_cast<MenuTreeModel*>(tree(*again)->model())
                 ->indexOf(firstSeparator(*again))
                 .data()
                 .toString(),
             QString("=========="));
    QCOMPARE(tree(*again)->iconSize(), QSize(32, 32));
}

// Goes from English to German, back to English and to German again within one run, then restarts.
// Each switch is checked without closing the main window, and the last one has to be read back
// from the settings file.
void TestOptionsMain::languageReachesEveryOpenWindow() {
    Machine m;
    {
        auto w = m.start();
        QCOMPARE(child<QMenu>(*w, "mnuFile")->title(), QString("&File"));
        bool dialogTranslated = false;
        const QString germanFile = QString::fromStdString(m.program.file("lang/Deutsch.lng"));
        m.prompt.expectDialog("frmOptions", [&](QDialog& dialog) {
            auto& d = static_cast<frmOptions&>(dialog);
            d.tbsOptions->setCurrentIndex(4);
            auto* list = child<QListWidget>(d, "lstLanguageFiles");
            // Only Deutsch.lng was copied into the lang folder. Any other count leaves before
            // item(0) is used; dialogTranslated then stays false and the check after trigger()
            // fails.
            if (list->count() != 1) return int(QDialog::Rejected);
            child<QRadioButton>(d, "optUseOtheLanguage")->click();
            // Changing the list from code sends no itemClicked, so the signal is emitted in place
            // of a mouse click.
            emit list->itemClicked(list->item(0));
            d.cmdApply->click();
            // Read between Apply and OK, which shows that the open dialog itself is retranslated
            // and not just the next one.
            dialogTranslated = d.tbsOptions->tabText(0) == QString::fromUtf8("Gestaltung") &&
                               d.cmdCancel->text() == QString("Abbrechen") &&
                               d.windowTitle() == QString("Optionen");
            if (!screenshotDir().isEmpty()) {
                d.resize(d.sizeHint().expandedTo(QSize(560, 420)));
                d.show();
                for (int tab = 0; tab < 5; ++tab) {
                    d.tbsOptions->setCurrentIndex(tab);
                    QTest::qWait(30);
                    d.grab().save(
                        QDir(screenshotDir()).filePath(QStringLiteral("options-de-%1.png").arg(tab + 1)));
                }
            }
            d.cmdOK->click();
            return d.result();
        });
        child<QAction>(*w, "mnuViewOptions")->trigger();
        QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
        QVERIFY(dialogTranslated);
        // The main window: menus, toolbar tips, labels and the mode list.
        QCOMPARE(child<QMenu>(*w, "mnuFile")->title(), QString("&Datei"));
        QCOMPARE(child<QAction>(*w, "mnuViewOptions")->text(), QString("&Optionen..."));
        QCOMPARE(child<QToolButton>(*w, "Open")->defaultAction()->toolTip(), QString::fromUtf8("Öffnen..."));
        QCOMPARE(child<QComboBox>(*w, "cboProgramMode")->itemText(0), QString::fromUtf8("Startmenü"));
        QCOMPARE(w->message(TextId::IconsOnRestart),
                 QString::fromUtf8("Die Symboleinstellungen werden beim nächsten Programmstart wirksam."));
        QCOMPARE(m.setting("UseDefaultLanguage"), std::string("0"));
        // The path is kept in Windows form and in [Common], while UseDefaultLanguage belongs to a
        // mode's own section. The file is thus shared and each mode decides whether to use it.
        QCOMPARE(ReadIniKey("Common", "LanguageFile", "", m.settingsFile()),
                 m.platform->toWindowsPath(germanFile.toStdString()));
        // And back to English without a restart.
        m.prompt.expectDialog("frmOptions", [&](QDialog& dialog) {
            auto& d = static_cast<frmOptions&>(dialog);
            child<QRadioButton>(d, "optUseDefaultLanguage")->click();
            d.cmdOK->click();
            return d.result();
        });
        child<QAction>(*w, "mnuViewOptions")->trigger();
        QCOMPARE(child<QMenu>(*w, "mnuFile")->title(), QString("&File"));
        QCOMPARE(child<QToolButton>(*w, "Open")->defaultAction()->toolTip(), QString("Open..."));
        // German again, kept for the restart.
        m.prompt.expectDialog("frmOptions", [&](QDialog& dialog) {
            auto& d = static_cast<frmOptions&>(dialog);
            // No file is picked this time: the one chosen earlier must have been remembered while
            // the built-in texts were in use.
            child<QRadioButton>(d, "optUseOtheLanguage")->click();
            d.cmdOK->click();
            return d.result();
        });
        child<QAction>(*w, "mnuViewOptions")->trigger();
        w->close();
    }
    auto again = m.start();
    QCOMPARE(child<QMenu>(*again, "mnuFile")->title(), QString("&Datei"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

namespace {

// Captions the window composes from the texts or fills into its lists, as
// each language shows them.
struct ComposedCaptions {
    QString del, donate, undo, redo, noShortcut, runNormal, runMaximized, startMenu, directoryMenu,
        parameterEditor;
    // The toolkit's own texts, and the dates, in the same language.
    QString yesButton, properties;
    QLocale::Language locale;
};

// Filled by position: twelve texts in the order of the struct's fields, then the locale. A new
// field needs its value at the same place in both constants.
const ComposedCaptions English{"&Delete\tDel", "Donate...",     "&Undo",         "R&edo",          "(none)",
                               "Run Normal",   "Run Maximized", "Start Menu",    "Directory Menu", "&Edit...",
                               "&Yes",         "Properties",    QLocale::English};
const ComposedCaptions German{QString::fromUtf8("&Löschen\tDel"),
                              "Spenden...",
                              QString::fromUtf8("&Rückgängig"),
                              "&Wiederholen",
                              "(keine)",
                              QString::fromUtf8("Normal ausführen"),
                              QString::fromUtf8("Maximiert ausführen"),
                              QString::fromUtf8("Startmenü"),
                              QString::fromUtf8("Verzeichnismenü"),
                              "&Bearbeiten...",
                              "&Ja",
                              "Eigenschaften",
                              QLocale::German};

// A failed QCOMPARE returns from this helper only. The failure is recorded, but the calling test
// goes on with its next step.
void compareCaptions(frmMain& w, const ComposedCaptions& expected) {
    QCOMPARE(child<QAction>(w, "mnuEditDelete")->text(), expected.del);
    QCOMPARE(child<QAction>(w, "mnuHelpDonate")->text(), expected.donate);
    QCOMPARE(child<QAction>(w, "mnuEditUndo")->text(), expected.undo);
    QCOMPARE(child<QAction>(w, "mnuEditRedo")->text(), expected.redo);
    QCOMPARE(child<QComboBox>(w, "cboShortcutKeys")->itemText(0), expected.noShortcut);
    // A key name that is the same in both languages. It also shows that refilling the list kept
    // the entries in their places, with the translated "(none)" still first.
    QCOMPARE(child<QComboBox>(w, "cboShortcutKeys")->itemText(1), QString("CTRL+ALT+F1"));
    QCOMPARE(child<QComboBox>(w, "cboWindowState")->itemText(0), expected.runNormal);
    QCOMPARE(child<QComboBox>(w, "cboWindowState")->itemText(2), expected.runMaximized);
    QCOMPARE(child<QComboBox>(w, "cboProgramMode")->itemText(0), expected.startMenu);
    QCOMPARE(child<QComboBox>(w, "cboProgramMode")->itemText(1), expected.directoryMenu);
    QCOMPARE(child<QAction>(w, "mnuParaListEdit")->text(), expected.parameterEditor);
    // Asks the installed translators under the context Qt uses for its standard buttons, so this
    // follows the toolkit's translation and not the program's language file.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), expected.yesButton);
    // A default-constructed QLocale is the application's default one, so this checks that the
    // language switch changed it as well.
    QCOMPARE(QLocale().language(), expected.locale);
}

// Edit > Properties of the first program: the dialog's title and the date it shows.
void compareProperties(Machine& m, frmMain& w, const ComposedCaptions& expected) {
#ifdef _WIN32
    // Windows shows the shell's own sheet, in the system's language.
    return;
#endif
    MenuNode* notepad = itemNamed(w, "Notepad");
    QVERIFY(notepad);
    w.SelectItem(*notepad);
    QString title, modified;
    // The title and date are copied out inside the callback because the dialog is only at hand
    // there. They are compared after trigger().
    m.prompt.expectDialog("frmProperties", [&](QDialog& d) {
        title = d.windowTitle();
        modified = child<QLabel>(d, "txtModified")->text();
        return int(QDialog::Rejected);
    });
    child<QAction>(w, "mnuEditProperties")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    QCOMPARE(title, expected.properties);
    const QDateTime changed =
        QFileInfo(QString::fromStdString(m.wine.hostPath("C:\\windows\\notepad.exe").string()))
            .lastModified();
    // The expected text is built from the file's real time on the host, in the short format of the
    // expected language. A date left in the former language's format fails here.
    QCOMPARE(modified, QLocale(expected.locale).toString(changed, QLocale::ShortFormat));
}

// On its round mark: the button may be wider than its caption.
void clickOption(QRadioButton* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// Options > Language: the built-in texts, or the one language file there is.
void chooseLanguage(Machine& m, frmMain& w, bool german) {
    // Drives the dialog with real mouse clicks instead of calls and hand-made signals, so it also
    // covers the wiring from the widgets to the dialog's code.
    m.prompt.expectDialog("frmOptions", [german](QDialog& dialog) {
        auto& d = static_cast<frmOptions&>(dialog);
        // The clicks below are aimed with tab and item rectangles, which need the widgets shown
        // and laid out first.
        d.show();
        QTabBar* tabs = d.tbsOptions->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
        if (german) {
            clickOption(child<QRadioButton>(d, "optUseOtheLanguage"));
            auto* list = child<QListWidget>(d, "lstLanguageFiles");
            if (list->count() != 1) return int(QDialog::Rejected);
            // Item views receive the mouse through their viewport, and visualItemRect() gives its
            // rectangle in the viewport's coordinates.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(0)).center());
        } else {
            clickOption(child<QRadioButton>(d, "optUseDefaultLanguage"));
        }
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        return d.result();
    });
    child<QAction>(w, "mnuViewOptions")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

}  // namespace

void TestOptionsMain::languageReachesComposedCaptions() {
    Machine m;
    {
        auto w = m.start();
        compareCaptions(*w, English);
        compareProperties(m, *w, English);
        chooseLanguage(m, *w, true);
        compareCaptions(*w, German);
        compareProperties(m, *w, German);
        chooseLanguage(m, *w, false);
        compareCaptions(*w, English);
        compareProperties(m, *w, English);
        w->close();
    }
    // Each mode has its own language: a mode switch changes it too.
    m.presetSettings(
        "UseDefaultLanguage=1\r\n[DirectoryMenuSettings]\r\nUseDefaultLanguage=0\r\n"
        "[Common]\r\nProgramMode=1\r\nLanguageFile=" +
        m.platform->toWindowsPath(m.program.file("lang/Deutsch.lng")) + "\r\n");
    auto w = m.start();
    compareCaptions(*w, English);
    auto* modes = child<QComboBox>(*w, "cboProgramMode");
    modes->setFocus();
    // Mode numbers run against the list order. Start Menu is entry 0 but mode 1, Directory Menu is
    // entry 1 but mode 0, so one step down takes intProgramMode() from 1 to 0.
    QTest::keyClick(modes, Qt::Key_Down);
    QCOMPARE(w->intProgramMode(), 0);
    compareCaptions(*w, German);
    QTest::keyClick(modes, Qt::Key_Up);
    QCOMPARE(w->intProgramMode(), 1);
    compareCaptions(*w, English);
}

void TestOptionsMain::fileIconsAtThirtyTwoPixels() {
    Machine m;
    m.presetSettings("ShowFileIcon=1\r\nIconsSize=32\r\n");
    auto w = m.start();
    MenuNode* notepad = itemNamed(*w, "Notepad");
    MenuNode* game = itemNamed(*w, "Old game");
    MenuNode* notes = itemNamed(*w, "Release notes");
    QVERIFY(notepad && game && notes);
    // The four items cover four kinds of target: a program with an icon of its own, a DOS program,
    // a document and a file that does not exist.
    QCOMPARE(imageOf(*w, notepad), std::string("k1notepad.exeexelnkfile"));
    QCOMPARE(imageOf(*w, game), std::string("DOSExeIcon"));
    QCOMPARE(imageOf(*w, notes), std::string("ktxt"));
    QCOMPARE(imageOf(*w, itemNamed(*w, "Missing tool")), std::string("brokenlink"));
#ifndef Q_OS_WIN  // on Windows the shell draws program icons
    QCOMPARE(iconCentre(*w, notepad, 32), QColor(0x20, 0x60, 0xE0));  // the program's own icon
#endif
    QCOMPARE(tree(*w)->iconSize(), QSize(32, 32));
    // With file icons on, a change of the icon settings waits for the next start.
    m.prompt.expectDialog("frmOptions", [&](QDialog& dialog) {
        auto& d = static_cast<frmOptions&>(dialog);
        child<QComboBox>(d, "cboIconsSize")->setCurrentIndex(0);
        d.cmdOK->click();
        return d.result();
    });
    // Changing the size while file icons are on must bring up this notice. Without the expectation
    // the prompt would have no answer prepared for it.
    m.prompt.expectMessage(TextId::IconsOnRestart, Answer::Ok);
    child<QAction>(*w, "mnuViewOptions")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    // The running tree keeps its 32 pixels and its images, while the file already holds 16 for the
    // next start.
    QCOMPARE(tree(*w)->iconSize(), QSize(32, 32));
    QCOMPARE(notepad->image, std::string("k1notepad.exeexelnkfile"));
    QCOMPARE(m.setting("IconsSize"), std::string("16"));

    if (!screenshotDir().isEmpty()) {
        // The OK above has left 16 in the settings, so 32 is put back in memory to match what the
        // tree still shows.
        w->settings().IconsSize = 32;  // the picture shows the start-up state
        tree(*w)->expandAll();
        w->SelectItem(*notepad);
        QTest::qWait(50);
        QVERIFY(w->grab().save(QDir(screenshotDir()).filePath("tree-file-icons-32.png")));
        // The English pages of the dialog.
        m.prompt.expectDialog("frmOptions", [&](QDialog& dialog) {
            auto& d = static_cast<frmOptions&>(dialog);
            d.resize(d.sizeHint().expandedTo(QSize(560, 420)));
            d.show();
            // In the order of the dialog's tabs, as the index picks both the page and its file
            // name.
            const char* names[] = {"layout", "icons", "color-font", "operation", "language"};
            for (int tab = 0; tab < 5; ++tab) {
                d.tbsOptions->setCurrentIndex(tab);
                QTest::qWait(30);
                d.grab().save(
                    QDir(screenshotDir()).filePath(QStringLiteral("options-%1.png").arg(names[tab])));
            }
            d.cmdCancel->click();
            return d.result();
        });
        child<QAction>(*w, "mnuViewOptions")->trigger();
    }
}

void TestOptionsMain::missingLanguageFileIsToldOnceAnApply() {
    Machine m;
    auto w = m.start();
    // Messages without an expectation are answered with Ok and still recorded, so the test can
    // count them afterwards instead of failing at the first surplus one.
    m.prompt.answerUnexpectedMessages(Answer::Ok);
    const auto told = [&m] {
        int n = 0;
        for (const MessageRequest& r : m.prompt.messages())
            if (r.text == "Cannot find language file!") ++n;
        return n;
    };
    int afterApply = -1;
    m.prompt.expectDialog("frmOptions", [&](QDialog& dialog) {
        auto& d = static_cast<frmOptions&>(dialog);
        d.tbsOptions->setCurrentIndex(4);
        child<QRadioButton>(d, "optUseOtheLanguage")->click();
        auto* path = child<QLineEdit>(d, "txtLanguageFilePath");
        // Select all and then type, so the new path replaces the old text. Key events also make
        // the line edit emit textEdited, as it does for a user.
        QTest::keyClick(path, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(path, "C:\\Nowhere\\Missing.lng");
        d.cmdApply->click();
        afterApply = told();
        // Nothing has changed since Apply, so OK must not report the same missing file again: the
        // count is 1 after Apply and still 1 after the dialog is gone.
        d.cmdOK->click();
        return d.result();
    });
    child<QAction>(*w, "mnuViewOptions")->trigger();
    QCOMPARE(afterApply, 1);
    QCOMPARE(told(), 1);
    QCOMPARE(child<QMenu>(*w, "mnuFile")->title(), QString("&File"));  // the built-in texts stay
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// The dialog reads the settings file again when it opens: a language file
// named there and missing is told each time, also one named since the start.
void TestOptionsMain::missingLanguageFileIsToldEachTimeTheDialogOpens() {
    Machine m;
    auto w = m.start();
    const auto told = [&m] {
        int n = 0;
        for (const MessageRequest& r : m.prompt.messages())
            if (r.text == "Cannot find language file!") ++n;
        return n;
    };
    QCOMPARE(told(), 0);
    {
        // Written behind the running window's back. The inner block closes the stream, so the text
        // is on disk before the dialog reads it.
        std::ofstream out(m.settingsFile(), std::ios::binary | std::ios::trunc);
        out << "[Common]\r\nLanguageFile=C:\\Nowhere\\Missing.lng\r\n[StartMenuSettings]"
               "\r\nUseDefaultLanguage=0\r\n";
    }
    for (int opened = 1; opened <= 2; ++opened) {
        QString shownFile;
        m.prompt.expectMessage([](const MessageRequest& r) { return r.text == "Cannot find language file!"; },
                               Answer::Ok);
        m.prompt.expectDialog("frmOptions", [&](QDialog& dialog) {
            auto& d = static_cast<frmOptions&>(dialog);
            shownFile = child<QLineEdit>(d, "txtLanguageFilePath")->text();
            d.cmdCancel->click();
            return d.result();
        });
        child<QAction>(*w, "mnuViewOptions")->trigger();
        // The prompt keeps every message, so the count grows with the rounds: 1 after the first
        // opening, 2 after the second.
        QCOMPARE(told(), opened);
        QCOMPARE(shownFile, QStringLiteral("C:\\Nowhere\\Missing.lng"));
    }
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestOptionsMain::appliedLooksMarkTheSelectedSubmenusMenuUntilTheNextClick() {
    Machine m;
    auto w = m.start();
    auto* view = child<MenuTreeView>(*w, "TreeView1");
    auto* model = view->menuModel();
    const auto clickOn = [&](MenuNode* node) {
        const QModelIndex at = view->viewIndex(node);
        // A row outside the visible part has a rectangle outside the viewport, and a click aimed
        // there would miss it, so the row is scrolled into view first.
        view->scrollTo(at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
    };
    const auto background = [&](MenuNode* node) {
        return model->indexOf(node).data(Qt::BackgroundRole).value<QColor>();
    };
    MenuNode* programs = itemNamed(*w, "Programs");
    clickOn(programs);
    QCOMPARE(w->selectedNode(), programs);
    // The new submenu lands inside Programs and becomes the selection, which gives the nesting the
    // rest needs: a selected submenu whose parent can be marked or not.
    child<QAction>(*w, "mnuEditAddSubMenu")->trigger();
    MenuNode* added = w->selectedNode();
    QVERIFY(added && added->isPopup() && added->parent == programs);
    // Both reference colours are read from the model rather than written out, so the test holds
    // for any colour scheme in which the two differ; the check below makes sure they do.
    const QColor current = background(added);
    const QColor plain = background(itemNamed(*w, "Compare by content"));
    QVERIFY(current != plain);
    QCOMPARE(background(programs), plain);  // a selected submenu is its own current menu

    m.prompt.expectDialog("frmOptions", [&](QDialog& dialog) {
        auto& d = static_cast<frmOptions&>(dialog);
        // Which setting changes does not matter here. One change makes OK apply the looks again,
        // and that is what marks the parent menu.
        child<QCheckBox>(d, "chkShowTreeLines")->click();
        d.cmdOK->click();
        return d.result();
    });
    child<QAction>(*w, "mnuViewOptions")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    QCOMPARE(background(added), current);
    // After applying, the parent Programs is marked along with the selected submenu, though it was
    // plain before. The mark stops there: the root stays plain.
    QCOMPARE(background(programs), current);
    QCOMPARE(background(w->document().RootNode()), plain);

    // The next click leaves no mark behind.
    clickOn(itemNamed(*w, "Compare by content"));
    QCOMPARE(background(programs), plain);
    QCOMPARE(background(added), plain);
}

// Creates the QApplication before any test runs, which widgets require. The include below it
// brings in the generated meta-object code, needed because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_MAIN(TestOptionsMain)
#include "tst_optionsmain.moc"
