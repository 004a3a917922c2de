/*
 * Edits an ordered list of parameter lines through one text field. The list widget itself holds
 * the data: select() copies a line into the field, and Text1_Change writes each keystroke back, so
 * lines() can read the result at any time. intCurrentIndex names the line being edited and must
 * match the list's current row. Code that inserts, takes or clears rows sets selecting_ meanwhile,
 * then calls select() to bring index, field and buttons back into step.
 */
#include "ui/panel/EditParamList.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/ParametersList.h"
#include "ui/support/ItemIcons.h"

namespace mv::ui {

namespace {
QPushButton* numberedButton(QWidget* parent, const char* name, int number) {
    auto* button = new QPushButton(QString::number(number), parent);
    button->setObjectName(QLatin1String(name));
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter in the text
    // field would then click one of them.
    button->setAutoDefault(false);
    setTag(*button, number);
    return button;
}
}  // namespace

frmEditParamList::frmEditParamList(const QStringList& lines, LanguageHook applyLanguage, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmEditParamList"));
    setTag(*this, 1280);
    setModal(true);
    setWindowIcon(appIcon());
    resize(576, 475);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setBackgroundRole(QPalette::Button);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    cmdAdd = numberedButton(Frame1, "cmdAdd", 1281);
    cmdDelete = numberedButton(Frame1, "cmdDelete", 132);
    cmdUp = numberedButton(Frame1, "cmdUp", 1282);
    cmdDown = numberedButton(Frame1, "cmdDown", 1283);
    cmdDefault = numberedButton(Frame1, "cmdDefault", 1284);
    cmdOK = numberedButton(Frame1, "cmdOK", 1008);
    cmdCancel = numberedButton(Frame1, "cmdCancel", 1009);

    auto* buttons = new QVBoxLayout(Frame1);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {cmdAdd, cmdDelete, cmdUp, cmdDown, cmdDefault}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* left = new QVBoxLayout;
    left->addWidget(Text1);
    left->addWidget(List1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addWidget(Frame1);

    ApplyLanguageHook(*this, applyLanguage);

    // Reacts to row changes made by the user in the list; row -1, meaning no current row, is
    // ignored.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !selecting_) select(row);
    });
    // textEdited fires for typing but not for setText, so select() can fill the field without
    // writing back to the line.
    connect(Text1, &QLineEdit::textEdited, this, &frmEditParamList::Text1_Change);
    connect(cmdAdd, &QPushButton::clicked, this, &frmEditParamList::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEditParamList::cmdDelete_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmEditParamList::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmEditParamList::cmdDown_Click);
    connect(cmdDefault, &QPushButton::clicked, this, &frmEditParamList::cmdDefault_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    List1->addItems(lines);
    if (List1->count() > 0)
        select(0);
    else
        setTextEnabled(false);
    cmdDelete->setEnabled(List1->count() > 0);
    updateUpDown();
}

QStringList frmEditParamList::lines() const {
    QStringList out;
    for (int i = 0; i < List1->count(); ++i) out << List1->item(i)->text();
    return out;
}

void frmEditParamList::setEntryFont(const QFont& font) {
    Text1->setFont(font);
    List1->setFont(font);
}

void frmEditParamList::setTextEnabled(bool on) {
    Text1->setEnabled(on);
    // An empty list has no line to edit, so the field must not keep the text of a deleted one.
    if (!on) Text1->clear();
}

void frmEditParamList::updateUpDown() {
    const bool two = List1->count() >= 2;
    cmdUp->setEnabled(two && intCurrentIndex > 0);
    // With three entries and index 2, 2 + 1 < 3 fails, so Down is off while Up stays on.
    cmdDown->setEnabled(two && intCurrentIndex + 1 < List1->count());
}

void frmEditParamList::select(int index) {
    if (index < 0 || index >= List1->count()) return;
    intCurrentIndex = index;
    // The flag stops the currentRowChanged signal raised by setCurrentRow from entering select() a
    // second time.
    if (!selecting_) {
        selecting_ = true;
        List1->setCurrentRow(index);
        selecting_ = false;
    }
    updateUpDown();
    strCurrentEntry = List1->item(index)->text();
    // The field shows the text form of the line, while strCurrentEntry and the list keep the list
    // form. Focus then goes to the field, even after a click in the list, so typing can go on.
    Text1->setText(QString::fromStdString(settings::TextFromListLine(strCurrentEntry.toStdString())));
    Text1->setCursorPosition(Text1->text().size());
    Text1->setFocus();
}

void frmEditParamList::Text1_Change(const QString& text) {
    QListWidgetItem* line = List1->item(intCurrentIndex);
    // There is no item at the index when the list is empty.
    if (!line) return;
    // One line of the settings file: no line breaks.
    QString clean = text;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (clean != text) Text1->setText(clean);
    strCurrentEntry = QString::fromStdString(settings::ListLineFromText(clean.toStdString()));
    line->setText(strCurrentEntry);
}

bool frmEditParamList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up) {
            if (intCurrentIndex > 0) select(intCurrentIndex - 1);
            // The key is consumed at either end of the list too, where the selection just stays
            // put.
            return true;
        }
        if (key == Qt::Key_Down) {
            if (intCurrentIndex + 1 < List1->count()) select(intCurrentIndex + 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditParamList::cmdAdd_Click() {
    cmdDelete->setEnabled(true);
    // Must come before select(), because a disabled field cannot take the focus.
    setTextEnabled(true);
    // The new entry goes in front of the current one: with index 1 of three, it becomes row 1 and
    // the old entry moves to row 2.
    const int at = List1->count() == 0 ? 0 : intCurrentIndex;
    selecting_ = true;
    List1->insertItem(at, QStringLiteral("%P"));
    selecting_ = false;
    select(at);
    // Called by hand because select() filled the field with setText, which emits no textEdited.
    // Selecting the whole text afterwards lets the first key typed replace the "%P".
    Text1_Change(Text1->text());
    Text1->selectAll();
}

void frmEditParamList::cmdDelete_Click() {
    if (intCurrentIndex < 0 || intCurrentIndex >= List1->count()) return;
    selecting_ = true;
    // takeItem gives up the list's ownership, so the item has to be deleted here.
    delete List1->takeItem(intCurrentIndex);
    selecting_ = false;
    const int left = List1->count();
    setTextEnabled(left > 0);
    cmdDelete->setEnabled(left > 0);
    // The entry that followed moves into the freed row and is selected. Deleting row 2 of three
    // leaves two, so 2 < 2 fails and row 1 is selected; deleting the sole entry leaves no current
    // row.
    if (intCurrentIndex < left)
        select(intCurrentIndex);
    else if (intCurrentIndex > 0)
        select(intCurrentIndex - 1);
    else
        List1->setCurrentRow(-1);
    // Needed for the emptied list, where select() was not called to update the buttons.
    updateUpDown();
}

void frmEditParamList::cmdUp_Click() {
    if (intCurrentIndex <= 0) return;
    // Taking the current row changes the list's current row. Without the flag, select() would
    // alter intCurrentIndex before insertItem reads it.
    selecting_ = true;
    QListWidgetItem* line = List1->takeItem(intCurrentIndex);
    List1->insertItem(intCurrentIndex - 1, line);
    selecting_ = false;
    select(intCurrentIndex - 1);
}

void frmEditParamList::cmdDown_Click() {
    if (intCurrentIndex + 1 >= List1->count()) return;
    selecting_ = true;
    QListWidgetItem* line = List1->takeItem(intCurrentIndex);
    // The index counts in the shortened list: from A, B, C with A current, taking A leaves B, C,
    // and inserting at 1 gives B, A, C.
    List1->insertItem(intCurrentIndex + 1, line);
    selecting_ = false;
    select(intCurrentIndex + 1);
}

// Replaces all entries with the default list without asking; Cancel still discards the change.
void frmEditParamList::cmdDefault_Click() {
    setTextEnabled(true);
    cmdDelete->setEnabled(true);
    selecting_ = true;
    List1->clear();
    for (std::string_view stored : settings::DefaultParametersList())
        List1->addItem(QString::fromStdString(settings::DefaultListLine(stored)));
    selecting_ = false;
    select(0);
}

}  // namespace mv::ui
