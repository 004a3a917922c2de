// The export review dialog: its list follows the two options, OK keeps and
// writes them, every way of cancelling leaves the settings file alone.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/MenuModel.h"
#include "core/Profile.h"
#include "support/FakePrompt.h"
#include "ui/dialogs/ExportDialog.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::FakePrompt;

namespace {

// Makes a node that belongs to no tree yet; addChild returns the node inside the tree, which is
// the one to use as a parent.
MenuNode item(const std::string& key, std::string_view tag, const std::string& text) {
    MenuNode n;
    n.key = key;
    n.tag = std::string(tag);
    n.text = text;
    return n;
}

// Notepad, Tools (Calc, a separator), Explorer.
void buildSampleMenu(MenuTree& tree) {
    // init() fills the same tree before each test, so it has to start from an empty one or the
    // items would pile up.
    tree.reset("Total Commander Start Menu");
    tree.addChild(*tree.root(), item("Key_1", tags::Command, "Notepad"));
    MenuNode& tools = tree.addChild(*tree.root(), item("Key_2", tags::Popup, "Tools"));
    tree.addChild(tools, item("Key_3", tags::Command, "Calc"));
    tree.addChild(tools, item("Key_4", tags::Separator, "----"));
    // The key jumps from 4 to 6 because the end of the Tools submenu takes number 5 in the
    // exported list.
    tree.addChild(*tree.root(), item("Key_6", tags::Command, "Explorer"));
}

// Lines left out keep their numbers, so the commands stay 1, 3 and 6 in either list and their
// codes do not shift with the option.
const QStringList kCommandsOnly{"cm_usermenu1=701;Notepad", "cm_usermenu3=703;Calc",
                                "cm_usermenu6=706;Explorer"};
// The code is 700 plus the item number, as in 3 and 703, except at the end of a submenu: item 5
// repeats 702, the code of the submenu it closes.
const QStringList kFullList{"cm_usermenu1=701;Notepad",   "cm_usermenu2=702;Submenu Tools",
                            "cm_usermenu3=703;Calc",      "cm_usermenu4=704;Separator",
                            "cm_usermenu5=702;End Tools", "cm_usermenu6=706;Explorer"};

// ExportCommandOnly appears in both mode sections, so a write to the wrong one would show.
const QByteArray kSettingsFile =
    "[Common]\r\nProgramMode=1\r\n"
    "[StartMenuSettings]\r\nExportCommandOnly=1\r\nAddCodeToDescription=0\r\nIconsSize=16\r\n"
    "[DirectoryMenuSettings]\r\nExportCommandOnly=1\r\n";

// Reads without text conversion, so line ends are compared byte for byte. A file that cannot be
// opened gives an empty array, which does not equal kSettingsFile.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestExportDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void opensWithOptionsAndList();
    void checkBoxesRebuildTheList();
    void okWritesBothOptions();
    void cancellingKeepsTheFile_data();
    void cancellingKeepsTheFile();
    void emptyMenuAndLanguageHook();

private:
    QTemporaryDir dir_;
    QString settingsPath_;
    settings::SettingsContext context_;
    MenuTree tree_;
};

// Puts file, context and menu back to the same start before each test and each data row, as all
// three are kept in members.
void TestExportDialog::init() {
    settingsPath_ = dir_.filePath("veltrix editors.ini");
    QFile f(settingsPath_);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(kSettingsFile);
    f.close();
    context_ = {};
    context_.strSettingsFile = settingsPath_.toStdString();
    context_.setProgramMode(1);
    buildSampleMenu(tree_);
}

void TestExportDialog::opensWithOptionsAndList() {
    settings::Settings config;  // ExportCommandOnly 1, AddCodeToDescription 0
    frmExport dialog(tree_, config, context_);
    FakePrompt prompt;
    QStringList seen;  // what the dialog showed while it was up
    // The texts are collected here and compared after exec(), since a failing QCOMPARE returns
    // without a value and this handler has to return one.
    prompt.expectDialog("frmExport", [&](QDialog& shown) {
        seen << shown.windowTitle() << dialog.Label1->text() << dialog.Label2->text()
             << dialog.chkExportCommandOnly->text() << dialog.chkAddCodeToDescription->text()
             << dialog.cmdOk->text() << dialog.cmdCancel->text();
        return FakePrompt::click("cmdCancel")(shown);
    });
    prompt.exec(dialog);
    QVERIFY2(prompt.satisfied(), qPrintable(prompt.problems()));
    QCOMPARE(seen,
             (QStringList{"Export", "The following commands will be added at the end of Totalcmd.inc file.",
                          "You can use any of these commands into your Main Menu.",
                          "Export Command Only.  (Recommended)",
                          "Add The Corresponding Command Code to Description.", "OK", "Cancel"}));
    QVERIFY(dialog.blnCancel);
    QVERIFY(dialog.chkExportCommandOnly->isChecked());
    QVERIFY(!dialog.chkAddCodeToDescription->isChecked());
    QCOMPARE(dialog.listedLines(), kCommandsOnly);
    // The count covers the left-out lines too: six items, though only three are listed.
    QCOMPARE(dialog.intItemNumber(), 6);
    QVERIFY(dialog.cmdOk->isDefault());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void TestExportDialog::checkBoxesRebuildTheList() {
    settings::Settings config;
    frmExport dialog(tree_, config, context_);
    dialog.show();
    QCOMPARE(dialog.listedLines(), kCommandsOnly);

    dialog.chkExportCommandOnly->click();
    // The click changes the caller's config at once, before OK, and the list is rebuilt from it.
    QCOMPARE(config.ExportCommandOnly, 0);
    QCOMPARE(dialog.listedLines(), kFullList);

    dialog.chkAddCodeToDescription->click();
    QCOMPARE(config.AddCodeToDescription, 1);
    QCOMPARE(dialog.listedLines().first(), QString("cm_usermenu1=701;Notepad    [701]"));
    // Only commands get the code appended; the submenu line stays as it was.
    QCOMPARE(dialog.listedLines().at(1), QString("cm_usermenu2=702;Submenu Tools"));
    QCOMPARE(dialog.listedLines().size(), 6);

    dialog.chkExportCommandOnly->click();
    QCOMPARE(config.ExportCommandOnly, 1);
    QCOMPARE(dialog.listedLines(),
             (QStringList{"cm_usermenu1=701;Notepad    [701]", "cm_usermenu3=703;Calc    [703]",
                          "cm_usermenu6=706;Explorer    [706]"}));
    // The lines handed to the export are the ones listed.
    QCOMPARE(dialog.userMenuLines().size(), std::size_t(3));
    QCOMPARE(QString::fromStdString(dialog.userMenuLines().back()),
             QString("cm_usermenu6=706;Explorer    [706]"));
    // Nothing is written before OK.
    QCOMPARE(readAll(settingsPath_), kSettingsFile);
}

void TestExportDialog::okWritesBothOptions() {
    settings::Settings config;
    frmExport dialog(tree_, config, context_);
    dialog.blnCancel = true;  // OK must clear it
    dialog.show();
    // Each click moves an option away from both its default and the file: ExportCommandOnly from 1
    // to 0, AddCodeToDescription from 0 to 1. A missing write would therefore leave a value that
    // fails below.
    dialog.chkExportCommandOnly->click();
    dialog.chkAddCodeToDescription->click();
    dialog.cmdOk->click();

    QVERIFY(!dialog.blnCancel);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.optionsWriteStatus().ok);
    const std::string file = settingsPath_.toStdString();
    QCOMPARE(ReadIniKey("StartMenuSettings", "ExportCommandOnly", "?", file), std::string("0"));
    QCOMPARE(ReadIniKey("StartMenuSettings", "AddCodeToDescription", "?", file), std::string("1"));
    // The other mode's section and the other keys are untouched.
    QCOMPARE(ReadIniKey("DirectoryMenuSettings", "ExportCommandOnly", "?", file), std::string("1"));
    QCOMPARE(ReadIniKey("StartMenuSettings", "IconsSize", "?", file), std::string("16"));
    QCOMPARE(ReadIniKey("Common", "ProgramMode", "?", file), std::string("1"));
}

void TestExportDialog::cancellingKeepsTheFile_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "cancel";
    QTest::newRow("close button") << "close";
    QTest::newRow("Escape") << "escape";
}

void TestExportDialog::cancellingKeepsTheFile() {
    QFETCH(QString, how);
    settings::Settings config;
    frmExport dialog(tree_, config, context_);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Changes an option first, so that there is something a cancelled dialog could wrongly write.
    dialog.chkAddCodeToDescription->click();
    if (how == "cancel")
        dialog.cmdCancel->click();
    else if (how == "close")
        dialog.close();
    else
        QTest::keyClick(&dialog, Qt::Key_Escape);

    QVERIFY(dialog.blnCancel);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(readAll(settingsPath_), kSettingsFile);
    // The option stays changed for the rest of the run.
    QCOMPARE(config.AddCodeToDescription, 1);
}

void TestExportDialog::emptyMenuAndLanguageHook() {
    MenuTree empty;
    empty.reset("Total Commander Start Menu");
    settings::Settings config;
    config.ExportCommandOnly = 0;
    int hookCalls = 0;
    // The hook uses dialog itself, so it depends on running only after the check box it relabels
    // has been created.
    frmExport dialog(empty, config, context_, [&](QWidget& form) {
        ++hookCalls;
        QVERIFY(&form == &dialog);
        dialog.chkExportCommandOnly->setText("Exporter seulement les commandes");
    });
    // Set up before it is shown, as the export does: showing the (still
    // empty) list must not set it up, and apply the language, again.
    dialog.initialise();
    dialog.show();
    QCOMPARE(hookCalls, 1);
    QCOMPARE(dialog.chkExportCommandOnly->text(), QString("Exporter seulement les commandes"));
    QVERIFY(!dialog.chkExportCommandOnly->isChecked());
    QVERIFY(dialog.listedLines().isEmpty());
    QCOMPARE(dialog.intItemNumber(), 0);
    // With nothing to list, OK still accepts and saves the options: the file held 1 and must now
    // hold the 0 from config.
    dialog.cmdOk->click();
    QVERIFY(!dialog.blnCancel);
    QCOMPARE(ReadIniKey("StartMenuSettings", "ExportCommandOnly", "?", settingsPath_.toStdString()),
             std::string("0"));
}

// The generated main() runs the slots in declared order; the .moc include has to come after the
// class it describes.
QTEST_MAIN(TestExportDialog)
#include "tst_exportdialog.moc"
