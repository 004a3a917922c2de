#pragma once
// The five pages of the options dialog. Each page shows a part of the
// settings: load() fills its controls from a settings record, save() writes
// them back into one, resetDefaults() puts the page's reset values into a
// record. Pickers keep their choice in the page until save(), so a dialog
// that is cancelled leaves every setting as it was.
#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

#include "settings/Settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mv::ui {

class Prompt;

// What the pages need from the dialog around them.
struct PageContext {
    Prompt* prompt = nullptr;
    int programMode = 1;
    QString programFolder;                                 // host path; the shipped language files lie here
    std::function<QString(int)> message;                   // message table / texts by number
    std::function<QString(const QString&)> toWindowsPath;  // host -> path as stored
    std::function<QString(const QString&)> toHostPath;     // stored -> host
};

class OptionsPage : public QWidget {
    Q_OBJECT
public:
    OptionsPage(const PageContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {}
    virtual void load(const settings::Settings& s) = 0;
    virtual void save(settings::Settings& s) const = 0;
    // "Page Default": the page's group of reset values.
    virtual void resetDefaults(settings::Settings& s) const = 0;

signals:
    void changed();

protected:
    PageContext ctx_;
    bool loading_ = false;
    void touch() {
        if (!loading_) emit changed();
    }
};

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
    std::int16_t useDefault_ = 1;
    QHash<QString, QPixmap> ImageList1;
};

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showColors();
    void showFont();
    std::array<std::int32_t, 6> colors_{};
    settings::TextSetting fontName_;
    std::int16_t fontScript_ = 1, fontSize_ = 10, fontStyle_ = 0;
};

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

class LanguagePage : public OptionsPage {
    Q_OBJECT
public:
    LanguagePage(const PageContext& context, QWidget* parent);
    void load(const settings::Settings& s) override;
    void save(settings::Settings& s) const override;
    void resetDefaults(settings::Settings& s) const override;
    void cmdBrowseForLangFile_Click();
    // The ".lng" files shipped beside the program (host paths).
    QStringList shippedLanguageFiles() const;

    QRadioButton* optUseDefaultLanguage = nullptr;
    QRadioButton* optUseOtheLanguage = nullptr;
    QLineEdit* txtLanguageFilePath = nullptr;
    QPushButton* cmdBrowseForLangFile = nullptr;
    QListWidget* lstLanguageFiles = nullptr;
    QLabel* Label9 = nullptr;

private:
    void enableFileChoice(bool enable);
};

// Stored colour values <-> colours of this desktop (system colours through the palette).
QColor storedToColor(std::int32_t stored, const QPalette& palette);
std::int32_t colorToStored(const QColor& color);
// A picked font as the settings hold it: size rounded half to even, bold only at weight 700.
void fontToSettings(const QFont& font, settings::TextSetting& name, std::int16_t& size, std::int16_t& style);

}  // namespace mv::ui
