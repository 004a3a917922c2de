#pragma once
// The options dialog's Layout page: the tree's look and the captions of the
// root and of separators.
#include <cstdint>

#include "ui/options/OptionsPage.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace mv::ui {

class LayoutPage : public OptionsPage {
    Q_OBJECT
public:
    LayoutPage(const PageContext& context, QWidget* parent);
    void load(const settings::Settings& s) override;
    void save(settings::Settings& s) const override;
    void resetDefaults(settings::Settings& s) const override;

    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkShowTreeicons = nullptr;
    QCheckBox* chkShowTreeLines = nullptr;
    QCheckBox* chkShowFileIcon = nullptr;
    QCheckBox* chkFixedBorders = nullptr;
    QCheckBox* chkFlatUserInterface = nullptr;
    QLineEdit* txtRootCaption = nullptr;
    QLineEdit* txtSeparatorCaption = nullptr;

private:
    // Flags other than 0 and 1 are kept as they are unless the box is touched.
    std::int16_t showIcons_ = 1, showLines_ = 1, fixedBorders_ = 1, flat_ = 0;
};

}  // namespace mv::ui
