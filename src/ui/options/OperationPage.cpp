/*
 * Builds a page of check boxes in the options dialog and moves their states to and from a settings
 * record. Two boxes lead others: the title box enables the extension box, and the export box
 * disables and clears its reminder box. The constructor wires these links; load() later fills the
 * boxes through the same handlers, with loading_ set so that no changed() goes out, and save()
 * reads the boxes back.
 */
#include "ui/options/OperationPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mv::ui {

OperationPage::OperationPage(const PageContext& context, QWidget* parent) : OptionsPage(context, parent) {
    setObjectName("picOptions(3)");
    auto* page = new QVBoxLayout(this);
    QGroupBox* Frame2 = frame(this, "Frame2", 1101);
    auto* auto_ = new QVBoxLayout(Frame2);
    chkAutoChangeTitle = checkBox(Frame2, "chkAutoChangeTitle", 1102);
    chkRemoveExtension = checkBox(Frame2, "chkRemoveExtension", 1103);
    chkAutoCreateCommand = checkBox(Frame2, "chkAutoCreateCommand", 1104);
    auto_->addWidget(chkAutoChangeTitle);
    auto* indent = new QHBoxLayout;
    indent->addSpacing(20);
    indent->addWidget(chkRemoveExtension);
    auto_->addLayout(indent);
    auto_->addWidget(chkAutoCreateCommand);
    page->addWidget(Frame2);
    auto* networkFrame = new QGroupBox(this);
    networkFrame->setObjectName("fraSearchForNetworkPaths");
    auto* network = new QVBoxLayout(networkFrame);
    chkSearchForNetworkPaths = checkBox(networkFrame, "chkSearchForNetworkPaths", 1107);
    network->addWidget(chkSearchForNetworkPaths);
    page->addWidget(networkFrame);
    Frame5 = frame(this, "Frame5", 1111);
    auto* exportBox = new QVBoxLayout(Frame5);
    chkAlwaysExport = checkBox(Frame5, "chkAlwaysExport", 1112);
    chkAlwaysRemindMe = checkBox(Frame5, "chkAlwaysRemindMe", 1113);
    exportBox->addWidget(chkAlwaysExport);
    auto* indent2 = new QHBoxLayout;
    indent2->addSpacing(20);
    indent2->addWidget(chkAlwaysRemindMe);
    exportBox->addLayout(indent2);
    page->addWidget(Frame5);
    page->addStretch(1);
    // Hiding the frame does not take its two boxes out of use: load() and save() still pass their
    // values through in the other modes.
    Frame5->setVisible(context.programMode == 1);

    connect(chkAutoChangeTitle, &QCheckBox::toggled, this, [this](bool on) {
        chkRemoveExtension->setEnabled(on);
        touch();
    });
    connect(chkAlwaysExport, &QCheckBox::toggled, this, [this](bool on) {
        chkAlwaysRemindMe->setEnabled(!on);
        // The reminder follows the export box both ways: export on clears it, export off checks it
        // again.
        chkAlwaysRemindMe->setChecked(!on);
        touch();
    });
    for (QCheckBox* b :
         {chkRemoveExtension, chkAutoCreateCommand, chkSearchForNetworkPaths, chkAlwaysRemindMe})
        connect(b, &QCheckBox::toggled, this, [this] { touch(); });
}

// SetOperationTabSettings
void OperationPage::load(const settings::Settings& s) {
    loading_ = true;
    chkAutoChangeTitle->setChecked(s.AutoChangeTitle != 0);
    chkRemoveExtension->setEnabled(s.AutoChangeTitle != 0);
    chkRemoveExtension->setChecked(s.RemoveExtension != 0);
    chkAutoCreateCommand->setChecked(s.AutoCreateCommand != 0);
    chkSearchForNetworkPaths->setChecked(s.SearchForNetworkPaths != 0);
    // The export box has to come before the reminder, because a change of it runs the handler that
    // checks or clears the reminder. With AlwaysExport and AlwaysRemindMe both 0 the handler may
    // check the reminder, and the last setChecked() clears it again.
    chkAlwaysExport->setChecked(s.AlwaysExport != 0);
    chkAlwaysRemindMe->setEnabled(s.AlwaysExport == 0);
    chkAlwaysRemindMe->setChecked(s.AlwaysExport == 0 && s.AlwaysRemindMe != 0);
    loading_ = false;
}

void OperationPage::save(settings::Settings& s) const {
    s.AutoChangeTitle = flag(chkAutoChangeTitle);
    s.RemoveExtension = flag(chkRemoveExtension);
    s.AutoCreateCommand = flag(chkAutoCreateCommand);
    s.SearchForNetworkPaths = flag(chkSearchForNetworkPaths);
    s.AlwaysExport = flag(chkAlwaysExport);
    s.AlwaysRemindMe = flag(chkAlwaysRemindMe);
}

void OperationPage::resetDefaults(settings::Settings& s) const {
    settings::SetOperationDefaults(s);
}

}  // namespace mv::ui
