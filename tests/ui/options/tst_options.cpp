// The options dialog on its own: each page's load/save pair, Page Default,
// the rules between controls, the pickers through the scripted prompt, and
// what Apply, OK and Cancel hand back.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "settings/Settings.h"
#include "support/FakePrompt.h"
#include "ui/options/frmOptions.h"
#include "ui/support/ItemIcons.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::FakePrompt;

namespace {

// Every setting the dialog shows, away from its reset value.
settings::Settings unusual() {
    settings::Settings s;
    s.MenuTreeShowIcons = 1;
    s.MenuTreeShowLines = 0;
    // File icons need the tree icons above to be on: the dialog clears this box when they go off,
    // so a record with only this flag set would not be a state its controls can reach.
    s.ShowFileIcon = 1;
    s.FixedBorders = 0;
    s.FlatUserInterface = 1;
    s.RootCaption = "My Menu";
    s.SeparatorCaption = "=";
    s.UseDefaultIcons = 0;
    s.IconsSize = 32;
    // One custom icon only; the other slots stay unset, so the round trip covers both a filled and
    // an empty slot.
    s.Icon[2] = "C:\\icons\\menu.ico";
    s.ForegroundColor = 0x102030;
    s.BackgroundColor = 0x405060;
    s.CurrentMenuForecolor = 0x708090;
    s.CurrentMenuBackcolor = 0xA0B0C0;
    s.SeparatorLineForecolor = 0x0000FF;
    s.BrokenLinkForeColor = 0x00FF00;
    s.FontName = "DejaVu Serif";
    s.FontScript = 204;
    s.FontSize = 14;
    // Bold and italic together; the style is a sum of flags, as the font picker's rows show.
    s.FontStyle = 3;
    s.ApllyFontToCmdProperty = 0;
    s.AutoChangeTitle = 0;
    s.RemoveExtension = 1;
    s.AutoCreateCommand = 0;
    s.SearchForNetworkPaths = 1;
    s.AlwaysExport = 1;
    // Goes with AlwaysExport being on, since ticking that box clears and disables the reminder.
    s.AlwaysRemindMe = 0;
    s.UseDefaultLanguage = 0;
    s.LanguageFile = "C:\\lang\\Deutsch.lng";
    return s;
}

// Plays the program around the dialog: it holds the stored settings, answers prompts from a script
// and records what is applied. The dialog's callbacks point back into this object, so it must
// outlive each dialog it opens. Mode, program folder and the icon state are read when env() runs,
// so a test sets them before calling open().
struct Harness {
    FakePrompt prompt;
    settings::Settings stored;
    // Counts calls instead of comparing records, so that writing the same values a second time is
    // noticed too.
    int applied = 0;
    bool lastRebuild = false;
    settings::Settings appliedSettings;
    int showFileIconInEffect = 0;
    int mode = 1;
    QString programFolder;

    OptionsEnvironment env() {
        OptionsEnvironment e;
        e.page.prompt = &prompt;
        e.page.programMode = mode;
        e.page.programFolder = programFolder;
        e.page.message = [](int n) {
            // A number without a built-in text gives an empty string, not a failure.
            return QString::fromStdString(settings::GetBuiltinText(n).value_or(""));
        };
        // Paths pass through unchanged both ways, so tests can compare them with the host paths
        // they created.
        e.page.toWindowsPath = [](const QString& p) { return p; };
        e.page.toHostPath = [](const QString& p) { return p; };
        e.showFileIconInEffect = showFileIconInEffect;
        e.loadStored = [this] { return stored; };
        // The dialog hands over a function that writes its values, not a finished record. It runs
        // on a copy of the stored settings, so a field it leaves alone keeps its value, and the
        // copy then becomes what the next opening loads.
        e.apply = [this](const std::function<void(settings::Settings&)>& write, bool rebuild) {
            ++applied;
            lastRebuild = rebuild;
            appliedSettings = stored;
            write(appliedSettings);
            stored = appliedSettings;
        };
        return e;
    }
    // The dialog is never run modally; tests click its buttons and then read result().
    std::unique_ptr<frmOptions> open() { return std::make_unique<frmOptions>(env()); }
};

template <class T>
T* child(QObject& w, const char* name) {
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    // Callers use the pointer without checking it, so this warning is what names a missing control
    // before the test goes down.
    if (!found) qWarning("no child named %s", name);
    return found;
}

QListWidget* lstLanguageFiles(QObject& w) {
    return child<QListWidget>(w, "lstLanguageFiles");
}

}  // namespace

class TestOptions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. The dialog remembers things
    // such as the last tab between openings, and without the reset one test's tab would be the
    // next one's starting page.
    void init() { frmOptions::resetSessionState(); }
    void everyPageLoadsAndSavesItsSettings_data();
    void everyPageLoadsAndSavesItsSettings();
    void opensUnchangedWithApplyDisabled();
    void applyHandsBackChangesOnce();
    void cancelChangesNothing();
    void okAppliesOnlyWhenSomethingChanged();
    void pageDefault_data();
    void pageDefault();
    void controlRules();
    void exportFrameOnlyForTheStartMenu();
    void iconSettingsRebuildOrNeedARestart();
    void iconPicker();
    void fontPicker_data();
    void fontPicker();
    void colourPickerCancelled();
    void ctrlTabAndLastTab();
    void languagePageListsShippedFiles();
    void captionsFromTheLanguage();
};

void TestOptions::everyPageLoadsAndSavesItsSettings_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("start menu") << 1;
    // In this mode the export frame is hidden, yet its settings must still survive loading and
    // saving.
    QTest::newRow("directory menu") << 0;
}

// Loading a record and saving it again gives the same record, key by key.
void TestOptions::everyPageLoadsAndSavesItsSettings() {
    QFETCH(int, mode);
    Harness h;
    h.mode = mode;
    h.stored = unusual();
    auto d = h.open();
    QCOMPARE(d->current(), h.stored);
    settings::Settings defaults;
    // Saving over a fresh record shows up a field that no page writes: it would keep its default
    // and differ from the stored value.
    d->saveInto(defaults);
    settings::Settings expected = h.stored;
    QCOMPARE(defaults, expected);
    // Flags holding values other than 0 and 1 stay as they are while untouched.
    h.stored.MenuTreeShowLines = 5;
    h.stored.UseDefaultIcons = 7;
    h.stored.ApllyFontToCmdProperty = 3;
    h.stored.UseDefaultLanguage = 9;
    auto again = h.open();
    // A check box knows only on and off, so saving from its state alone would turn a stored 5 into
    // 1.
    QCOMPARE(again->current(), h.stored);
}

void TestOptions::opensUnchangedWithApplyDisabled() {
    Harness h;
    h.stored = unusual();
    auto d = h.open();
    // Filling the controls while loading sends the same change signals as a user's edit; they must
    // not count as changes.
    QVERIFY(!d->cmdApply->isEnabled());
    QVERIFY(child<QCheckBox>(*d, "chkShowFileIcon")->isChecked());
    QCOMPARE(child<QLineEdit>(*d, "txtSeparatorCaption")->text(), QString("="));
    QCOMPARE(child<QComboBox>(*d, "cboIconsSize")->currentText(), QString("32"));
    QVERIFY(child<QRadioButton>(*d, "optUseOtheLanguage")->isChecked());
    // Colours are stored with red in the lowest byte: 0x102030 is red 0x30, green 0x20, blue 0x10.
    // Field 0 is the foreground colour.
    QCOMPARE(d->colorFontPage->lblColorChange[0]->palette().color(QPalette::Window),
             QColor(0x30, 0x20, 0x10));
}

void TestOptions::applyHandsBackChangesOnce() {
    Harness h;
    auto d = h.open();
    // The answers are queued before the clicks that use them up, in the same order: font first,
    // then colour.
    h.prompt.expectFont(QFont("DejaVu Sans Mono", 12));
    h.prompt.expectColor(QColor(0x12, 0x34, 0x56));
    QTest::mouseClick(child<QPushButton>(*d, "cmdChangeFont"), Qt::LeftButton);
    QTest::mouseClick(d->colorFontPage->lblColorChange[1], Qt::LeftButton);
    // Entry 1 is size 32, as the applied record shows below.
    child<QComboBox>(*d, "cboIconsSize")->setCurrentIndex(1);
    auto* separator = child<QLineEdit>(*d, "txtSeparatorCaption");
    separator->clear();
    QTest::keyClicks(separator, "~");
    QVERIFY(d->cmdApply->isEnabled());
    QCOMPARE(h.applied, 0);  // nothing reaches the program before Apply
    d->cmdApply->click();
    QCOMPARE(h.applied, 1);
    QVERIFY(!d->cmdApply->isEnabled());
    QCOMPARE(settings::TextOf(h.appliedSettings.FontName), std::string("DejaVu Sans Mono"));
    QCOMPARE(int(h.appliedSettings.FontSize), 12);
    // The same byte order put together by hand: 0x12 red, 0x34 green and 0x56 blue make 0x563412.
    QCOMPARE(h.appliedSettings.BackgroundColor, 0x12 + 256 * 0x34 + 65536 * 0x56);
    QCOMPARE(int(h.appliedSettings.IconsSize), 32);
    QCOMPARE(settings::TextOf(h.appliedSettings.SeparatorCaption), std::string("~"));
    QVERIFY(h.lastRebuild);  // the size changed with file icons off
    // OK after Apply with nothing new: no second write.
    d->cmdOK->click();
    QCOMPARE(h.applied, 1);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY2(h.prompt.satisfied(), qPrintable(h.prompt.problems()));
}

void TestOptions::cancelChangesNothing() {
    Harness h;
    h.stored = unusual();
    const settings::Settings before = h.stored;
    auto d = h.open();
    h.prompt.expectColor(Qt::white);
    h.prompt.expectFont(QFont("DejaVu Sans", 20));
    d->colorFontPage->pickColor(0);
    d->colorFontPage->cmdChangeFont_Click();
    child<QCheckBox>(*d, "chkShowTreeicons")->click();
    // Even a whole-page reset is only an edit inside the dialog until it is applied.
    child<QPushButton>(*d, "cmdRestoreDefault")->click();
    d->cmdCancel->click();
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(h.applied, 0);
    QCOMPARE(h.stored, before);
    // The next opening shows the stored values again.
    auto again = h.open();
    // What the dialog remembers between openings must not include edits that were cancelled.
    QCOMPARE(again->current(), before);
    QVERIFY2(h.prompt.satisfied(), qPrintable(h.prompt.problems()));
}

void TestOptions::okAppliesOnlyWhenSomethingChanged() {
    Harness h;
    auto d = h.open();
    d->cmdOK->click();
    QCOMPARE(h.applied, 0);
    auto e = h.open();
    // The setting is on by default, so one click turns it off and 0 is expected below.
    child<QCheckBox>(*e, "chkAutoCreateCommand")->click();
    e->cmdOK->click();
    QCOMPARE(h.applied, 1);
    QCOMPARE(int(h.stored.AutoCreateCommand), 0);
}

void TestOptions::pageDefault_data() {
    QTest::addColumn<int>("tab");
    // One row per page, so a failure names the tab it belongs to.
    for (int tab = 0; tab < 5; ++tab) QTest::newRow(qPrintable(QString::number(tab))) << tab;
}

// Page Default resets the shown page's group only; the other pages keep their values.
void TestOptions::pageDefault() {
    QFETCH(int, tab);
    Harness h;
    h.stored = unusual();
    auto d = h.open();
    d->tbsOptions->setCurrentIndex(tab);
    d->cmdRestoreDefault->click();
    QVERIFY(d->cmdApply->isEnabled());
    // Starts again from the unusual record and resets a single group by the settings code's own
    // defaults. Comparing the whole record then catches both a value the button missed and one it
    // changed on another page.
    settings::Settings expected = unusual();
    switch (tab) {
        case 0:
            settings::SetLayoutDefaults(expected, 1);
            break;
        case 1:
            // Written out field by field because this page's reset is partial: Icon[2] must still
            // hold its file afterwards.
            expected.UseDefaultIcons = 1;
            expected.IconsSize = 16;  // the custom icon files stay
            break;
        case 2:
            settings::SetColorFontDefaults(expected);
            break;
        case 3:
            settings::SetOperationDefaults(expected);
            break;
        case 4:
            settings::SetLanguageDefaults(expected);
            break;
    }
    QCOMPARE(d->current(), expected);
    QCOMPARE(h.applied, 0);  // only Apply or OK hands them over
}

void TestOptions::controlRules() {
    Harness h;
    auto d = h.open();
    auto* icons = child<QCheckBox>(*d, "chkShowTreeicons");
    auto* fileIcon = child<QCheckBox>(*d, "chkShowFileIcon");
    fileIcon->setChecked(true);
    // Tree icons are on at first, so this click turns them off and the next one turns them on
    // again.
    icons->click();
    QVERIFY(!fileIcon->isEnabled());
    QVERIFY(!fileIcon->isChecked());
    icons->click();
    QVERIFY(fileIcon->isEnabled());
    // The tick was cleared, not just hidden, so turning the tree icons back on enables the box but
    // doesn't restore it.
    QVERIFY(!fileIcon->isChecked());

    auto* title = child<QCheckBox>(*d, "chkAutoChangeTitle");
    auto* extension = child<QCheckBox>(*d, "chkRemoveExtension");
    extension->setChecked(true);
    title->setChecked(false);
    QVERIFY(!extension->isEnabled());
    // Unlike the file icon box, this one keeps its tick while disabled, so the user's choice is
    // there when the title option returns.
    QVERIFY(extension->isChecked());

    auto* always = child<QCheckBox>(*d, "chkAlwaysExport");
    auto* remind = child<QCheckBox>(*d, "chkAlwaysRemindMe");
    always->click();
    QVERIFY(!remind->isEnabled());
    QVERIFY(!remind->isChecked());
    always->click();
    QVERIFY(remind->isEnabled());
    // The third behaviour: the reminder is cleared while export is automatic and ticked again as
    // soon as it isn't.
    QVERIFY(remind->isChecked());

    auto* builtin = child<QRadioButton>(*d, "optUseDefaultLanguage");
    auto* other = child<QRadioButton>(*d, "optUseOtheLanguage");
    QVERIFY(builtin->isChecked());
    QVERIFY(!child<QLineEdit>(*d, "txtLanguageFilePath")->isEnabled());
    other->click();
    QVERIFY(child<QLineEdit>(*d, "txtLanguageFilePath")->isEnabled());
    QVERIFY(child<QPushButton>(*d, "cmdBrowseForLangFile")->isEnabled());

    auto* defaults = child<QCheckBox>(*d, "chkUseDefaultIcons");
    // While the default icons are in use there is nothing to change, so the button waits for this
    // box to be unticked.
    QVERIFY(!child<QPushButton>(*d, "cmdChangeTvwIcon")->isEnabled());
    defaults->click();
    QVERIFY(child<QPushButton>(*d, "cmdChangeTvwIcon")->isEnabled());
}

void TestOptions::exportFrameOnlyForTheStartMenu() {
    Harness h;
    h.mode = 0;
    h.stored.AlwaysExport = 1;
    auto d = h.open();
    // The dialog is never shown, so isVisible() would be false in both modes; isHidden() tells
    // whether the frame itself was hidden.
    QVERIFY(child<QGroupBox>(*d, "Frame5")->isHidden());
    h.mode = 1;
    auto e = h.open();
    QVERIFY(!child<QGroupBox>(*e, "Frame5")->isHidden());
}

void TestOptions::iconSettingsRebuildOrNeedARestart() {
    // File icons on since start-up: any change of the icon settings waits for the next start.
    Harness h;
    // Stands for a main window that started with file icons. It has to be set before open(), which
    // copies it into the environment.
    h.showFileIconInEffect = 1;
    auto d = h.open();
    child<QComboBox>(*d, "cboIconsSize")->setCurrentIndex(1);
    // The message takes the place of the rebuild: the user is told to restart and the apply call
    // carries no rebuild request.
    h.prompt.expectMessage(TextId::IconsOnRestart, Answer::Ok);
    d->cmdApply->click();
    QVERIFY(!h.lastRebuild);
    // Ticking file icons now: the same.
    Harness k;
    auto e = k.open();
    child<QCheckBox>(*e, "chkShowFileIcon")->click();
    k.prompt.expectMessage(TextId::IconsOnRestart, Answer::Ok);
    e->cmdApply->click();
    QVERIFY(!k.lastRebuild);
    // A change of something else: no icon work at all.
    Harness n;
    auto f = n.open();
    child<QCheckBox>(*f, "chkFixedBorders")->click();
    f->cmdApply->click();
    QVERIFY(!n.lastRebuild);
    QVERIFY2(h.prompt.satisfied() && k.prompt.satisfied() && n.prompt.satisfied(),
             qPrintable(h.prompt.problems() + k.prompt.problems() + n.prompt.problems()));
}

void TestOptions::iconPicker() {
    QTemporaryDir dir;
    // Writes a square of one solid colour, so that a single pixel is enough to recognise it later
    // in the preview.
    auto picture = [&](const char* name, int size) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    };
    const QString good = picture("good.png", 32);
    const QString big = picture("big.png", 64);
    QFile bad(dir.filePath("bad.ico"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The extension promises an icon but the content is plain text, so it's the loading that must
    // fail, not the name.
    bad.write("no picture");
    bad.close();

    Harness h;
    auto d = h.open();
    child<QCheckBox>(*d, "chkUseDefaultIcons")->click();
    auto* preview = child<QTreeWidget>(*d, "TreeView1");
    // The selected row decides which slot the button fills; the row index and the slot number
    // differ, row 2 being slot 3.
    preview->setCurrentItem(preview->topLevelItem(2));  // "Current Menu": Icon3
    // Four rounds for the four clicks below: a 64 pixel picture refused as too big, a file that
    // can't be read, a cancelled dialog without any message, and a 32 pixel picture accepted.
    h.prompt.expectOpenFile(big);
    h.prompt.expectMessage(TextId::PictureTooBig, Answer::Ok);
    h.prompt.expectOpenFile(bad.fileName());
    h.prompt.expectMessage(TextId::InvalidIcon, Answer::Ok);
    h.prompt.expectOpenFile(QString());  // cancelled
    h.prompt.expectOpenFile(good);
    for (int i = 0; i < 4; ++i) child<QPushButton>(*d, "cmdChangeTvwIcon")->click();
    QVERIFY2(h.prompt.satisfied(), qPrintable(h.prompt.problems()));
    // The two spaces before the bracket are part of the expected title.
    QCOMPARE(h.prompt.records().at(0).file.title, QString("Select icon for  (Current Menu)"));
    QCOMPARE(settings::TextOf(d->current().Icon[3]), good.toStdString());
    // A pick fills its own slot only.
    QVERIFY(!d->current().Icon[5]);
    // The preview is looked up by the name of the image, not by row or slot; "openedmenu" is the
    // one drawn from slot 3.
    const QImage shown = d->iconsPage->previewImage("openedmenu").toImage();
    QCOMPARE(shown.pixelColor(8, 8), QColor(Qt::magenta));
    // A picked icon always rebuilds the main window's icons on Apply.
    d->cmdApply->click();
    QVERIFY(h.lastRebuild);
    QCOMPARE(settings::TextOf(h.stored.Icon[3]), good.toStdString());
}

void TestOptions::fontPicker_data() {
    // The first five columns describe the font the user picks, the last two what must be stored
    // for it.
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("style");
    // Halves go to the even neighbour: 9.5 and 10.5 both become 10. Ordinary rounding up would
    // give 11 for the second.
    QTest::newRow("9.5 points rounds up") << 9.5 << 400 << false << false << false << 10 << 0;
    QTest::newRow("10.5 points rounds down") << 10.5 << 400 << false << false << false << 10 << 0;
    // Only a weight above 600 counts as bold; the next row's 700 does.
    QTest::newRow("weight 600 is not bold") << 11.0 << 600 << false << false << false << 11 << 0;
    QTest::newRow("bold italic") << 12.0 << 700 << true << false << false << 12 << 3;
    // Strike-out and underline add up to 12, sharing no bits with the 3 of bold and italic, so the
    // styles combine freely.
    QTest::newRow("struck and underlined") << 8.0 << 400 << false << true << true << 8 << 12;
    // The dialog's range: 8 to 72 points.
    QTest::newRow("6 points is raised to 8") << 6.0 << 400 << false << false << false << 8 << 0;
    // Rounds to 7, still below the range, so the lower limit applies after rounding as well.
    QTest::newRow("7.4 points is raised to 8") << 7.4 << 400 << false << false << false << 8 << 0;
    QTest::newRow("96 points is lowered to 72") << 96.0 << 400 << false << false << false << 72 << 0;
}

void TestOptions::fontPicker() {
    QFETCH(double, points);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(bool, strike);
    QFETCH(bool, underline);
    QFETCH(int, size);
    QFETCH(int, style);
    QFont font("DejaVu Sans");
    font.setPointSizeF(points);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    font.setStrikeOut(strike);
    font.setUnderline(underline);
    Harness h;
    auto d = h.open();
    h.prompt.expectFont(font);
    d->colorFontPage->cmdChangeFont_Click();
    QCOMPARE(int(d->current().FontSize), size);
    QCOMPARE(int(d->current().FontStyle), style);
    // A QFont carries no character set, so picking a font must leave the stored one alone.
    QCOMPARE(int(d->current().FontScript), 1);  // the character set stays
    QVERIFY(d->cmdApply->isEnabled());
}

void TestOptions::colourPickerCancelled() {
    Harness h;
    auto d = h.open();
    // An invalid colour is how Qt's colour dialog reports Cancel; taking it as a choice would
    // store black.
    h.prompt.expectColor(QColor());
    h.prompt.expectFontCancel();
    d->colorFontPage->pickColor(4);
    d->colorFontPage->cmdChangeFont_Click();
    QVERIFY(!d->cmdApply->isEnabled());
    QCOMPARE(d->current(), h.stored);
    // The picker opens on the colour now stored, here the default 0x0000FF, which is pure red in
    // this byte order.
    QCOMPARE(h.prompt.records().at(0).initialColor, QColor(255, 0, 0));  // the separator's red
    QVERIFY2(h.prompt.satisfied(), qPrintable(h.prompt.problems()));
}

void TestOptions::ctrlTabAndLastTab() {
    Harness h;
    auto d = h.open();
    d->show();
    // Focus and Ctrl+Tab are tested on a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QCOMPARE(d->tbsOptions->currentIndex(), 0);
    d->tbsOptions->setCurrentIndex(4);
    child<QLineEdit>(*d, "txtLanguageFilePath")->setFocus();
    // From the last page the key wraps round: 4 goes to 0, and the next press to 1.
    QTest::keyClick(d.get(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(d->tbsOptions->currentIndex(), 0);
    QTest::keyClick(d.get(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(d->tbsOptions->currentIndex(), 1);
    d->tbsOptions->setCurrentIndex(3);
    d->cmdCancel->click();
    auto again = h.open();
    // The tab is remembered even though the dialog was cancelled; it belongs to the session, not
    // to the settings.
    QCOMPARE(again->tbsOptions->currentIndex(), 3);
}

void TestOptions::languagePageListsShippedFiles() {
    QTemporaryDir program;
    QDir(program.path()).mkdir("lang");
    // Both files have the same content, so only the extension can keep readme.txt out of the list.
    for (const char* name : {"lang/Deutsch.lng", "lang/readme.txt"}) {
        QFile f(QDir(program.path()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[UserLanguage]\n");
    }
    Harness h;
    h.programFolder = program.path();
    auto d = h.open();
    auto* list = child<QListWidget>(*d, "lstLanguageFiles");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("Deutsch"));
    // The list can't be used while the built-in language is selected.
    QVERIFY(!list->isEnabled());
    child<QRadioButton>(*d, "optUseOtheLanguage")->click();
    QVERIFY(list->isEnabled());
    list->setCurrentRow(0);
    // Setting the row in code doesn't send itemClicked, which a real mouse click would, so the
    // signal is sent by hand.
    emit list->itemClicked(list->item(0));
    QCOMPARE(child<QLineEdit>(*d, "txtLanguageFilePath")->text(),
             QDir(program.path()).filePath("lang/Deutsch.lng"));
    d->cmdOK->click();
    QCOMPARE(int(h.stored.UseDefaultLanguage), 0);
    QCOMPARE(settings::TextOf(h.stored.LanguageFile),
             QDir(program.path()).filePath("lang/Deutsch.lng").toStdString());
    // The path is selected whole when the box is entered, by key or by mouse.
    auto f = h.open();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->tbsOptions->setCurrentIndex(4);
    auto* path = child<QLineEdit>(*f, "txtLanguageFilePath");
    lstLanguageFiles(*f)->setFocus();
    QTest::keyClick(lstLanguageFiles(*f), Qt::Key_Tab);
    // Focus and selection may settle only after further events, hence the retrying checks from
    // here on.
    QTRY_VERIFY(path->hasFocus());
    QVERIFY(!path->text().isEmpty());
    QTRY_COMPARE(path->selectedText(), path->text());
    // Moving the focus away drops the selection, so the mouse check below can't pass on what the
    // Tab key left selected.
    child<QRadioButton>(*f, "optUseOtheLanguage")->setFocus();
    QTRY_VERIFY(!path->hasSelectedText());
    // A click in a line edit normally places the cursor and clears the selection, so selecting
    // everything on focus alone wouldn't last through it.
    QTest::mouseClick(path, Qt::LeftButton, {}, QPoint(5, path->height() / 2));
    QTRY_COMPARE(path->selectedText(), path->text());
    f->cmdCancel->click();
    // Browsing starts in the folder of the file named.
    auto e = h.open();
    h.prompt.expectOpenFile(QString());
    child<QPushButton>(*e, "cmdBrowseForLangFile")->click();
    // The folder comes from the language file stored by the OK above; the cancelled picker still
    // records where it was asked to start.
    QCOMPARE(h.prompt.records().last().file.initialFolder, QDir(program.path()).filePath("lang"));
}

void TestOptions::captionsFromTheLanguage() {
    Harness h;
    OptionsEnvironment env = h.env();
    // Replaces one text and passes the other numbers on to the built-in table, so a caption that
    // changes by mistake stands out. The keys must be numeric, as std::stoi throws on anything
    // else.
    env.applyLanguage = [](QWidget& form) {
        ApplyTexts(form, [](std::string_view number) -> std::optional<std::string> {
            if (number == "1002") return std::string("Gestaltung");
            return settings::GetBuiltinText(std::stoi(std::string(number)));
        });
    };
    // Built directly, because open() would make a fresh environment without the language hook.
    frmOptions d(env);
    QCOMPARE(d.tbsOptions->tabText(0), QString("Gestaltung"));
    // Neighbouring captions keep their built-in text when only 1002 is translated.
    QCOMPARE(d.tbsOptions->tabText(1), QString("Icons"));
    QCOMPARE(d.windowTitle(), QString("Options"));
    QCOMPARE(d.cmdRestoreDefault->text(), QString("Page Default"));
    QCOMPARE(child<QCheckBox>(d, "chkShowTreeicons")->text(), QString("Show Tree &Icons"));
    // Only the first word is compared, which leaves the rest of the long text free to change.
    QCOMPARE(child<QLabel>(d, "Label9")->text().left(7), QString("Restart"));
    // The colour fields carry no text.
    QVERIFY(d.colorFontPage->lblColorChange[0]->text().isEmpty());
    // The preview's nodes are named from the message table.
    QCOMPARE(child<QTreeWidget>(d, "TreeView1")->topLevelItem(0)->text(0), QString("TC Icon"));
    QCOMPARE(child<QTreeWidget>(d, "TreeView1")->topLevelItem(7)->text(0), QString("Broken Link"));
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
