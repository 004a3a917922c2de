// Putting a language onto a window: every numbered element gets the text of
// its number from the language file, falling back to the built-in texts.
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "settings/Language.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"
#include "support/FakePrompt.h"
#include "ui/support/LanguageApply.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::FakePrompt;

namespace {

// A main window and a dialog-like panel numbered the way the program's
// windows are.
struct SampleWindow {
    // Owns everything the other members point to, through Qt's parent links, so those pointers are
    // valid just as long as this window.
    QMainWindow window;
    QMenu* file = nullptr;
    QAction* open = nullptr;
    QAction* separator = nullptr;
    QAction* recent = nullptr;
    QAction* toolOpen = nullptr;
    QAction* parameter = nullptr;
    QLabel* heading = nullptr;
    QLabel* freeLabel = nullptr;
    QCheckBox* option = nullptr;
    QPushButton* colour = nullptr;
    QPushButton* untagged = nullptr;
    QGroupBox* frame = nullptr;
    QTabWidget* tabs = nullptr;

    SampleWindow() {
        window.setProperty(TagProperty, "1001");
        // Menus and their entries carry the number as their caption, here 101 and 103, while the
        // widgets below carry it in the tag property.
        file = window.menuBar()->addMenu("101");
        open = file->addAction("103");
        separator = file->addSeparator();
        // A caption must be a number as a whole to count. In a tag the leading digits are enough,
        // as in "323 option" below.
        recent = file->addAction("101 reports.ini");  // a recent file, not a number
        // The user's own words, even when they look like a number.
        auto* parameters = new QMenu(&window);
        // The property is set on the menu and has to cover the entries inside it. 3008 is a number
        // that does have a text, so an entry translated by mistake would show.
        parameters->setProperty(NoTextsProperty, true);
        parameter = parameters->addAction("3008");
        auto* toolbar = window.addToolBar("tools");
        toolOpen = toolbar->addAction("Open");
        // Here the number is in the tip while the text is a plain word, so the two must be handled
        // separately.
        toolOpen->setToolTip("103");

        auto* central = new QWidget(&window);
        window.setCentralWidget(central);
        heading = new QLabel("x", central);
        setTag(*heading, 321);
        freeLabel = new QLabel("free", central);
        // A tag without a leading number leads to no text, and the label keeps its own.
        freeLabel->setProperty(TagProperty, "abc");
        option = new QCheckBox("x", central);
        option->setProperty(TagProperty, "323 option");  // leading number counts
        colour = new QPushButton("colour", central);
        colour->setProperty(TagProperty, "9999");  // a number without text
        untagged = new QPushButton("plain", central);
        frame = new QGroupBox("x", central);
        frame->setProperty(TagProperty, "1021");
        tabs = new QTabWidget(central);
        tabs->addTab(new QWidget, "x");
        tabs->addTab(new QWidget, "y");
        // Tabs are not objects and cannot hold a property, so their numbers are stored as data in
        // the tab bar.
        tabs->tabBar()->setTabData(0, "1002");
        tabs->tabBar()->setTabData(1, "1003");
    }
};

// Adds the section header, so callers pass only the key lines. The result is an empty path when
// the file cannot be opened. The file is closed on leaving the function, so its content is
// complete before the caller reads it; the folder must outlive the path.
QString writeLanguageFile(const QTemporaryDir& dir, const QByteArray& body) {
    const QString path = dir.filePath("french.lng");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("[UserLanguage]\r\n" + body);
    return path;
}

}  // namespace

// The cases put texts on a fresh window in two ways. ApplyTexts() takes texts that are already
// loaded and only changes the window. ApplyLanguage() starts from the settings: it loads the file
// they name, reports a missing one through the prompt, fills the message table and returns the
// texts in use.
class TestLanguageApply : public QObject {
    Q_OBJECT
private slots:
    void builtinTexts();
    void languageFileWithFallbacks();
    void menuEntriesFollowEveryLanguage();
    void missingLanguageFileIsReported();
};

void TestLanguageApply::builtinTexts() {
    SampleWindow s;
    // Texts built without a file give the built-in wording for each number.
    ApplyTexts(s.window, settings::LanguageTexts());
    QCOMPARE(s.window.windowTitle(), QString("Options"));
    QCOMPARE(s.file->title(), QString("&File"));
    QCOMPARE(s.open->text(), QString("&Open..."));
    QVERIFY(s.separator->isSeparator());
    QCOMPARE(s.recent->text(), QString("101 reports.ini"));
    QCOMPARE(s.parameter->text(), QString("3008"));
    QCOMPARE(s.toolOpen->toolTip(), QString("Open..."));  // a tip shows no access key
    QCOMPARE(s.toolOpen->text(), QString("Open"));
    QCOMPARE(s.heading->text(),
             QString("The following commands will be added at the end of Totalcmd.inc file."));
    QCOMPARE(s.freeLabel->text(), QString("free"));
    QCOMPARE(s.option->text(), QString("Export Command Only.  (Recommended)"));
    // 9999 has no text anywhere, so the button keeps its caption instead of being blanked.
    QCOMPARE(s.colour->text(), QString("colour"));
    QCOMPARE(s.untagged->text(), QString("plain"));
    QCOMPARE(s.frame->title(), QString("Visual Effects :"));
    QCOMPARE(s.tabs->tabText(0), QString("Layout"));
    QCOMPARE(s.tabs->tabText(1), QString("Icons"));
}

void TestLanguageApply::languageFileWithFallbacks() {
    QTemporaryDir dir;
    const QString path = writeLanguageFile(dir,
                                           "101=&Fichier\r\n"
                                           "103=???\r\n"
                                           "1002=Disposition\r\n"
                                           "321=\r\n"
                                           "323 option=Exporter\r\n"
                                           "3008=Rien a enregistrer\r\n");
    QVERIFY(!path.isEmpty());
    settings::Settings config;
    // With 0 here the file named in LanguageFile is used.
    config.UseDefaultLanguage = 0;
    config.LanguageFile = path.toStdString();
    mv::test::FakePlatform platform(mv::test::FakePlatform::OnDisk);
    FakePrompt prompt;
    settings::MessageTable messages;

    SampleWindow s;
    const auto texts = ApplyLanguage(s.window, config, platform, prompt, messages);
    // No step was queued, so a question of any kind while loading would show up here.
    QVERIFY2(prompt.satisfied(), qPrintable(prompt.problems()));
    QVERIFY(texts.usesFile());
    QCOMPARE(s.file->title(), QString("&Fichier"));
    QCOMPARE(s.open->text(), QString("&Open..."));        // "???": built-in
    QCOMPARE(s.toolOpen->toolTip(), QString("Open..."));  // a tip shows no access key
    QCOMPARE(s.tabs->tabText(0), QString("Disposition"));
    QCOMPARE(s.tabs->tabText(1), QString("Icons"));   // missing key: built-in
    QCOMPARE(s.heading->text(), QString());           // empty value: empty text
    QCOMPARE(s.option->text(), QString("Exporter"));  // the tag itself is the key
    QCOMPARE(s.colour->text(), QString("colour"));    // 9999 has no built-in text
    QCOMPARE(s.window.windowTitle(), QString("Options"));
    // Messages are stored by their number less 3000: 3008 goes to slot 8. 3009 is not in the file,
    // so slot 9 holds the built-in text, and slot 100 has no text and stays empty.
    QCOMPARE(QString::fromStdString(messages[8]), QString("Rien a enregistrer"));
    QCOMPARE(QString::fromStdString(messages[9]), QString("Are you sure?"));
    QCOMPARE(QString::fromStdString(messages[100]), QString());
}

void TestLanguageApply::menuEntriesFollowEveryLanguage() {
    QTemporaryDir dir;
    const QString path = writeLanguageFile(dir, "101=&Fichier\r\n103=&Ouvrir...\r\n1002=Disposition\r\n");
    auto [french, status] = settings::LanguageTexts::fromFile(path.toStdString());
    // Checked first, because texts that failed to load would make the comparisons below fail for a
    // misleading reason.
    QVERIFY(status.ok);

    SampleWindow s;
    // This pass replaces the numeric captions with words. The later passes can no longer read 101
    // from the menu, so the number has to be remembered from this first one.
    ApplyTexts(s.window, french);
    QCOMPARE(s.file->title(), QString("&Fichier"));
    QCOMPARE(s.toolOpen->toolTip(), QString("Ouvrir..."));  // a tip shows no access key
    // A caption the program has since replaced is its own: no language touches it.
    s.open->setText("C:\\menus\\start.ini");
    ApplyTexts(s.window, settings::LanguageTexts());
    QCOMPARE(s.file->title(), QString("&File"));
    QCOMPARE(s.toolOpen->toolTip(), QString("Open..."));
    QCOMPARE(s.tabs->tabText(0), QString("Layout"));
    QCOMPARE(s.open->text(), QString("C:\\menus\\start.ini"));
    QCOMPARE(s.recent->text(), QString("101 reports.ini"));
    // Going back to French shows that the remembered numbers survive more than one change of
    // language.
    ApplyTexts(s.window, french);
    QCOMPARE(s.file->title(), QString("&Fichier"));
    QCOMPARE(s.tabs->tabText(0), QString("Disposition"));
}

void TestLanguageApply::missingLanguageFileIsReported() {
    settings::Settings config;
    config.UseDefaultLanguage = 0;
    config.LanguageFile = "/nonexistent/folder/german.lng";
    mv::test::FakePlatform platform(mv::test::FakePlatform::OnDisk);
    FakePrompt prompt;
    prompt.expectMessageContaining("Cannot find language file!", Answer::Ok);
    settings::MessageTable messages;
    // The old value shows that the message table is filled again even when the file is missing.
    messages[8] = "stale";

    QDialog dialog;
    setTag(dialog, 1111);
    const auto texts = ApplyLanguage(dialog, config, platform, prompt, messages);
    QVERIFY2(prompt.satisfied(), qPrintable(prompt.problems()));
    QCOMPARE(prompt.messages().first().icon, MessageIcon::Error);
    // The returned texts tell the caller that no file is in use, and the title and messages below
    // come from the built-in wording.
    QVERIFY(!texts.usesFile());
    QCOMPARE(dialog.windowTitle(), QString("Export"));
    QCOMPARE(QString::fromStdString(messages[8]), QString("There is nothing to save!"));
}

QTEST_MAIN(TestLanguageApply)
#include "tst_languageapply.moc"
