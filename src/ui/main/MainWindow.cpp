// The main window: start-up, activation and shutdown.
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "core/Backup.h"
#include "core/Markers.h"
#include "core/Profile.h"
#include "core/ReasonText.h"
#include "core/Text.h"
#include "host/CodePages.h"
#include "host/Platform.h"
#include "settings/ParametersList.h"
#include "settings/RecentFiles.h"
#include "settings/SettingNumbers.h"
#include "tc/Catalogue.h"
#include "ui/main/BrokenLinksDock.h"
#include "ui/main/WindowFileManager.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/support/ItemIcons.h"
#include "ui/support/ProgressPanel.h"
#include "ui/support/Prompt.h"
#include "ui/support/TreeAppearance.h"
#include "ui/support/TreeImages.h"
#include "ui/support/WindowFeedback.h"
#include "ui/tree/MenuPreview.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuTreeView.h"
#include "ui/tree/UndoableEditor.h"

namespace mv::ui {

namespace {

constexpr const char* ProgramVersion = "4.00";  // 4.0.0: major, ".", minor and revision together
constexpr const char* TitleSeparator = "  -    ";

// A command-line word that is a switch ("/s", "d", "/so", "/dir") rather than
// a file; a file of that name wins.
bool isModeSwitch(const QString& word) {
    static const QRegularExpression pattern(QStringLiteral("^(/[a-z]+|[a-z]{1,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(word).hasMatch() && !QFileInfo(word).isFile();
}

}  // namespace

frmMain::frmMain(const MainWindowOptions& options, QWidget* parent)
    : QMainWindow(parent), options_(options), platform_(*options.platform), prompt_(*options.prompt) {
    setObjectName("frmMain");
    setWindowIcon(appIcon());
    Messages_ = settings::BuiltinMessages();
    ilsTreeView_ = std::make_unique<TreeImageList>();
    fileManager_ = std::make_unique<WindowFileManager>(FileManagerEnvironment{
        .window = this,
        .prompt = &prompt_,
        .platform = &platform_,
        .settings = &Settings_,
        .userDataFolder = options_.userDataFolder,
        .examplesFolder = options_.examplesFolder,
        .text = [this](int number) { return message(number); },
        .feedback = [this]() -> Feedback& { return *feedback_; },
        .currentFile = [this] { return doc_->strCurrentFile; },
        .saveSettings = [this] { SaveSettings(); },
        .showCatalogue =
            [this](const std::vector<tc::CatalogueEntry>& entries) { Frame1->setCatalogue(entries); }});
    // Target lookups name a found program's icon among the tree's images.
    resolver_ = fileManager_->makeTargetLookup(
        [this](const std::string& hostPath) { return ilsTreeView_->GetFileIconKey(hostPath); });

    buildMenus();
    buildCentralWidgets();
    // Smaller, the tree and the mode list would no longer be of use.
    setMinimumSize(420, 300);
    feedback_ = std::make_unique<WindowFeedback>(
        *this, prompt_, [this](int number) { return message(number); }, *picProgressBar, *TreeView1);
    workspace_ = std::make_unique<MenuWorkspace>(*feedback_, platform_, *resolver_);
    doc_ = &workspace_->document();
    backups_ = std::make_unique<BackupStore>(
        options_.backupFolder.isEmpty() ? BackupStore::defaultFolder() : options_.backupFolder.toStdString());
    workspace_->setBackups(backups_.get());
    workspace_->setRecentFiles(&ctx_, [this](const Status& saved) {
        RefreshRecentMenus();
        reportSettingsFailure(saved);
    });
    // Targets are looked up once the menu is shown, a few at a time, not during the read.
    doc_->setLinkStatusOnDemand(true);
    model_ = new MenuTreeModel(*doc_, this);
    model_->setIconProvider([this](const QString& key) { return ilsTreeView_->icon(key); });
    model_->setPalette(TreeView1->palette());
    TreeView1->setMenuModel(model_);
    // Keyboard moves select as clicks do.
    connect(TreeView1, &MenuTreeView::currentNodeChanged, this, [this](MenuNode* node) {
        if (node && node != selectedNode() && !model_->resetting()) SelectItem(*node);
    });
    buildEditing();
    buildBrokenLinks();
    Form_Load();
}

frmMain::~frmMain() {
    SetReasonTexts({});
    // A caption still being typed ends while the document is there.
    if (QWidget* focus = QApplication::focusWidget(); focus && TreeView1->isAncestorOf(focus))
        focus->clearFocus();
    // The undo steps, the model and the panel refer to the document, which goes before them.
    Frame1->detach();
    UndoableEditor* editor = editor_;
    editor_ = nullptr;
    delete editor;
    model_->detachFromDocument();
    if (preview_) preview_->detachFromDocument();
    brokenLinks_->detachFromDocument();
    // Hiding the children as the window goes would tell the menu entry, gone by then.
    disconnect(brokenLinks_, nullptr, this, nullptr);
}

QString frmMain::message(int number) const {
    const int i = number - settings::FirstMessageNumber;
    if (i >= 0 && i < settings::MessageCount)
        return QString::fromStdString(Messages_[static_cast<std::size_t>(i)]);
    return languageText(number);
}

bool frmMain::singleModeWindow() const {
    return strCommandLine_.endsWith(QLatin1Char('o'));
}

QString frmMain::hostPath(const QString& windowsPath) const {
    return QString::fromStdString(platform_.toHostPath(windowsPath.toStdString()));
}

QString frmMain::windowsPath(const QString& hostPath) const {
    return QString::fromStdString(platform_.toWindowsPath(hostPath.toStdString()));
}

// ---------------------------------------------------------------------------
// Start-up

void frmMain::Form_Load() {
    strSettingsFile_ =
        options_.settingsFile.isEmpty()
            ? QString::fromStdString(settings::ChooseSettingsFile(options_.programFolder.toStdString()))
            : options_.settingsFile;
    ctx_.strSettingsFile = strSettingsFile_.toStdString();
    const QScreen* s = screen();
    const QSize screenSize = s ? s->size() : QSize(1280, 800);
    ctx_.screen = {screenSize.width() * twipsPerPixel(), screenSize.height() * twipsPerPixel()};

    int mode = settings::ReadProgramMode(ctx_.strSettingsFile) != 0 ? StartMenuMode : DirectoryMenuMode;

    // The command line: the mode switches, then optionally the file to open.
    QStringList switches;
    QStringList fileWords;
    for (const QString& word : options_.arguments) {
        if (fileWords.isEmpty() && isModeSwitch(word))
            switches << word;
        else
            fileWords << word;
    }
    strCommandLine_ = switches.join(QLatin1Char(' ')).toLower();
    if (!strCommandLine_.startsWith(QLatin1Char('/'))) strCommandLine_.prepend(QLatin1Char('/'));
    if (strCommandLine_.startsWith(QLatin1String("/s")))
        mode = StartMenuMode;
    else if (strCommandLine_.startsWith(QLatin1String("/d")))
        mode = DirectoryMenuMode;
    if (!fileWords.isEmpty()) {
        const QString given = fileWords.join(QLatin1Char(' '));
        const QFileInfo onHost(given);
        commandLineFile_ = onHost.exists() ? windowsPath(onHost.absoluteFilePath()) : given;
    }
    doc_->setProgramMode(mode);
    ctx_.setProgramMode(mode);

    buildToolbar();
    lastsep = Toolbar1->addSeparator();
    lastsep->setObjectName("lastsep");
    auto* spacer = new QWidget(Toolbar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Toolbar1->addWidget(spacer);
    cboProgramModeAction = Toolbar1->addWidget(cboProgramMode);
    updateActions();  // nothing read yet: the Save commands start disabled

    ApplyProgramMode();

    // The parameter popup: the stored list, a separator and the editor entry.
    Frame1->ReadParametersList();

    Frame1->loadLists();
    cboProgramMode->addItem(toolbarIcon(QStringLiteral("Start Menu")), message(TextId::StartMenu));
    cboProgramMode->addItem(toolbarIcon(QStringLiteral("Directory Menu")), message(TextId::DirectoryMenu));

    setTextSuffix(*mnuEditDelete, QStringLiteral("\tDel"));
    setTextSuffix(*mnuHelpDonate, QStringLiteral("..."));

    placeWindow();

    Settings_.ToolbarVisible = (Settings_.ToolbarVisible & 1) == 0 ? 1 : 0;
    mnuViewToolbar_Click();
}

void frmMain::placeWindow() {
    const double tpp = twipsPerPixel();
    if (Settings_.MainWindowMaxmized == 1) {
        // The normal size stays what it was, for when the user restores the window.
        resize(static_cast<int>(Settings_.MainWindowWidth / tpp),
               static_cast<int>(Settings_.MainWindowHeight / tpp));
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    move(static_cast<int>(Settings_.MainWindowLeft / tpp), static_cast<int>(Settings_.MainWindowTop / tpp));
    resize(std::max(200, static_cast<int>(Settings_.MainWindowWidth / tpp)),
           std::max(150, static_cast<int>(Settings_.MainWindowHeight / tpp)));
}

void frmMain::LoadSettings() {
    ctx_.setProgramMode(doc_->intProgramMode);
    settings::LoadSettings(Settings_, ctx_);
    applyCodePage();
    doc_->look = settings::MakeMenuLook(Settings_, doc_->intProgramMode);
    resolver_->setSearchForNetworkPaths(Settings_.SearchForNetworkPaths);
}

unsigned frmMain::applyCodePage() {
    const unsigned chosen = Settings_.CodePage > 0 ? static_cast<unsigned>(Settings_.CodePage) : 0;
    const unsigned inUse = host::useCodePage(chosen);
    showCodePage();
    return inUse;
}

// Shown while the open file holds 8-bit text outside ASCII, the text the code
// page decides; otherwise the window has no status bar for it.
void frmMain::showCodePage() {
    const unsigned inUse = workspace_ ? workspace_->codePageOfFile() : 0;
    if (inUse == 0) {
        if (lblCodePage) lblCodePage->hide();
        return;
    }
    if (!lblCodePage) {
        lblCodePage = new QLabel(this);
        lblCodePage->setObjectName("lblCodePage");
        statusBar()->addPermanentWidget(lblCodePage);
    }
    lblCodePage->setText(
        message(TextId::CodePageStatus).arg(QString::fromStdString(host::codePageTitle(inUse))));
    lblCodePage->setToolTip(message(TextId::CodePageStatusTip));
    lblCodePage->show();
    statusBar()->show();  // made after the window was shown, it would stay hidden
}

void frmMain::SaveSettings() {
    reportSettingsFailure(settings::SaveSettings(Settings_, ctx_));
}

void frmMain::PrepareTreeIcons() {
    ilsTreeView_->PrepareTreeIcons(Settings_, [this](const QString& stored) { return hostPath(stored); });
    TreeView1->setIconSize(QSize(ilsTreeView_->imageSize(), ilsTreeView_->imageSize()));
    model_->allNodesChanged();
}

void frmMain::setWindowTitleForFile() {
    QString title =
        strTitlePrefix_ + QLatin1String(ProgramVersion) + QLatin1String(TitleSeparator) + strCurrentFile();
    if (fileManager_->isExampleCopy(doc_->strCurrentFile))
        title += QStringLiteral("  [") + message(TextId::Example) + QLatin1Char(']');
    // A menu kept in another file is saved there: the title says which.
    if (!doc_->strMenuFile.empty() && !strCurrentFile().isEmpty())
        title += QStringLiteral("  (") + message(TextId::MenuIn) + QLatin1Char(' ') +
                 QString::fromStdString(doc_->strMenuFile) + QLatin1Char(')');
    setWindowTitle(title);
}

void frmMain::ApplyTreeAppearance() {
    applyTreeViewLook(*TreeView1, Settings_, twipsPerPixel());
    applyToolbarLook(*Toolbar1, Settings_);
    const int style = 2 * Settings_.MenuTreeShowIcons + Settings_.MenuTreeShowLines;
    if (style >= 0 && style <= 3) model_->setShowIcons(Settings_.MenuTreeShowIcons == 1);

    QPalette palette = TreeView1->palette();
    model_->setPalette(palette);
    // The view's own selection marks (the branch area) take the current-menu colours.
    palette.setColor(QPalette::Highlight, colorFromStored(Settings_.CurrentMenuBackcolor, palette));
    palette.setColor(QPalette::HighlightedText, colorFromStored(Settings_.CurrentMenuForecolor, palette));
    TreeView1->setPalette(palette);
    model_->setColours({Settings_.ForegroundColor, Settings_.BackgroundColor, Settings_.CurrentMenuForecolor,
                        Settings_.CurrentMenuBackcolor, Settings_.SeparatorLineForecolor,
                        Settings_.BrokenLinkForeColor});

    Frame1->setFieldFont(propertyFieldFont(Settings_));

    model_->allNodesChanged();
    model_->markHighlightedParent();
    Form_Resize();
}

// ---------------------------------------------------------------------------
// Activation

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!firstActivationDone_ && !activationPending_) {
        activationPending_ = true;
        QTimer::singleShot(0, this, [this] {
            activationPending_ = false;
            Form_Activate();
        });
    }
}

// Only the program's own windows count as activations here: the window also
// becomes active again whenever one of the search's own message boxes closes,
// and asking again then would never let the user out.
int frmMain::runOwnDialog(QDialog& dialog) {
    const int result = prompt_.exec(dialog);
    if (firstActivationDone_ && !ending_ && fileManager_->catalogueEmpty()) fileManager_->loadCatalogue();
    return result;
}

void frmMain::Form_Activate() {
    if (ending_) return;
    // The file manager's folder is asked for when nothing names it; only when
    // the user gives none does the bundled example stand in for it.
    if (fileManager_->catalogueEmpty()) fileManager_->loadCatalogue();
    const bool noInstallation = !firstActivationDone_ && fileManager_->installationMissing();
    if (noInstallation && fileManager_->catalogueEmpty()) {
        fileManager_->loadExampleCatalogue();
        // The note that there is no command list is out of date.
        auto* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (bar && !fileManager_->catalogueEmpty() && bar->currentMessage() == message(TextId::NoCommandList))
            bar->clearMessage();
    }
    if (firstActivationDone_) return;

    // The file named on the command line, else the file manager's wincmd.ini, else
    // (nothing of the file manager on this machine) a private copy of the bundled example.
    const tc::StartFile start = fileManager_->startFile(commandLineFile_.toStdString(), noInstallation);
    if (!start.path.empty()) doc_->strCurrentFile = start.path;
    ApplyTreeAppearance();
    Form_Resize();
    cboProgramMode->setCurrentIndex(doc_->intProgramMode == StartMenuMode ? 0 : 1);

    if (start.readable) {
        ReadStartMenu(QString::fromStdString(start.path));
        setWindowTitleForFile();
    } else {
        // A file the user named that is not there is named in the message, and nothing is edited.
        if (!commandLineFile_.isEmpty()) doc_->strCurrentFile.clear();
        setWindowTitleForFile();
        const TextId why = commandLineFile_.isEmpty() ? TextId::WincmdIniNotFound : TextId::FileNotFound;
        const QString text = commandLineFile_.isEmpty()
                                 ? message(why)
                                 : message(why) + QStringLiteral("\n") + commandLineFile_;
        prompt_.message(this,
                        messageBox(why, text, MessageIcon::Warning, MessageButtons::Ok, {}, Answer::None));
        if (!openFileWithDialog()) {
            // The user gave no file to edit: the program ends without its closing steps.
            ending_ = true;
            emit programEndRequested();
            close();
            return;
        }
    }
    // Once a run: why every command on a drive letter shows as broken.
    fileManager_->noteMissingDriveLetters();
    firstActivationDone_ = true;
    if (options_.donationAtStart && settings::ReadShowDonation(ctx_)) showDonationDialog();
}

// ---------------------------------------------------------------------------
// Shutdown

void frmMain::closeEvent(QCloseEvent* event) {
    if (ending_ || unloaded_) {
        event->accept();
        return;
    }
    if (AskToSaveChanges() == Answer::Cancel) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmMain::Form_Unload() {
    unloaded_ = true;
    const double tpp = twipsPerPixel();
    if (isMaximized()) {
        Settings_.MainWindowMaxmized = 1;
    } else if (!isMinimized()) {
        const QRect normal = geometry();
        const QPoint corner = pos();
        Settings_.MainWindowLeft = static_cast<float>(corner.x() * tpp);
        Settings_.MainWindowTop = static_cast<float>(corner.y() * tpp);
        Settings_.MainWindowWidth = static_cast<float>(normal.width() * tpp);
        Settings_.MainWindowHeight = static_cast<float>(normal.height() * tpp);
        Settings_.MainWindowMaxmized = 0;
    }
    SaveSettings();
}

void frmMain::mnuFileExit_Click() {
    close();
}

}  // namespace mv::ui
