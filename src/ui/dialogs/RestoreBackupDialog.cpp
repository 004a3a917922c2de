/*
 * Lists backup copies as rows of time, size and item count, and gives back the path of the current
 * row. The path travels as hidden data on the row, so the choice does not depend on the displayed
 * text or on the caller's list staying alive.
 */
#include "ui/dialogs/RestoreBackupDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mv::ui {

frmRestoreBackup::frmRestoreBackup(const QList<BackupRow>& rows, const RestoreBackupTexts& texts,
                                   QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmRestoreBackup");
    setWindowTitle(texts.title);
    lstBackups = new QTreeWidget(this);
    lstBackups->setObjectName("lstBackups");
    lstBackups->setRootIsDecorated(false);
    lstBackups->setHeaderLabels({texts.date, texts.size, texts.items});
    const QLocale locale;
    // Rows appear in the order given; no sorting is done here.
    for (const BackupRow& row : rows) {
        auto* item = new QTreeWidgetItem(lstBackups);
        item->setText(0, row.time);
        // The unit and decimal sign follow the default locale: 1536 bytes show as "1.50 KiB" in an
        // English one.
        item->setText(1, locale.formattedDataSize(row.size));
        // A negative count marks an unreadable copy and shows as "?", while 0 is a real count of
        // an empty menu.
        item->setText(2, row.items < 0 ? QStringLiteral("?") : QString::number(row.items));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, Qt::UserRole, row.path);
        item->setToolTip(0, row.path);
    }
    lstBackups->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The first copy is preselected, so OK works without a click.
    if (lstBackups->topLevelItemCount() > 0) lstBackups->setCurrentItem(lstBackups->topLevelItem(0));

    cmdOK = new QPushButton(texts.ok, this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(texts.cancel, this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click makes its row current before accepting, so chosenPath returns that row.
    connect(lstBackups, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstBackups);
    layout->addLayout(buttons);
    resize(480, 300);
}

// Reads the current row even after Cancel, so the dialog's result has to be checked first.
QString frmRestoreBackup::chosenPath() const {
    const QTreeWidgetItem* item = lstBackups->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

}  // namespace mv::ui
