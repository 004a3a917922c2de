#pragma once
// The options dialog's Icons page: built-in or custom kind images, their
// size, and a preview of the eight images as they would show.
#include <QHash>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <string>

#include "ui/options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace mv::ui {

class IconsPage : public OptionsPage {
    Q_OBJECT
public:
    IconsPage(const PageContext& context, QWidget* parent);
    void load(const settings::Settings& s) override;
    void save(settings::Settings& s) const override;
    void resetDefaults(settings::Settings& s) const override;
    int chosenSize() const;
    // The preview's image of a kind key, as shown now.
    QPixmap previewImage(const QString& key) const { return ImageList1.value(key); }
    // Picks a custom icon for the selected preview node.
    void cmdChangeTvwIcon_Click();

    QGroupBox* Frame6 = nullptr;
    QCheckBox* chkUseDefaultIcons = nullptr;
    QComboBox* cboIconsSize = nullptr;
    QPushButton* cmdChangeTvwIcon = nullptr;
    QTreeWidget* TreeView1 = nullptr;

signals:
    // A custom icon was picked: the main window's icons must be rebuilt.
    void customIconPicked();

private:
    void refillPreview();
    std::array<std::string, 8> icons_{};  // Icon1 .. Icon8 as stored
    int searchForNetworkPaths_ = 0;
    std::int16_t useDefault_ = 1;
    QHash<QString, QPixmap> ImageList1;
};

}  // namespace mv::ui
