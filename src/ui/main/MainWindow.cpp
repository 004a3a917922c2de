// The main window: start-up, modes, activation, selection and shutdown.
#include "ui/main/MainWindow.h"

#include <QAction>
#include <filesystem>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>


#include "core/Backup.h"
#include "core/Markers.h"
#include "core/Profile.h"
#include "core/Text.h"
#include "host/DemoPlatform.h"
#include "host/Platform.h"
#include "settings/ParametersList.h"
#include "settings/RecentFiles.h"
#include "settings/SettingNumbers.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/support/ItemIcons.h"
#include "ui/support/TreeAppearance.h"
#include "ui/support/TreeImages.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuEditor.h"
#include "ui/tree/MenuTreeView.h"
#include "ui/support/ProgressPanel.h"
#include "ui/support/WindowFeedback.h"
#include "ui/support/Prompt.h"

namespace mv::ui {

namespace {

constexpr const char* ProgramVersion = "4.00";  // 4.0.0: major, ".", minor and revision together
constexpr const char* TitleSeparator = "  -    ";

// Target lookup that also names the tree image of a program's own icon.
class WindowTargetLookup : public tc::TargetResolver {
public:
    WindowTargetLookup(const host::Platform& platform, TreeImageList& images)
        : tc::TargetResolver(platform), images_(images) {}
    std::string fileIconKey(const std::string& path) override {
        return images_.GetFileIconKey(platform_.toHostPath(path));
    }

private:
    TreeImageList& images_;
};

// The machine the target lookup sees: the real one, or the bundled example's
// demo drive while the example is edited.
class SwitchablePlatform final : public host::Platform {
public:
    explicit SwitchablePlatform(const host::Platform& real) : real_(real), active_(&real) {}
    void use(const host::Platform* platform) { active_ = platform ? platform : &real_; }
    bool usesReal() const { return active_ == &real_; }

    std::optional<std::string> environment(const std::string& name) const override { return active_->environment(name); }
    bool fileExists(const std::string& path) const override { return active_->fileExists(path); }
    bool folderExists(const std::string& path) const override { return active_->folderExists(path); }
    std::optional<std::string> registryValue(host::RegistryHive hive, const std::string& key,
                                             const std::string& valueName) const override {
        return active_->registryValue(hive, key, valueName);
    }
    std::string programFolder() const override { return active_->programFolder(); }
    std::string programFileName() const override { return active_->programFileName(); }
    std::string toHostPath(const std::string& path) const override { return active_->toHostPath(path); }
    std::string toWindowsPath(const std::string& path) const override { return active_->toWindowsPath(path); }

private:
    const host::Platform& real_;
    const host::Platform* active_;
};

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
    lookupPlatform_ = std::make_unique<SwitchablePlatform>(platform_);
    ilsTreeView_ = std::make_unique<TreeImageList>();
    resolver_ = std::make_unique<WindowTargetLookup>(*lookupPlatform_, *ilsTreeView_);

    buildMenus();
    buildCentralWidgets();
    // Smaller, the tree and the mode list would no longer be of use.
    setMinimumSize(420, 300);
    feedback_ = std::make_unique<WindowFeedback>(
        *this, prompt_, [this](int number) { return message(number); }, *picProgressBar, *TreeView1);
    workspace_ = std::make_unique<MenuWorkspace>(*feedback_, platform_, *resolver_);
    doc_ = &workspace_->document();
    backups_ = std::make_unique<BackupStore>(options_.backupFolder.isEmpty() ? BackupStore::defaultFolder()
                                                                              : options_.backupFolder.toStdString());
    workspace_->setBackups(backups_.get());
    workspace_->setRecentFiles(&ctx_, [this](const Status& saved) {
        RefreshRecentMenus();
        reportSettingsFailure(saved);
    });
    // Targets are looked up as the tree draws their rows, not all at the read.
    doc_->setLinkStatusOnDemand(true);
    model_ = new MenuTreeModel(*doc_, this);
    model_->setIconProvider([this](const QString& key) { return ilsTreeView_->icon(key); });
    model_->setPalette(TreeView1->palette());
    TreeView1->setMenuModel(model_);
    // Keyboard moves select as clicks do.
    connect(TreeView1, &MenuTreeView::currentNodeChanged, this, [this](MenuNode* node) {
        if (node && node != doc_->SelectedNode && !model_->resetting()) SelectItem(*node);
    });
    buildEditing();
    Form_Load();
}

frmMain::~frmMain() {
    // A caption still being typed ends while the document is there.
    if (QWidget* focus = QApplication::focusWidget(); focus && TreeView1->isAncestorOf(focus)) focus->clearFocus();
    // The undo steps, the model and the panel refer to the document, which goes before them.
    Frame1->detach();
    MenuEditor* editor = editor_;
    editor_ = nullptr;
    delete editor;
    model_->detachFromDocument();
}

QString frmMain::message(int number) const {
    const int i = number - settings::FirstMessageNumber;
    if (i >= 0 && i < settings::MessageCount) return QString::fromStdString(Messages_[static_cast<std::size_t>(i)]);
    return languageText(number);
}

bool frmMain::singleModeWindow() const { return strCommandLine_.endsWith(QLatin1Char('o')); }

QString frmMain::hostPath(const QString& windowsPath) const {
    return QString::fromStdString(platform_.toHostPath(windowsPath.toStdString()));
}

QString frmMain::windowsPath(const QString& hostPath) const {
    return QString::fromStdString(platform_.toWindowsPath(hostPath.toStdString()));
}

// ---------------------------------------------------------------------------
// Start-up

void frmMain::Form_Load() {
    strSettingsFile_ = options_.settingsFile.isEmpty()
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
        if (fileWords.isEmpty() && isModeSwitch(word)) switches << word;
        else fileWords << word;
    }
    strCommandLine_ = switches.join(QLatin1Char(' ')).toLower();
    if (!strCommandLine_.startsWith(QLatin1Char('/'))) strCommandLine_.prepend(QLatin1Char('/'));
    if (strCommandLine_.startsWith(QLatin1String("/s"))) mode = StartMenuMode;
    else if (strCommandLine_.startsWith(QLatin1String("/d"))) mode = DirectoryMenuMode;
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

    mnuEditDelete->setText(mnuEditDelete->text() + QStringLiteral("\tDel"));
    mnuHelpDonate->setText(mnuHelpDonate->text() + QStringLiteral("..."));

    placeWindow();

    Settings_.ToolbarVisible = (Settings_.ToolbarVisible & 1) == 0 ? 1 : 0;
    mnuViewToolbar_Click();
}

void frmMain::placeWindow() {
    const double tpp = twipsPerPixel();
    if (Settings_.MainWindowMaxmized == 1) {
        // The normal size stays what it was, for when the user restores the window.
        resize(static_cast<int>(Settings_.MainWindowWidth / tpp), static_cast<int>(Settings_.MainWindowHeight / tpp));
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
    doc_->look = settings::MakeMenuLook(Settings_, doc_->intProgramMode);
    resolver_->setSearchForNetworkPaths(Settings_.SearchForNetworkPaths);
}

void frmMain::SaveSettings() { reportSettingsFailure(settings::SaveSettings(Settings_, ctx_)); }

void frmMain::PrepareTreeIcons() {
    ilsTreeView_->PrepareTreeIcons(Settings_, [this](const QString& stored) { return hostPath(stored); });
    TreeView1->setIconSize(QSize(ilsTreeView_->imageSize(), ilsTreeView_->imageSize()));
    model_->allNodesChanged();
}

void frmMain::ApplyProgramMode() {
    Frame1->hide();
    if (doc_->intProgramMode == StartMenuMode) {
        strSettingsSection_ = QString::fromLatin1(settings::StartMenuSettingsSection.data(),
                                                  static_cast<int>(settings::StartMenuSettingsSection.size()));
        SetStartMenuMode();
        strTitlePrefix_ = QStringLiteral("Veltrix Start Menu Editor ");
    } else {
        strSettingsSection_ = QString::fromLatin1(settings::DirectoryMenuSettingsSection.data(),
                                                  static_cast<int>(settings::DirectoryMenuSettingsSection.size()));
        SetDirectoryMenuMode();
        strTitlePrefix_ = QStringLiteral("Veltrix Directory Menu Editor ");
    }
    LoadSettings();
    ApplyLanguage();
    // The hidden labels have only now got the texts of the language.
    Frame1->showModeRows();
    // Text 108 itself: the first entry's caption may already show a file.
    strNoRecentCaption_ = languageText(108);
    txtFilter->setPlaceholderText(mnuEditFilter->text().remove(QLatin1Char('&')));
    ShowFileIconInEffect_ = Settings_.ShowFileIcon;

    TreeView1->hide();
    picProgressBar->HideProgressPanel();
    PrepareTreeIcons();
    model_->allNodesChanged();

    if (singleModeWindow()) {
        lastsep->setVisible(false);
        if (cboProgramModeAction) cboProgramModeAction->setVisible(false);
    } else {
        strTitlePrefix_ = QStringLiteral("Veltrix Menuvane ");
    }
    setWindowTitleForFile();
    RebuildRecentMenus();
    ApplyTreeAppearance();
    TreeView1->show();
    Frame1->show();
}

void frmMain::SetStartMenuMode() {
    mnuFileExportToTotalcmdinc->setVisible(true);
    mnuFilesep1->setVisible(true);
    setToolbarImage(*mnuEditAddCommand, 6);
    doc_->setProgramMode(StartMenuMode);
    Frame1->showModeRows();
    doc_->resetCounters();
}

void frmMain::SetDirectoryMenuMode() {
    mnuFileExportToTotalcmdinc->setVisible(false);
    mnuFilesep1->setVisible(false);
    setToolbarImage(*mnuEditAddCommand, 10);
    doc_->setProgramMode(DirectoryMenuMode);
    Frame1->showModeRows();
    doc_->resetCounters();
}

bool frmMain::editingExample() const {
    const QString folder = exampleCopyFolder();
    return !folder.isEmpty() && !strCurrentFile().isEmpty() &&
           strCurrentFile() == windowsPath(QDir(folder).filePath(QStringLiteral("wincmd.ini")));
}

void frmMain::useDemoDriveFor(const QString& file) {
    auto& lookup = static_cast<SwitchablePlatform&>(*lookupPlatform_);
    const QString folder = exampleCopyFolder();
    const bool example =
        !folder.isEmpty() && file == windowsPath(QDir(folder).filePath(QStringLiteral("wincmd.ini")));
    if (!example) {
        lookup.use(nullptr);
        return;
    }
    if (!demoPlatform_) {
        const std::filesystem::path drive = QDir(folder).filePath(QStringLiteral("drive_c")).toStdString();
        if (!host::DemoPlatform::createDrive(drive)) return;
        demoPlatform_ = std::make_unique<host::DemoPlatform>(platform_, drive);
    }
    lookup.use(demoPlatform_.get());
}

void frmMain::setWindowTitleForFile() {
    QString title = strTitlePrefix_ + QLatin1String(ProgramVersion) + QLatin1String(TitleSeparator) + strCurrentFile();
    if (editingExample()) title += QStringLiteral("  [") + message(TextId::Example) + QLatin1Char(']');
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
    const std::string separatorText = MakeSeparatorText(
        Settings_.SeparatorCaption ? *Settings_.SeparatorCaption : std::string("----"));
    doc_->tree().forEach([&](MenuNode& n) {
        if (n.isSeparator()) n.text = separatorText;
    });
    model_->setColours({Settings_.ForegroundColor, Settings_.BackgroundColor, Settings_.CurrentMenuForecolor,
                        Settings_.CurrentMenuBackcolor, Settings_.SeparatorLineForecolor,
                        Settings_.BrokenLinkForeColor});

    Frame1->setFieldFont(propertyFieldFont(Settings_));

    model_->allNodesChanged();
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
    if (firstActivationDone_ && !ending_ && catalogue_.isEmpty()) loadCatalogue();
    return result;
}

void frmMain::Form_Activate() {
    if (ending_) return;
    const bool noInstallation = !firstActivationDone_ && installationMissing();
    if (catalogue_.isEmpty()) {
        if (noInstallation) loadExampleCatalogue();
        else loadCatalogue();
    }
    if (firstActivationDone_) return;

    QString found;
    if (!commandLineFile_.isEmpty()) {
        found = commandLineFile_;
        doc_->strCurrentFile = found.toStdString();
    } else {
        found = locateWincmdIni();
    }
    ApplyTreeAppearance();
    Form_Resize();
    cboProgramMode->setCurrentIndex(doc_->intProgramMode == StartMenuMode ? 0 : 1);

    // Nothing of the file manager on this machine: show the editor at work on a
    // private copy of the bundled example instead of asking for a wincmd.ini.
    bool readable = found != QLatin1String(tc::IniFileNotFound.data()) && resolver_->FileExists(found.toStdString());
    if (!readable && noInstallation && commandLineFile_.isEmpty()) {
        const QString example = prepareExampleCopy();
        if (!example.isEmpty()) {
            found = example;
            doc_->strCurrentFile = found.toStdString();
            readable = true;
        }
    }
    if (readable) {
        ReadStartMenu(found);
        setWindowTitleForFile();
    } else if (!commandLineFile_.isEmpty()) {
        // The file the user named is not there: say so, naming it, and edit nothing.
        doc_->strCurrentFile.clear();
        setWindowTitleForFile();
        prompt_.message(this,
                        messageBox(TextId::FileNotFound,
                                   message(TextId::FileNotFound) + QStringLiteral("\n") + commandLineFile_,
                                   MessageIcon::Warning, MessageButtons::Ok, {}, Answer::None));
        if (!openFileWithDialog()) {
            ending_ = true;
            emit programEndRequested();
            close();
            return;
        }
    } else {
        setWindowTitleForFile();
        prompt_.message(this, messageBox(TextId::WincmdIniNotFound, message(TextId::WincmdIniNotFound),
                                         MessageIcon::Warning, MessageButtons::Ok, {}, Answer::None));
        if (!openFileWithDialog()) {
            // The user gave no file to edit: the program ends without its closing steps.
            ending_ = true;
            emit programEndRequested();
            close();
            return;
        }
    }
    firstActivationDone_ = true;
    if (options_.donationAtStart && settings::ReadShowDonation(ctx_)) showDonationDialog();
}

bool frmMain::installationMissing() const {
    if (auto v = platform_.environment("Commander_Path"); v && !v->empty()) return false;
    const std::string key = "Software\\Ghisler\\Total Commander";
    for (auto hive : {host::RegistryHive::LocalMachine, host::RegistryHive::CurrentUser})
        for (const char* value : {"InstallDir", "IniFileName"})
            if (platform_.registryValue(hive, key, value)) return false;
    if (resolver_->FileExists(tc::AddBackslash(installFolder()) + "Totalcmd.inc")) return false;
    const std::string& lastFile = settings::TextOf(Settings_.LastFile);
    return lastFile.empty() || !resolver_->FileExists(lastFile);
}

QString frmMain::exampleCopyFolder() const {
    if (options_.userDataFolder.isEmpty() || options_.examplesFolder.isEmpty()) return {};
    return QDir(options_.userDataFolder).filePath(QStringLiteral("example"));
}

QString frmMain::prepareExampleCopy() {
    const QString folder = exampleCopyFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    // An existing copy holds the user's own edits: it is never replaced.
    for (const char* name : {"wincmd.ini", "Totalcmd.inc"}) {
        const QString copy = QDir(folder).filePath(QString::fromLatin1(name));
        const QString source = QDir(options_.examplesFolder).filePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(copy) && QFileInfo::exists(source)) {
            QFile::copy(source, copy);
            QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner);
        }
    }
    const QString ini = QDir(folder).filePath(QStringLiteral("wincmd.ini"));
    return QFileInfo::exists(ini) ? windowsPath(ini) : QString();
}

void frmMain::loadExampleCatalogue() {
    if (prepareExampleCopy().isEmpty()) return;
    const QString inc = QDir(exampleCopyFolder()).filePath(QStringLiteral("Totalcmd.inc"));
    if (!QFileInfo::exists(inc)) return;
    exampleTotalcmdInc_ = windowsPath(inc);
    LoadTCinternalCommands(inc);
}

// ---------------------------------------------------------------------------
// Modes

void frmMain::cboProgramMode_Click(int index) {
    const int current = doc_->intProgramMode == StartMenuMode ? 0 : 1;
    if (index == current) {
        TreeView1->setFocus();
        return;
    }
    if (AskToSaveChanges() == Answer::Cancel) {
        cboProgramMode->setCurrentIndex(current);
        TreeView1->setFocus();
        return;
    }
    if (index == 0) SwitchToStartMenu();
    else SwitchToDirectoryMenu();
}

void frmMain::SwitchToStartMenu() { switchMode(StartMenuMode); }

void frmMain::SwitchToDirectoryMenu() { switchMode(DirectoryMenuMode); }

void frmMain::switchMode(int mode) {
    doc_->setProgramMode(mode);
    reportSettingsFailure(settings::WriteProgramMode(ctx_.strSettingsFile, mode));
    ApplyProgramMode();
    ReadStartMenu(strCurrentFile());  // the other section of the same file
    Form_Resize();
}

// ---------------------------------------------------------------------------
// Selection

void frmMain::onTreeClicked(const QModelIndex& index) {
    if (MenuNode* node = TreeView1->nodeAt(index)) SelectItem(*node);
}

void frmMain::SelectItem(MenuNode& node) {
    if (!model_ || !editor_) return;
    doc_->SelectedNode = &node;
    // The marks of the selection and the current menu follow it when drawn.
    model_->setHighlight(&node);
    if (model_->resetting()) return;  // shown once the reader has finished
    const QModelIndex index = TreeView1->viewIndex(&node);
    if (index.isValid() && TreeView1->currentIndex() != index) TreeView1->setCurrentIndex(index);
    Frame1->showItem(&node);
    updateActions();
}

void frmMain::ResetHighlight() { model_->setHighlight(nullptr); }

void frmMain::ResetMenuImages() { model_->clearCurrentMenu(); }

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

void frmMain::mnuFileExit_Click() { close(); }

}  // namespace mv::ui
