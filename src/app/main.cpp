// Starts the editor: the real platform, the real dialogs, the main window.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include "core/LargeAllocator.h"
#include "host/CodePages.h"
#include "host/Platform.h"
#include "ui/main/MainWindow.h"
#include "ui/support/Prompt.h"

namespace {

// The bundled examples: beside the program, in an installed share folder, or
// in the source tree the program was built from.
QString findExamples(const QString& programFolder) {
    const QStringList candidates = {
        QDir(programFolder).filePath(QStringLiteral("examples")),
        QDir(programFolder).filePath(QStringLiteral("../share/menuvane/examples")),
#ifdef MENUVANE_SOURCE_EXAMPLES
        QStringLiteral(MENUVANE_SOURCE_EXAMPLES),
#endif
    };
    for (const QString& folder : candidates)
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("wincmd.ini"))))
            return QDir::cleanPath(folder);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // A large menu is thousands of small objects made at start: cheaper in huge pages.
    mv::preferHugePagesForTheHeap();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("menuvane"));

    // 8-bit files are read in the system's code page until the settings name another.
    mv::host::useCodePage(0);
    std::unique_ptr<mv::host::Platform> platform = mv::host::makeSystemPlatform();
    mv::ui::QtPrompt prompt;

    mv::ui::MainWindowOptions options;
    options.platform = platform.get();
    options.prompt = &prompt;
    options.programFolder = QString::fromStdString(platform->programFolder());
    options.arguments = QApplication::arguments().mid(1);
    options.donationAtStart = qEnvironmentVariableIsEmpty("MENUVANE_NO_DONATION");
    options.userDataFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                                 .filePath(QStringLiteral("menuvane"));
    options.examplesFolder = findExamples(options.programFolder);

    mv::ui::frmMain window(options);
    QObject::connect(
        &window, &mv::ui::frmMain::programEndRequested, &app, [] { QApplication::exit(0); },
        Qt::QueuedConnection);
    window.show();
    // MENUVANE_SCREENSHOT=file.png: the window as it first appears is saved and
    // the program ends (scripts/screenshot.sh makes the README's picture so).
    const QString screenshot = qEnvironmentVariable("MENUVANE_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, &window, [&window, screenshot] {
            const bool saved = window.grab().save(screenshot);
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
