/*
 * Computes a list of text replacements over the menu document and lets the user choose among them.
 * Any edit of the two texts or the six check boxes calls refill, which searches again and rebuilds
 * the rows; ticking a row only updates the count and the Replace button. Row i of the list stands
 * for changes_[i], and chosenChanges relies on that pairing. The dialog holds the document as
 * const and leaves making the changes to the caller.
 */
#include "ui/dialogs/ReplaceDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/MenuDocument.h"
#include "core/TextId.h"

namespace mv::ui {

namespace {

// Caption leaves the switch by break and shares the final return, so a value outside the enum also
// gets the caption's name.
TextId fieldName(ReplaceField field) {
    switch (field) {
        case ReplaceField::Cmd:
            return TextId::ReplaceFieldCommand;
        case ReplaceField::Param:
            return TextId::ReplaceFieldParameters;
        case ReplaceField::Path:
            return TextId::ReplaceFieldPath;
        case ReplaceField::Caption:
            break;
    }
    return TextId::ReplaceFieldCaption;
}

}  // namespace

// The document is kept by reference and searched again on each refill, so it must outlive the
// dialog.
frmReplace::frmReplace(const MenuDocument& doc, TextOf text, QWidget* parent)
    : QDialog(parent), doc_(doc), text_(std::move(text)) {
    setObjectName("frmReplace");
    auto say = [this](TextId id) { return text_(textNumber(id)); };
    setWindowTitle(say(TextId::ReplaceTitle));

    txtFind = new QLineEdit(this);
    txtFind->setObjectName("txtFind");
    txtReplaceWith = new QLineEdit(this);
    txtReplaceWith->setObjectName("txtReplaceWith");
    auto* findLabel = new QLabel(say(TextId::ReplaceFind), this);
    findLabel->setBuddy(txtFind);
    auto* withLabel = new QLabel(say(TextId::ReplaceWith), this);
    withLabel->setBuddy(txtReplaceWith);

    // The state is set before the signal is connected. Otherwise a box that starts ticked would
    // call refill while the list and the later boxes are still null.
    auto box = [this](const char* name, const QString& caption, bool on) {
        auto* check = new QCheckBox(caption, this);
        check->setObjectName(name);
        check->setChecked(on);
        connect(check, &QCheckBox::toggled, this, &frmReplace::refill);
        return check;
    };
    chkCaptions = box("chkCaptions", say(TextId::ReplaceInCaptions), false);
    chkCommands = box("chkCommands", say(TextId::ReplaceInCommands), true);
    chkParameters = box("chkParameters", say(TextId::ReplaceInParameters), true);
    chkPaths = box("chkPaths", say(TextId::ReplaceInPaths), true);
    chkMatchCase = box("chkMatchCase", say(TextId::ReplaceMatchCase), false);
    chkWholeNames = box("chkWholeNames", say(TextId::ReplaceWholeNames), true);

    lstChanges = new QTreeWidget(this);
    lstChanges->setObjectName("lstChanges");
    lstChanges->setRootIsDecorated(false);
    lstChanges->setHeaderLabels({say(TextId::ReplaceColumnItem), say(TextId::ReplaceColumnField),
                                 say(TextId::ReplaceColumnBefore), say(TextId::ReplaceColumnAfter),
                                 say(TextId::ColumnWhy)});
    lstChanges->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstChanges->setMinimumSize(560, 200);
    // Ticking or unticking a row arrives here as itemChanged, which keeps the count and the button
    // in step.
    connect(lstChanges, &QTreeWidget::itemChanged, this, &frmReplace::showCount);
    lblCount = new QLabel(this);
    lblCount->setObjectName("lblCount");

    cmdReplace = new QPushButton(say(TextId::ReplaceButton), this);
    cmdReplace->setObjectName("cmdReplace");
    cmdReplace->setDefault(true);
    cmdCancel = new QPushButton(say(TextId::ReplaceCancel), this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdReplace, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtFind, &QLineEdit::textChanged, this, &frmReplace::refill);
    connect(txtReplaceWith, &QLineEdit::textChanged, this, &frmReplace::refill);

    auto* form = new QFormLayout;
    form->addRow(findLabel, txtFind);
    form->addRow(withLabel, txtReplaceWith);
    auto* checks = new QGridLayout;
    checks->addWidget(chkCaptions, 0, 0);
    checks->addWidget(chkCommands, 0, 1);
    checks->addWidget(chkParameters, 0, 2);
    checks->addWidget(chkPaths, 0, 3);
    checks->addWidget(chkMatchCase, 1, 0, 1, 2);
    checks->addWidget(chkWholeNames, 1, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblCount, 1);
    buttons->addWidget(cmdReplace);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(checks);
    layout->addWidget(lstChanges, 1);
    layout->addLayout(buttons);
    // Called once by hand, since nothing has been edited yet; it sets the first count and the
    // button's state.
    refill();
}

ReplaceOptions frmReplace::options() const {
    ReplaceOptions o;
    o.caption = chkCaptions->isChecked();
    o.cmd = chkCommands->isChecked();
    o.param = chkParameters->isChecked();
    o.path = chkPaths->isChecked();
    o.matchCase = chkMatchCase->isChecked();
    o.wholeNames = chkWholeNames->isChecked();
    return o;
}

QString frmReplace::findText() const {
    return txtFind->text();
}

// Rebuilds everything from the current texts and options. Ticks the user removed earlier are not
// carried over: each change that can be made starts ticked again.
void frmReplace::refill() {
    changes_ = FindReplacements(doc_, txtFind->text().toStdString(), txtReplaceWith->text().toStdString(),
                                options());
    // Filling a row emits itemChanged for its cells, and each would run showCount on a half-built
    // list. The block lasts to the end of the method, so the count is updated by the direct call
    // below.
    const QSignalBlocker quiet(lstChanges);
    lstChanges->clear();
    for (const ReplaceChange& change : changes_) {
        const MenuNode* node = doc_.tree().find(change.key);
        // Exactly one row is added per change, refused ones included, which keeps row numbers
        // equal to indexes in changes_.
        auto* row = new QTreeWidgetItem(lstChanges);
        // A key the tree does not find gives an empty caption, not a missing row.
        row->setText(0, node ? QString::fromStdString(node->text) : QString());
        row->setText(1, text_(textNumber(fieldName(change.field))));
        row->setText(2, QString::fromStdString(change.before));
        row->setText(3, QString::fromStdString(change.after));
        if (change.problem) {
            // The document would refuse it: shown, with why, but never made.
            row->setFlags(row->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
            row->setText(4, text_(change.problem));
            row->setToolTip(4, text_(change.problem));
        } else {
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // Only these rows get a check state. A refused row has none, reads as unchecked, and
            // so is neither counted nor chosen.
            row->setCheckState(0, Qt::Checked);
        }
    }
    showCount();
}

// The button is enabled only while at least one row is ticked, so an accepted dialog has something
// to replace.
void frmReplace::showCount() {
    int ticked = 0;
    for (int i = 0; i < lstChanges->topLevelItemCount(); ++i)
        if (lstChanges->topLevelItem(i)->checkState(0) == Qt::Checked) ++ticked;
    // The first number is the ticked rows and the second all changes found, refused ones too: with
    // 5 changes, 1 refused and 1 unticked by the user, the text gets 3 and 5.
    lblCount->setText(
        text_(textNumber(TextId::ReplaceCount)).arg(ticked).arg(static_cast<int>(changes_.size())));
    cmdReplace->setEnabled(ticked > 0);
}

// Copies the changes whose rows are ticked. With rows 0 and 2 ticked out of three, the result is
// changes_[0] and then changes_[2].
std::vector<ReplaceChange> frmReplace::chosenChanges() const {
    std::vector<ReplaceChange> chosen;
    // The second bound keeps the index inside changes_ whatever the widget holds.
    for (int i = 0; i < lstChanges->topLevelItemCount() && i < static_cast<int>(changes_.size()); ++i)
        if (lstChanges->topLevelItem(i)->checkState(0) == Qt::Checked) chosen.push_back(changes_[i]);
    return chosen;
}

}  // namespace mv::ui
