// The property panel below the tree: its rows and what they show of the
// selected item.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "core/Markers.h"
#include "ui/main/MainWindow.h"
#include "ui/support/ItemIcons.h"

namespace mv::ui {

void frmMain::buildPropertyPanel() {
    Frame1 = new QFrame(centralWidget());
    Frame1->setObjectName("Frame1");
    Frame1->setFrameShape(QFrame::NoFrame);

    // The path label has no number of its own: it copies the hidden label of the mode.
    const char* labelNames[] = {"301", "302", "", "305"};
    for (std::size_t i = 0; i < Label2.size(); ++i) {
        Label2[i] = new QLabel(QString::fromLatin1(labelNames[i]), Frame1);
        Label2[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        if (*labelNames[i]) Label2[i]->setProperty("tag", QString::fromLatin1(labelNames[i]));
    }
    Label3 = new QLabel(QStringLiteral("304"), Frame1);
    Label3->setObjectName("Label3");
    Label3->setProperty("tag", QStringLiteral("304"));
    Label3->hide();
    Label4 = new QLabel(QStringLiteral("303"), Frame1);
    Label4->setObjectName("Label4");
    Label4->setProperty("tag", QStringLiteral("303"));
    Label4->hide();

    cboCommandList = new QComboBox(Frame1);
    cboCommandList->setObjectName("cboCommandList");
    cboCommandList->setEditable(true);
    cboCommandList->setInsertPolicy(QComboBox::NoInsert);
    cboCommandList->setMaxVisibleItems(20);
    txtParameters = new QLineEdit(Frame1);
    txtParameters->setObjectName("txtParameters");
    txtStartPath = new QLineEdit(Frame1);
    txtStartPath->setObjectName("txtStartPath");
    cboShortcutKeys = new QComboBox(Frame1);
    cboShortcutKeys->setObjectName("cboShortcutKeys");
    cboWindowState = new QComboBox(Frame1);
    cboWindowState->setObjectName("cboWindowState");

    Toolbar2 = new QToolBar(Frame1);
    Toolbar2->setObjectName("Toolbar2");
    Toolbar2->setIconSize(QSize(16, 16));
    Toolbar2->setStyleSheet(QStringLiteral("QToolBar { border: none; background: transparent; }"));
    Toolbar2->addAction(toolbarIcon(QStringLiteral("Browse Program")), QString())
        ->setObjectName("Toolbar2_1");
    Toolbar2->addAction(toolbarIcon(QStringLiteral("Browse Folder")), QString())->setObjectName("Toolbar2_2");
    Toolbar2->adjustSize();

    cmdParamList = new QPushButton(QStringLiteral("%"), Frame1);
    cmdParamList->setObjectName("cmdParamList");
    cmdBrowseForFolder = new QPushButton(Frame1);
    cmdBrowseForFolder->setObjectName("cmdBrowseForFolder");
    cmdBrowseForFolder->setIcon(toolbarIcon(QStringLiteral("Browse Folder")));

    for (QWidget* w : {static_cast<QWidget*>(cboCommandList), static_cast<QWidget*>(txtParameters),
                       static_cast<QWidget*>(txtStartPath), static_cast<QWidget*>(cboShortcutKeys),
                       static_cast<QWidget*>(cboWindowState), static_cast<QWidget*>(cmdParamList),
                       static_cast<QWidget*>(cmdBrowseForFolder), static_cast<QWidget*>(Toolbar2)})
        w->setEnabled(false);

    cboProgramMode = new QComboBox(this);
    cboProgramMode->setObjectName("cboProgramMode");
    cboProgramMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(cboProgramMode, &QComboBox::activated, this, &frmMain::cboProgramMode_Click);
}

void frmMain::showSelectedProperties() {
    // Filling and editing the panel's fields belongs to the property panel; this
    // shows the selected command's fields read-only.
    const MenuNode* node = doc_->SelectedNode;
    const ItemRow* row = node ? doc_->items().find(node->key) : nullptr;
    const bool command = node && node->isCommand() && row;
    auto field = [&](const std::string& v) {
        return v == AbsentMarker ? QString() : QString::fromStdString(v);
    };
    const bool dirty = doc_->changed();
    cboCommandList->setCurrentIndex(-1);  // the text is the item's own, not a catalogue entry
    cboCommandList->setEditText(command ? field(row->cmd) : QString());
    txtParameters->setText(command ? field(row->param) : QString());
    txtStartPath->setText(command ? field(row->path) : QString());
    for (QLineEdit* box : {txtParameters, txtStartPath}) {
        box->setEnabled(command);
        box->setReadOnly(true);
    }
    cboCommandList->setEnabled(command);
    if (cboCommandList->lineEdit()) cboCommandList->lineEdit()->setReadOnly(true);
    if (!command) {
        cboShortcutKeys->setCurrentIndex(0);
        cboWindowState->setCurrentIndex(0);
    }
    mnuEditProperties->setEnabled(command);
    if (dirty != doc_->changed()) doc_->setChanged(dirty);
    changedStateChanged(doc_->changed());
}

}  // namespace mv::ui
