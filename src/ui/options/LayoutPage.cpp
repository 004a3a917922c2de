/*
 * Edits the tree's display flags and two caption texts. load() ticks a box for any nonzero setting
 * and also remembers four of the raw numbers, which save() hands to keptFlag() together with the
 * boxes. The file icon box depends on the tree icon box: it can be used only while tree icons are
 * on, and each switch of tree icons clears it. This makes the order of the calls in load() matter.
 */
#include "ui/options/LayoutPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mv::ui {

LayoutPage::LayoutPage(const PageContext& context, QWidget* parent) : OptionsPage(context, parent) {
    setObjectName("picOptions(0)");
    auto* page = new QVBoxLayout(this);
    Frame1 = frame(this, "Frame1", 1021);
    auto* effects = new QVBoxLayout(Frame1);
    chkShowTreeicons = checkBox(Frame1, "chkShowTreeicons", 1022);
    chkShowTreeLines = checkBox(Frame1, "chkShowTreeLines", 1023);
    chkShowFileIcon = checkBox(Frame1, "chkShowFileIcon", 1028);
    chkShowFileIcon->setContentsMargins(20, 0, 0, 0);
    chkFixedBorders = checkBox(Frame1, "chkFixedBorders", 1025);
    chkFlatUserInterface = checkBox(Frame1, "chkFlatUserInterface", 1026);
    for (QCheckBox* b :
         {chkShowTreeicons, chkShowFileIcon, chkShowTreeLines, chkFixedBorders, chkFlatUserInterface})
        effects->addWidget(b);
    page->addWidget(Frame1);

    auto* texts = new QGridLayout;
    txtRootCaption = new QLineEdit(this);
    txtRootCaption->setObjectName("txtRootCaption");
    txtSeparatorCaption = new QLineEdit(this);
    txtSeparatorCaption->setObjectName("txtSeparatorCaption");
    texts->addWidget(label(this, "lblRootCaption", 1031), 0, 0);
    texts->addWidget(txtRootCaption, 0, 1);
    texts->addWidget(label(this, "lblSeparatorCaption", 1034), 1, 0);
    texts->addWidget(txtSeparatorCaption, 1, 1);
    page->addLayout(texts);
    page->addStretch(1);

    // Runs in both directions, so the file icon box starts unticked after tree icons are turned
    // off and on again.
    connect(chkShowTreeicons, &QCheckBox::toggled, this, [this](bool on) {
        chkShowFileIcon->setEnabled(on);
        chkShowFileIcon->setChecked(false);
        touch();
    });
    // chkShowTreeicons is left out because its own handler above already calls touch().
    for (QCheckBox* b : {chkShowTreeLines, chkShowFileIcon, chkFixedBorders, chkFlatUserInterface})
        connect(b, &QCheckBox::toggled, this, [this] { touch(); });
    for (QLineEdit* e : {txtRootCaption, txtSeparatorCaption})
        connect(e, &QLineEdit::textEdited, this, [this] { touch(); });
}

void LayoutPage::load(const settings::Settings& s) {
    loading_ = true;
    showIcons_ = s.MenuTreeShowIcons;
    showLines_ = s.MenuTreeShowLines;
    fixedBorders_ = s.FixedBorders;
    flat_ = s.FlatUserInterface;
    // This must come before the file icon box is ticked: a change here runs the toggled handler,
    // which clears that box and would lose the stored ShowFileIcon.
    chkShowTreeicons->setChecked(s.MenuTreeShowIcons != 0);
    // Set directly too, since no toggled signal comes when the box already shows the loaded state.
    chkShowFileIcon->setEnabled(s.MenuTreeShowIcons != 0);
    chkShowFileIcon->setChecked(s.ShowFileIcon != 0);
    chkShowTreeLines->setChecked(s.MenuTreeShowLines != 0);
    chkFixedBorders->setChecked(s.FixedBorders != 0);
    chkFlatUserInterface->setChecked(s.FlatUserInterface != 0);
    txtRootCaption->setText(QString::fromStdString(settings::TextOf(s.RootCaption)));
    txtSeparatorCaption->setText(QString::fromStdString(settings::TextOf(s.SeparatorCaption)));
    loading_ = false;
}

void LayoutPage::save(settings::Settings& s) const {
    s.MenuTreeShowIcons = keptFlag(chkShowTreeicons, showIcons_);
    s.MenuTreeShowLines = keptFlag(chkShowTreeLines, showLines_);
    // This flag has no remembered raw number, so it is taken from the box alone.
    s.ShowFileIcon = flag(chkShowFileIcon);
    s.FixedBorders = keptFlag(chkFixedBorders, fixedBorders_);
    s.FlatUserInterface = keptFlag(chkFlatUserInterface, flat_);
    // A setting that never had a value keeps none while its field stays empty.
    const std::string root = txtRootCaption->text().toStdString();
    const std::string separator = txtSeparatorCaption->text().toStdString();
    if (s.RootCaption || !root.empty()) s.RootCaption = root;
    if (s.SeparatorCaption || !separator.empty()) s.SeparatorCaption = separator;
}

// The layout defaults depend on the program mode, which comes from the page context. Only the
// given settings change, not the widgets.
void LayoutPage::resetDefaults(settings::Settings& s) const {
    settings::SetLayoutDefaults(s, ctx_.programMode);
}

}  // namespace mv::ui
