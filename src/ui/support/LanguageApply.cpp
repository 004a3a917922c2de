#include "ui/support/LanguageApply.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabBar>
#include <QToolBar>
#include <QWidget>

#include "host/Platform.h"
#include "settings/Language.h"
#include "settings/Settings.h"
#include "ui/support/Prompt.h"

namespace mv::ui {

namespace {

std::optional<QString> lookup(const ElementTextLookup& text, const QString& numberText) {
    if (numberText.isEmpty()) return std::nullopt;
    const QByteArray utf8 = numberText.toUtf8();
    const auto found = text(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (!found) return std::nullopt;
    return QString::fromStdString(*found);
}

// Windows, labels, menu captions, tool tips and tabs hold nothing but the
// number; a caption such as a recent file's path must never be taken for one.
bool isWholeNumber(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!c.isDigit()) return false;
    return true;
}

std::optional<QString> lookupWhole(const ElementTextLookup& text, const QString& numberText) {
    return isWholeNumber(numberText) ? lookup(text, numberText) : std::nullopt;
}

// For a window title or a tip, which have no access key: "&&" is an "&".
QString withoutAccessKey(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

QString tagOf(const QObject& element) {
    return element.property(TagProperty).toString();
}

// Controls with a caption that carry their number in the tag.
void applyTag(QWidget& widget, const ElementTextLookup& text) {
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        if (const auto caption = lookupWhole(text, tagOf(widget))) label->setText(*caption);
        return;
    }
    // Other controls: the tag's leading number counts.
    const auto caption = lookup(text, tagOf(widget));
    if (!caption) return;
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        button->setText(*caption);
    else if (auto* group = qobject_cast<QGroupBox*>(&widget))
        group->setTitle(*caption);
}

void applyTabs(QTabBar& tabs, const ElementTextLookup& text) {
    for (int i = 0; i < tabs.count(); ++i)
        if (const auto caption = lookupWhole(text, tabs.tabData(i).toString())) tabs.setTabText(i, *caption);
}

// A menu entry holds its number in its caption until it is first translated;
// the number is then kept beside the text it gave, so that a later language
// translates the entry again while it still shows that text (a caption the
// program has since replaced, such as a recent file, stays).
constexpr char NumberProperty[] = "textNumber";
constexpr char GivenTextProperty[] = "textGiven";
constexpr char TipNumberProperty[] = "tipNumber";
constexpr char GivenTipProperty[] = "tipGiven";
constexpr char SuffixProperty[] = "textSuffix";

QString numberTextOf(const QObject& element, const QString& shown, const char* numberProperty,
                     const char* givenProperty) {
    const QString kept = element.property(numberProperty).toString();
    if (!kept.isEmpty() && shown == element.property(givenProperty).toString()) return kept;
    return shown;
}

QString withoutSuffix(const QAction& action) {
    QString shown = action.text();
    const QString suffix = action.property(SuffixProperty).toString();
    if (!suffix.isEmpty() && shown.endsWith(suffix)) shown.chop(suffix.size());
    return shown;
}

void applyMenuEntry(QAction& action, const ElementTextLookup& text) {
    if (action.isSeparator()) return;
    const QString number = numberTextOf(action, withoutSuffix(action), NumberProperty, GivenTextProperty);
    if (const auto caption = lookupWhole(text, number)) {
        action.setText(*caption + action.property(SuffixProperty).toString());
        action.setProperty(NumberProperty, number);
        action.setProperty(GivenTextProperty, *caption);
    }
}

void applyToolTip(QAction& button, const ElementTextLookup& text) {
    const QString number = numberTextOf(button, button.toolTip(), TipNumberProperty, GivenTipProperty);
    if (const auto tip = lookupWhole(text, number)) {
        // A tip is not a menu entry: its access-key "&" would show as such.
        button.setToolTip(withoutAccessKey(*tip));
        button.setProperty(TipNumberProperty, number);
        button.setProperty(GivenTipProperty, button.toolTip());
    }
}

bool holdsUserWords(const QMenu& menu) {
    return menu.property(NoTextsProperty).toBool();
}

void collectMenuActions(const QList<QAction*>& actions, QList<QAction*>& out, QSet<QAction*>& seen) {
    for (QAction* action : actions) {
        if (seen.contains(action)) continue;
        seen.insert(action);
        out.append(action);
        if (QMenu* sub = action->menu(); sub && !holdsUserWords(*sub))
            collectMenuActions(sub->actions(), out, seen);
    }
}

}  // namespace

void setTag(QObject& element, int number) {
    element.setProperty(TagProperty, QString::number(number));
}

void setTextSuffix(QAction& entry, const QString& suffix) {
    const QString caption = withoutSuffix(entry);
    entry.setProperty(SuffixProperty, suffix);
    entry.setText(caption + suffix);
}

void ApplyTexts(QWidget& form, const ElementTextLookup& text) {
    // A window is often named by the menu entry that opens it.
    if (const auto caption = lookupWhole(text, tagOf(form))) form.setWindowTitle(withoutAccessKey(*caption));

    const QList<QWidget*> widgets = form.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        applyTag(*widget, text);
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) applyTabs(*tabs, text);
        if (auto* toolbar = qobject_cast<QToolBar*>(widget)) {
            for (QAction* button : toolbar->actions())
                if (!button->isSeparator()) applyToolTip(*button, text);
        }
    }

    // Menu entries: those of the menu bar and of every menu and popup of
    // the window, each once, submenus included.
    QList<QAction*> entries;
    QSet<QAction*> seen;
    for (QMenuBar* bar : form.findChildren<QMenuBar*>()) collectMenuActions(bar->actions(), entries, seen);
    for (QMenu* menu : form.findChildren<QMenu*>()) {
        collectMenuActions({menu->menuAction()}, entries, seen);
        if (!holdsUserWords(*menu)) collectMenuActions(menu->actions(), entries, seen);
    }
    for (QAction* action : entries) applyMenuEntry(*action, text);
}

void ApplyTexts(QWidget& form, const settings::LanguageTexts& texts) {
    ApplyTexts(form, [&texts](std::string_view numberText) { return texts.elementText(numberText); });
}

void ApplyLanguageHook(QWidget& form, const LanguageHook& hook) {
    if (hook)
        hook(form);
    else
        ApplyTexts(form, settings::LanguageTexts());
}

settings::LanguageTexts ApplyLanguage(QWidget& form, const settings::Settings& settings,
                                      const host::Platform& platform, Prompt& prompt,
                                      settings::MessageTable& messages) {
    settings::LanguageChoice choice = settings::ChooseLanguage(settings, platform);
    if (choice.languageFileMissing) {
        // Fixed text: the message table is what is about to be filled.
        MessageRequest request;
        request.text = (QString::fromUtf8(settings::LanguageFileMissingText.data(),
                                          static_cast<qsizetype>(settings::LanguageFileMissingText.size())))
                           .toStdString();
        request.icon = MessageIcon::Error;
        prompt.message(&form, request);
    }
    messages = choice.texts.messages();
    ApplyTexts(form, choice.texts);
    return std::move(choice.texts);
}

}  // namespace mv::ui
