/*
 * Looks up page texts, builds controls tagged with their text number, and turns check boxes into
 * stored flags for the pages derived from it.
 */
#include "ui/options/OptionsPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "settings/BuiltinTexts.h"
#include "ui/support/LanguageApply.h"

namespace mv::ui {

// The dialog's message function wins; without it the built-in text is used, or an empty string if
// there is none.
QString OptionsPage::text(TextId id) const {
    if (ctx_.message) return ctx_.message(textNumber(id));
    return QString::fromStdString(settings::GetBuiltinText(id).value_or(std::string()));
}

QCheckBox* OptionsPage::checkBox(QWidget* parent, const char* name, int number) {
    auto* box = new QCheckBox(QString::number(number), parent);
    box->setObjectName(QString::fromLatin1(name));
    setTag(*box, number);
    return box;
}

QGroupBox* OptionsPage::frame(QWidget* parent, const char* name, int number) {
    auto* box = new QGroupBox(QString::number(number), parent);
    box->setObjectName(QString::fromLatin1(name));
    setTag(*box, number);
    return box;
}

QLabel* OptionsPage::label(QWidget* parent, const char* name, int number) {
    auto* l = new QLabel(QString::number(number), parent);
    l->setObjectName(QString::fromLatin1(name));
    setTag(*l, number);
    return l;
}

std::int16_t OptionsPage::flag(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

// With 2 loaded and the box still checked this returns 2; once the box is cleared it returns 0.
std::int16_t OptionsPage::keptFlag(const QCheckBox* box, std::int16_t loaded) {
    if ((loaded == 0 || loaded == 1) || box->isChecked() != (loaded != 0)) return flag(box);
    return loaded;
}

}  // namespace mv::ui
