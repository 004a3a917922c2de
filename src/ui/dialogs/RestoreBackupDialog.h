#pragma once
// File > Restore Backup...: the copies kept of the file being edited, to take
// one's menu back into the editor.
#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTreeWidget;

namespace mv::ui {

struct BackupRow {
    QString time;  // "YYYY-MM-DD HH:MM:SS"
    qint64 size = 0;
    int items = -1;  // -1: the copy could not be read
    QString path;    // host path of the copy
};

struct RestoreBackupTexts {
    QString title, date, size, items, ok, cancel;
};

class frmRestoreBackup : public QDialog {
    Q_OBJECT
public:
    frmRestoreBackup(const QList<BackupRow>& rows, const RestoreBackupTexts& texts,
                     QWidget* parent = nullptr);

    // Host path of the chosen copy; empty when none is chosen.
    QString chosenPath() const;

    QTreeWidget* lstBackups = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace mv::ui
