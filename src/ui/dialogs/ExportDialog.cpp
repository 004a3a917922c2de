/*
 * Builds the export preview from the menu tree and two option flags that live in the shared
 * settings object. The first showing sets up the dialog: it applies the language, copies the flags
 * into the check boxes and fills the list. Each click on a check box then writes its flag to the
 * settings object and regenerates every line. Accepting saves the flags through the settings
 * context; cancelling leaves the file alone but does not undo flags already changed in memory.
 */
#include "ui/dialogs/ExportDialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/MenuModel.h"
#include "tc/ExportInc.h"

namespace mv::ui {

// The tree and the settings are kept by reference, so both must outlive the dialog. The context
// and the language hook are the dialog's own.
frmExport::frmExport(const MenuTree& tree, settings::Settings& settings,
                     const settings::SettingsContext& context, LanguageHook applyLanguage, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      tree_(tree),
      settings_(settings),
      context_(context),
      applyLanguage_(std::move(applyLanguage)) {
    setObjectName(QStringLiteral("frmExport"));
    setTag(*this, 1111);
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    setTag(*Label1, 321);
    Label1->setWordWrap(true);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    setTag(*Label2, 322);
    Label2->setWordWrap(true);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // The list is a preview only, so its rows cannot be selected.
    List1->setSelectionMode(QAbstractItemView::NoSelection);
    List1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    List1->setMinimumSize(480, 220);

    chkExportCommandOnly = new QCheckBox(this);
    chkExportCommandOnly->setObjectName(QStringLiteral("chkExportCommandOnly"));
    setTag(*chkExportCommandOnly, 323);
    chkAddCodeToDescription = new QCheckBox(this);
    chkAddCodeToDescription->setObjectName(QStringLiteral("chkAddCodeToDescription"));
    setTag(*chkAddCodeToDescription, 324);

    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    setTag(*cmdOk, 1008);
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    setTag(*cmdCancel, 1009);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(List1, 1);
    layout->addWidget(chkExportCommandOnly);
    layout->addWidget(chkAddCodeToDescription);
    layout->addLayout(buttons);
    // The layout holds the dialog at its size hint, so it follows caption changes and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Captions until the language is applied when the dialog is shown.
    ApplyLanguageHook(*this, {});

    // Connected to clicked, not toggled: setChecked in initialise does not emit clicked, so
    // loading the flags neither writes them back nor rebuilds the list early.
    connect(chkExportCommandOnly, &QCheckBox::clicked, this, &frmExport::chkExportCommandOnly_Click);
    connect(chkAddCodeToDescription, &QCheckBox::clicked, this, &frmExport::chkAddCodeToDescription_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmExport::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmExport::reject);
}

void frmExport::AddUserMenu() {
    // A fresh builder for each call, so numbering and lines start over with the current flags; any
    // nonzero flag counts as on.
    tc::UserMenuList list(
        tc::ExportOptions{settings_.ExportCommandOnly != 0, settings_.AddCodeToDescription != 0});
    list.AddUserMenu(tree_);
    intItemNumber_ = list.intItemNumber();
    // The lines are kept as UTF-8 bytes beside the list, so userMenuLines needs no conversion back
    // from the widget.
    lines_ = list.lines();
    List1->clear();
    for (const std::string& line : lines_) List1->addItem(QString::fromStdString(line));
}

// Reads the text back from the widget rows, where listedLines and userMenuLines would differ if
// the list were changed without AddUserMenu.
QStringList frmExport::listedLines() const {
    QStringList out;
    for (int i = 0; i < List1->count(); ++i) out.append(List1->item(i)->text());
    return out;
}

void frmExport::initialise() {
    // Set first, so a call made before the dialog is shown keeps showEvent from running the setup
    // again.
    initialised_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The size is settled before the frame is measured, since centring depends on its width
        // and height. Without a primary screen the position is left to the window system.
        adjustSize();
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    ApplyLanguageHook(*this, applyLanguage_);
    chkExportCommandOnly->setChecked(settings_.ExportCommandOnly != 0);
    chkAddCodeToDescription->setChecked(settings_.AddCodeToDescription != 0);
    AddUserMenu();
}

void frmExport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once per dialog: an empty menu leaves the list empty, and setting up
    // again would apply the language (and report a missing language file)
    // once more on every showing.
    if (!initialised_) initialise();
}

void frmExport::chkExportCommandOnly_Click(bool checked) {
    // The flag must change before the rebuild, because AddUserMenu reads the settings object and
    // not the check box.
    settings_.ExportCommandOnly = checked ? 1 : 0;
    AddUserMenu();
}

void frmExport::chkAddCodeToDescription_Click(bool checked) {
    settings_.AddCodeToDescription = checked ? 1 : 0;
    AddUserMenu();
}

void frmExport::accept() {
    blnCancel = false;
    QDialog::accept();
    // Runs after the dialog has closed as accepted, so a failed write does not keep it open; the
    // caller finds the outcome in optionsWriteStatus.
    optionsWritten_ = settings::WriteExportOptions(context_, settings_.ExportCommandOnly != 0,
                                                   settings_.AddCodeToDescription != 0);
}

// Cancel, Escape and the window's close button all end here.
void frmExport::reject() {
    blnCancel = true;
    QDialog::reject();
}

}  // namespace mv::ui
