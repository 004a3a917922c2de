/*
 * Switches Qt's own texts and the default locale to a given language, keeping the one installed
 * translator in static state so that the next switch can remove it.
 */
#include "ui/support/ToolkitLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace mv::ui {

namespace {
struct InUse {
    QString localeName;
    QTranslator* translator = nullptr;
};

InUse& inUse() {
    static InUse state;
    return state;
}
}  // namespace

bool UseToolkitLanguage(const QString& localeName) {
    // Taken before the program first sets its own.
    static const QLocale system = QLocale::system();
    InUse& state = inUse();
    // Only a loaded translation counts as done; a locale whose file was not found is tried again
    // on each call.
    if (state.translator && state.localeName == localeName) return true;
    if (state.translator) {
        QCoreApplication::removeTranslator(state.translator);
        delete state.translator;
        state.translator = nullptr;
    }
    state.localeName = localeName;
    if (localeName.isEmpty()) {
        // English texts: the user's own English, or plain English.
        QLocale::setDefault(system.language() == QLocale::English ? system : QLocale(QLocale::English));
        return false;
    }
    const QLocale locale(localeName);
    // Set before loading, so dates and numbers follow the language even when no translation is
    // found.
    QLocale::setDefault(locale);
    // The application object owns the translator, so it must exist before this call.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    state.translator = translator;
    return true;
}

}  // namespace mv::ui
