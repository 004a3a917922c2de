// The about box and the donation dialog: numbered texts, and the donation
// dialog's check box deciding ShowDonation whichever way it is closed.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/Profile.h"
#include "settings/Language.h"
#include "support/FakePrompt.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/DonateDialog.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::FakePrompt;

// Qt Test runs the private slots as tests, with init() before each one and before each data row.
// The settings path stays the same throughout, so init() has to restore the contents.
class TestAboutDonate : public QObject {
    Q_OBJECT
private slots:
    void init();
    void aboutBox();
    void aboutBoxInAnotherLanguage();
    void donationCheckBoxWritesSetting_data();
    void donationCheckBoxWritesSetting();
    void donationCheckBoxStartsFromSetting();

private:
    void writeSettings(const QByteArray& body);
    // The default "<missing>" tells an absent key from one written with a value. The default
    // section is the one used in program mode 1.
    std::string readShowDonation(const std::string& section = "StartMenuSettings") const {
        return ReadIniKey(section, "ShowDonation", "<missing>", context_.strSettingsFile);
    }

    QTemporaryDir dir_;
    settings::SettingsContext context_;
};

void TestAboutDonate::init() {
    context_ = {};
    context_.strSettingsFile = dir_.filePath("veltrix editors.ini").toStdString();
    context_.setProgramMode(1);
    // ShowDonation is left out of the start menu section and set in the other one, so a test can
    // see both that the key is created and that the other section is not touched.
    writeSettings("[StartMenuSettings]\r\nIconsSize=16\r\n[DirectoryMenuSettings]\r\nShowDonation=1\r\n");
}

void TestAboutDonate::writeSettings(const QByteArray& body) {
    QFile f(QString::fromStdString(context_.strSettingsFile));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(body);
}

void TestAboutDonate::aboutBox() {
    frmAbout about({}, "1.2.3");
    QCOMPARE(about.objectName(), QString("frmAbout"));
    QCOMPARE(about.windowTitle(), QString("About"));
    QCOMPARE(about.lblDescription->text(),
             QString("Start Menu and Directory Menu editor for Total Commander"));
    QCOMPARE(about.lblVersionCaption->text(), QString("Version"));
    QCOMPARE(about.lblVersion->text(), QString("1.2.3"));
    QCOMPARE(about.lblAuthorCaption->text(), QString("Written by"));
    QCOMPARE(about.lblFreeware->text(), QString("This program is freeware."));
    QCOMPARE(about.lblTrademark->text(), QString("Total Commander is a product of Christian Ghisler."));
    QCOMPARE(about.cmdOk->text(), QString("OK"));

    FakePrompt prompt;
    // The script is given before exec(), which blocks until the dialog closes; the scripted click
    // on OK is what ends it.
    prompt.expectDialog("frmAbout", FakePrompt::click("cmdOk"));
    QCOMPARE(prompt.exec(about), int(QDialog::Accepted));
    QVERIFY2(prompt.satisfied(), qPrintable(prompt.problems()));
}

void TestAboutDonate::aboutBoxInAnotherLanguage() {
    QTemporaryDir dir;
    const QString path = dir.filePath("de.lng");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[UserLanguage]\r\n1501=Info\r\n1505=???\r\n1703=&Spenden\r\n");
    f.close();
    auto [texts, status] = settings::LanguageTexts::fromFile(path.toStdString());
    QVERIFY(status.ok);
    // The hook refers to texts rather than copying them, so texts has to outlive each form that
    // uses the hook.
    const LanguageHook hook = [&texts](QWidget& form) { ApplyTexts(form, texts); };

    frmAbout about(hook);
    QCOMPARE(about.windowTitle(), QString("Info"));
    QCOMPARE(about.lblFreeware->text(), QString("This program is freeware."));

    frmDonate donate(context_, hook, QUrl("https://example.org/donate"));
    QCOMPARE(donate.cmdDonate->text(), QString("&Spenden"));
    QCOMPARE(donate.windowTitle(), QString("Donate"));
}

// The box says "don't show" while the key says "show", so the value is inverted: ticked gives "0",
// not ticked gives "1". The rows pair this with different ways of closing.
void TestAboutDonate::donationCheckBoxWritesSetting_data() {
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ticked, Close") << true << "close button"
                                   << "0";
    QTest::newRow("ticked, window closed") << true << "window"
                                           << "0";
    QTest::newRow("not ticked, Close") << false << "close button"
                                       << "1";
    QTest::newRow("not ticked, Escape") << false << "escape"
                                        << "1";
}

void TestAboutDonate::donationCheckBoxWritesSetting() {
    QFETCH(bool, tick);
    QFETCH(QString, how);
    QFETCH(QString, expected);
    frmDonate donate(context_);
    QCOMPARE(donate.windowTitle(), QString("Donate"));
    QCOMPARE(donate.chkDontShowAgain->text(), QString("&Don't show this dialog on start up."));
    QCOMPARE(donate.lblTitle->text(), QString("Support this program"));
    QVERIFY(!donate.chkDontShowAgain->isChecked());  // the key is missing: shown
    QVERIFY(donate.cmdDonate->isHidden());           // no address to go to

    donate.show();
    QVERIFY(QTest::qWaitForWindowExposed(&donate));
    QCOMPARE(readShowDonation(), std::string("<missing>"));  // nothing before it closes
    // An unticked box is also written on closing, so the key goes from missing to "1" even if the
    // user changed nothing.
    if (tick) donate.chkDontShowAgain->click();
    if (how == "close button")
        donate.cmdClose->click();
    else if (how == "window")
        donate.close();
    else
        QTest::keyClick(&donate, Qt::Key_Escape);

    QVERIFY(!donate.isVisible());
    QVERIFY(donate.showDonationWriteStatus().ok);
    QCOMPARE(QString::fromStdString(readShowDonation()), expected);
    // Only the current mode's section.
    QCOMPARE(readShowDonation("DirectoryMenuSettings"), std::string("1"));
    // Writing the key must leave its neighbours in the same section as they were.
    QCOMPARE(ReadIniKey("StartMenuSettings", "IconsSize", "?", context_.strSettingsFile), std::string("16"));
}

void TestAboutDonate::donationCheckBoxStartsFromSetting() {
    writeSettings("[DirectoryMenuSettings]\r\nShowDonation=0\r\n");
    // Mode 0 selects the directory menu section. It is set before the dialog is built, because the
    // box already shows the stored value right after construction.
    context_.setProgramMode(0);
    frmDonate donate(context_);
    QVERIFY(donate.chkDontShowAgain->isChecked());
    FakePrompt prompt;
    // The stored 0 starts the box ticked, the click clears it, and closing writes "1".
    // FakePrompt::click returns a function, which is called at once on this dialog.
    prompt.expectDialog("frmDonate", [](QDialog& d) {
        d.findChild<QCheckBox*>("chkDontShowAgain")->click();  // show it again from now on
        return FakePrompt::click("cmdClose")(d);
    });
    prompt.exec(donate);
    QVERIFY2(prompt.satisfied(), qPrintable(prompt.problems()));
    QCOMPARE(readShowDonation("DirectoryMenuSettings"), std::string("1"));
}

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAboutDonate)
#include "tst_aboutdonate.moc"
