#pragma once
// The options dialog's Colour and font page: six colour swatches and the
// tree's font, each kept in the page until save().
#include <array>
#include <cstdint>

#include "ui/options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QColor;
class QFont;
class QLabel;
class QPalette;
class QPushButton;

namespace mv::ui {

class ColorFontPage : public OptionsPage {
    Q_OBJECT
public:
    ColorFontPage(const PageContext& context, QWidget* parent);
    void load(const settings::Settings& s) override;
    void save(settings::Settings& s) const override;
    void resetDefaults(settings::Settings& s) const override;
    void pickColor(int index);
    void cmdChangeFont_Click();
    std::int32_t color(int index) const { return colors_[static_cast<std::size_t>(index)]; }

    std::array<QLabel*, 6> lblColorChange{};
    QCheckBox* chkApllyFontToCmdProperty = nullptr;
    QPushButton* cmdChangeFont = nullptr;
    QLabel* lblFontSample = nullptr;
    // The font's script (a Windows character set): also the code page language files are read in.
    QComboBox* cboFontScript = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showColors();
    void showFont();
    void showFontScript();
    std::array<std::int32_t, 6> colors_{};
    settings::TextSetting fontName_;
    std::int16_t fontScript_ = 1, fontSize_ = 10, fontStyle_ = 0;
};

// Stored colour values <-> colours of this desktop (system colours through the palette).
QColor storedToColor(std::int32_t stored, const QPalette& palette);
std::int32_t colorToStored(const QColor& color);
// A picked font as the settings hold it: size rounded half to even, bold only at weight 700.
void fontToSettings(const QFont& font, settings::TextSetting& name, std::int16_t& size, std::int16_t& style);

}  // namespace mv::ui
