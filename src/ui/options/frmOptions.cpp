/*
 * Builds the options dialog and carries values between its five pages and the rest of the program.
 * The constructor fetches the stored settings, puts the texts in place and loads the pages; after
 * that a page's changed signal enables Apply. ApplyOptions compares the pages with stored_ and
 * with the remembered icon sum, hands a writer to env_.apply and makes the chosen values the new
 * stored_. Two statics outlive the dialog: the tab shown last, and the icon sum, which each
 * opening computes afresh.
 */
#include "ui/options/frmOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/support/Prompt.h"

namespace mv::ui {

int frmOptions::intLastTab = 0;
int frmOptions::intIconSettingsSum = 0;

namespace {

QPushButton* button(QWidget* parent, const char* name, int number) {
    auto* b = new QPushButton(QString::number(number), parent);
    b->setObjectName(QString::fromLatin1(name));
    setTag(*b, number);
    return b;
}

int iconSum(const settings::Settings& s) {
    return s.UseDefaultIcons + s.IconsSize + s.ShowFileIcon;
}

}  // namespace

frmOptions::frmOptions(OptionsEnvironment environment, QWidget* parent)
    : QDialog(parent), env_(std::move(environment)) {
    setObjectName("frmOptions");
    setTag(*this, 1001);
    setWindowTitle(QStringLiteral("1001"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    tbsOptions = new QTabWidget(this);
    tbsOptions->setObjectName("tbsOptions");
    layoutPage = new LayoutPage(env_.page, tbsOptions);
    iconsPage = new IconsPage(env_.page, tbsOptions);
    colorFontPage = new ColorFontPage(env_.page, tbsOptions);
    operationPage = new OperationPage(env_.page, tbsOptions);
    languagePage = new LanguagePage(env_.page, tbsOptions);
    const std::array<int, 5> captions{1002, 1003, 1004, 1005, 1006};
    for (int i = 0; i < 5; ++i) {
        tbsOptions->addTab(page(i), QString::number(captions[static_cast<std::size_t>(i)]));
        tbsOptions->tabBar()->setTabData(i, QString::number(captions[static_cast<std::size_t>(i)]));
        connect(page(i), &OptionsPage::changed, this, &frmOptions::enableApply);
    }
    // The icon sum does not cover the icon paths, so a picked icon is signalled by forgetting the
    // sum. With a size of 16 and default icons off, 0 + 16 + 0 = 16 then differs from 0 and
    // ApplyOptions treats the icons as changed.
    connect(iconsPage, &IconsPage::customIconPicked, this, [] { intIconSettingsSum = 0; });
    // Connected after the tabs are added: the first addTab makes page 0 current and emits
    // currentChanged, which would overwrite the remembered tab with 0.
    connect(tbsOptions, &QTabWidget::currentChanged, this, [](int index) { intLastTab = index; });

    cmdRestoreDefault = button(this, "cmdRestoreDefault", 1007);
    cmdOK = button(this, "cmdOK", 1008);
    cmdCancel = button(this, "cmdCancel", 1009);
    cmdApply = button(this, "cmdApply", 1010);
    cmdOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRestoreDefault);
    buttons->addStretch(1);
    for (QPushButton* b : {cmdOK, cmdCancel, cmdApply}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsOptions);
    layout->addLayout(buttons);

    // Ctrl+Tab moves to the next page, from the last one back to the first.
    auto* nextPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    nextPage->setContext(Qt::WindowShortcut);
    connect(nextPage, &QShortcut::activated, this,
            [this] { tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + 1) % tbsOptions->count()); });

    connect(cmdRestoreDefault, &QPushButton::clicked, this, &frmOptions::cmdRestoreDefault_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::reject);
    connect(cmdApply, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ApplyOptions();
        QApplication::restoreOverrideCursor();
    });

    // Loading: always from the stored settings of the mode.
    stored_ = env_.loadStored ? env_.loadStored() : settings::Settings{};
    // openLanguage goes first because it also reports a missing language file; retranslate() later
    // uses the plain hook. Either must run before the pages load, since the icon preview takes its
    // node texts from the message table.
    if (env_.openLanguage)
        env_.openLanguage(*this, stored_);
    else
        ApplyLanguageHook(*this, env_.applyLanguage);
    for (int i = 0; i < 5; ++i) page(i)->load(stored_);
    intIconSettingsSum = iconSum(stored_);
    tbsOptions->setCurrentIndex(std::clamp(intLastTab, 0, 4));
    // Comes after the loads, so a changed signal emitted while the pages fill cannot leave Apply
    // enabled.
    cmdApply->setEnabled(false);
    resize(sizeHint().expandedTo(QSize(520, 400)));
}

OptionsPage* frmOptions::page(int index) const {
    switch (index) {
        case 0:
            return layoutPage;
        case 1:
            return iconsPage;
        case 2:
            return colorFontPage;
        case 3:
            return operationPage;
        default:
            return languagePage;
    }
}

void frmOptions::saveInto(settings::Settings& s) const {
    for (int i = 0; i < 5; ++i) page(i)->save(s);
}

// Starts from stored_, so settings that no page writes keep their stored values.
settings::Settings frmOptions::current() const {
    settings::Settings s = stored_;
    saveInto(s);
    return s;
}

void frmOptions::retranslate() {
    ApplyLanguageHook(*this, env_.applyLanguage);
    // The preview's node texts come from the message table.
    iconsPage->load(current());
}

void frmOptions::ApplyOptions() {
    // Taken before env_.apply runs, while stored_ still holds the old values that the language
    // comparison needs.
    const settings::Settings chosen = current();
    const int sum = (iconsPage->chkUseDefaultIcons->isChecked() ? 1 : 0) + iconsPage->chosenSize() +
                    (layoutPage->chkShowFileIcon->isChecked() ? 1 : 0);
    bool rebuild = false;
    if (sum != intIconSettingsSum) {
        // With file icons in effect or now wanted, the user is only told of the restart; the
        // images are rebuilt at once only when file icons are off on both sides.
        if (env_.showFileIconInEffect != 0 || layoutPage->chkShowFileIcon->isChecked()) {
            if (env_.page.prompt) {
                MessageRequest m;
                m.number = textNumber(TextId::IconsOnRestart);
                m.text = (env_.page.message ? env_.page.message(m.number) : QString()).toStdString();
                m.icon = MessageIcon::Information;
                env_.page.prompt->message(this, m);
            }
        } else {
            rebuild = true;
        }
    }
    intIconSettingsSum = iconSum(chosen);
    // The font's script names the code page a language file is read in.
    const bool languageChanged =
        chosen.UseDefaultLanguage != stored_.UseDefaultLanguage ||
        settings::TextOf(chosen.LanguageFile) != settings::TextOf(stored_.LanguageFile) ||
        (chosen.UseDefaultLanguage == 0 && chosen.FontScript != stored_.FontScript);
    // The writer captures this dialog, so it may be called only while the dialog exists.
    if (env_.apply) env_.apply([this](settings::Settings& s) { saveInto(s); }, rebuild);
    stored_ = chosen;
    if (languageChanged) retranslate();
    // Stays last because retranslate() reloads the icons page, which could enable Apply again.
    cmdApply->setEnabled(false);
}

void frmOptions::enableApply() {
    cmdApply->setEnabled(true);
}

void frmOptions::accept() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // OK without a pending change closes the dialog without calling env_.apply.
    if (cmdApply->isEnabled()) ApplyOptions();
    QApplication::restoreOverrideCursor();
    QDialog::accept();
}

void frmOptions::cmdRestoreDefault_Click() {
    // Enabled by hand, since touch() emits nothing while a page is loading. Only the shown page is
    // reloaded, and the reset reaches the program with the next Apply or OK.
    enableApply();
    cmdOK->setFocus();
    OptionsPage* shown = page(tbsOptions->currentIndex());
    settings::Settings s = current();
    shown->resetDefaults(s);
    shown->load(s);
}

}  // namespace mv::ui
