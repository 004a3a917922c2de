#pragma once
// The options dialog's Language page: the built-in texts or a language file,
// picked from those shipped with the program or browsed for.
#include <QStringList>

#include "ui/options/OptionsPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace mv::ui {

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
    QComboBox* cboCodePage = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enableFileChoice(bool enable);
};

}  // namespace mv::ui
