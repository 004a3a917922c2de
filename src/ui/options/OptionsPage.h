#pragma once
// What the five pages of the options dialog share. Each page shows a part of
// the settings: load() fills its controls from a settings record, save()
// writes them back into one, resetDefaults() puts the page's reset values into
// a record. Pickers keep their choice in the page until save(), so a dialog
// that is cancelled leaves every setting as it was.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "core/TextId.h"
#include "settings/Settings.h"

class QCheckBox;
class QGroupBox;
class QLabel;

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
    // A text of the language; the built-in one when the dialog has no language.
    QString text(TextId id) const;

    // Controls named and tagged with their text number; the language puts the text on.
    static QCheckBox* checkBox(QWidget* parent, const char* name, int number);
    static QGroupBox* frame(QWidget* parent, const char* name, int number);
    static QLabel* label(QWidget* parent, const char* name, int number);
    static std::int16_t flag(const QCheckBox* box);
    // A flag holding another value than 0 or 1 stays as it was while its box is untouched.
    static std::int16_t keptFlag(const QCheckBox* box, std::int16_t loaded);
};

}  // namespace mv::ui
