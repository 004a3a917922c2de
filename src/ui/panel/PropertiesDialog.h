#pragma once
// The properties of a command's target where there is no shell dialog for
// them: where it lies (on this machine and for the file manager), what it
// is, its size and date, and a way to its folder.
#include <QDialog>

#include "ui/support/LanguageApply.h"

namespace mv::ui {

class frmProperties : public QDialog {
    Q_OBJECT
public:
    // hostPath: the target on this machine; windowsPath: as the menu names it.
    frmProperties(const QString& hostPath, const QString& windowsPath, LanguageHook applyLanguage,
                  QWidget* parent = nullptr);

private:
    QString hostPath_;
};

}  // namespace mv::ui
