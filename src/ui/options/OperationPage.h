#pragma once
// The options dialog's Operation page: what adding a command does by itself,
// network paths, and the export reminder (Start Menu mode only).
#include "ui/options/OptionsPage.h"

class QCheckBox;
class QGroupBox;

namespace mv::ui {

class OperationPage : public OptionsPage {
    Q_OBJECT
public:
    OperationPage(const PageContext& context, QWidget* parent);
    void load(const settings::Settings& s) override;
    void save(settings::Settings& s) const override;
    void resetDefaults(settings::Settings& s) const override;

    QCheckBox* chkAutoChangeTitle = nullptr;
    QCheckBox* chkRemoveExtension = nullptr;
    QCheckBox* chkAutoCreateCommand = nullptr;
    QCheckBox* chkSearchForNetworkPaths = nullptr;
    QGroupBox* Frame5 = nullptr;
    QCheckBox* chkAlwaysExport = nullptr;
    QCheckBox* chkAlwaysRemindMe = nullptr;
};

}  // namespace mv::ui
