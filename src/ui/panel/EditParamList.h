#pragma once
// The editor of the parameter list: a text field and the list in step, the
// entries added, deleted, moved and reset here; nothing is stored until OK.
#include <QDialog>
#include <QStringList>

#include "ui/support/LanguageApply.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QFrame;

namespace mv::ui {

class frmEditParamList : public QDialog {
    Q_OBJECT
public:
    // `lines`: the entries in list form (placeholder, TAB, description).
    frmEditParamList(const QStringList& lines, LanguageHook applyLanguage, QWidget* parent = nullptr);

    // The entries as the list holds them now.
    QStringList lines() const;
    // The face of the text field and the list (the tree's font setting).
    void setEntryFont(const QFont& font);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void select(int index);
    void updateUpDown();
    void setTextEnabled(bool on);
    void Text1_Change(const QString& text);
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdDefault_Click();

    QLineEdit* Text1 = nullptr;
    QListWidget* List1 = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    int intCurrentIndex = 0;
    QString strCurrentEntry;
    bool selecting_ = false;
};

}  // namespace mv::ui
