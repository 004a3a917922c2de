/*
 * Chooses between the built-in texts and a language file, and sets the code page for 8-bit files.
 * The page keeps no copies of the settings: the radio buttons, the path field and the combo box
 * are the state, filled by load() and read back by save(). A file can be typed in, clicked in the
 * list or browsed for, and all three ways end in the path field. That field holds Windows paths,
 * while the list and the file dialog work with host paths, so each crossing goes through the
 * context's converters when they are set.
 */
#include "ui/options/LanguagePage.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "host/CodePages.h"
#include "ui/support/LanguageApply.h"
#include "ui/support/Prompt.h"

namespace mv::ui {

LanguagePage::LanguagePage(const PageContext& context, QWidget* parent) : OptionsPage(context, parent) {
    setObjectName("picOptions(4)");
    auto* page = new QVBoxLayout(this);
    QGroupBox* Frame4 = frame(this, "Frame4", 1089);
    auto* box = new QGridLayout(Frame4);
    optUseDefaultLanguage = new QRadioButton(QStringLiteral("1090"), Frame4);
    optUseDefaultLanguage->setObjectName("optUseDefaultLanguage");
    setTag(*optUseDefaultLanguage, 1090);
    optUseOtheLanguage = new QRadioButton(QStringLiteral("1091"), Frame4);
    optUseOtheLanguage->setObjectName("optUseOtheLanguage");
    setTag(*optUseOtheLanguage, 1091);
    lstLanguageFiles = new QListWidget(Frame4);
    lstLanguageFiles->setObjectName("lstLanguageFiles");
    txtLanguageFilePath = new QLineEdit(Frame4);
    txtLanguageFilePath->setObjectName("txtLanguageFilePath");
    cmdBrowseForLangFile = new QPushButton(QStringLiteral(">>"), Frame4);
    cmdBrowseForLangFile->setObjectName("cmdBrowseForLangFile");
    box->addWidget(optUseDefaultLanguage, 0, 0, 1, 2);
    box->addWidget(optUseOtheLanguage, 1, 0, 1, 2);
    box->addWidget(lstLanguageFiles, 2, 0, 1, 2);
    box->addWidget(txtLanguageFilePath, 3, 0);
    box->addWidget(cmdBrowseForLangFile, 3, 1);
    page->addWidget(Frame4);
    Label9 = label(this, "Label9", 1092);
    Label9->setWordWrap(true);
    page->addWidget(Label9);

    // The code page of 8-bit files: the system's first, then each by name.
    QGroupBox* codePageFrame = frame(this, "fraCodePage", textNumber(TextId::CodePageFrame));
    auto* codePageBox = new QVBoxLayout(codePageFrame);
    cboCodePage = new QComboBox(codePageFrame);
    cboCodePage->setObjectName("cboCodePage");
    // Value 0 stands for the system's code page. load() supplies the text, since it names the page
    // in use.
    cboCodePage->addItem(QString(), 0);
    for (const host::CodePageName& known : host::knownCodePages())
        cboCodePage->addItem(QString::fromStdString(host::codePageTitle(known.id)), known.id);
    codePageBox->addWidget(cboCodePage);
    page->addWidget(codePageFrame);
    page->addStretch(1);
    // Connected after the entries are added, so that filling the box does not count as a change.
    connect(cboCodePage, &QComboBox::currentIndexChanged, this, [this] { touch(); });

    // The list is read once, when the page is built. Each entry shows the name without its last
    // suffix and carries the full host path as data.
    for (const QString& file : shippedLanguageFiles()) {
        auto* item = new QListWidgetItem(QFileInfo(file).completeBaseName(), lstLanguageFiles);
        item->setData(Qt::UserRole, file);
    }

    // The two radio buttons share a parent and exclude each other, so listening to one of them
    // covers both directions.
    connect(optUseDefaultLanguage, &QRadioButton::toggled, this, [this](bool on) {
        enableFileChoice(!on);
        touch();
    });
    txtLanguageFilePath->installEventFilter(this);
    // textEdited is sent for typing but not for setText(), so load() does not set it off, and the
    // code that fills the field for the user calls touch() itself.
    connect(txtLanguageFilePath, &QLineEdit::textEdited, this, [this] { touch(); });
    connect(cmdBrowseForLangFile, &QPushButton::clicked, this, &LanguagePage::cmdBrowseForLangFile_Click);
    connect(lstLanguageFiles, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString host = item->data(Qt::UserRole).toString();
        optUseOtheLanguage->setChecked(true);
        txtLanguageFilePath->setText(ctx_.toWindowsPath ? ctx_.toWindowsPath(host) : host);
        touch();
    });
}

// Files come folder by folder, sorted by name within each. A name present in two folders is listed
// twice, and a folder that does not exist adds nothing.
QStringList LanguagePage::shippedLanguageFiles() const {
    QStringList files;
    if (ctx_.programFolder.isEmpty()) return files;
    // Beside the program, in its lang folder, or where an installation keeps them.
    for (const QString& sub : {QString(), QStringLiteral("lang"), QStringLiteral("../share/menuvane/lang")}) {
        // The empty entry stands for the program folder itself.
        const QDir dir(QDir(ctx_.programFolder).filePath(sub));
        for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name))
            files << info.absoluteFilePath();
    }
    return files;
}

bool LanguagePage::eventFilter(QObject* watched, QEvent* event) {
    // After the focus event: a click that gave the focus would place the caret and undo it.
    if (watched == txtLanguageFilePath && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtLanguageFilePath, [box = txtLanguageFilePath] { box->selectAll(); });
    // The focus event is passed on, not consumed, so the field still gets its focus as usual.
    return OptionsPage::eventFilter(watched, event);
}

void LanguagePage::enableFileChoice(bool enable) {
    txtLanguageFilePath->setEnabled(enable);
    cmdBrowseForLangFile->setEnabled(enable);
    lstLanguageFiles->setEnabled(enable);
}

void LanguagePage::load(const settings::Settings& s) {
    loading_ = true;
    const bool builtin = s.UseDefaultLanguage != 0;
    optUseDefaultLanguage->setChecked(builtin);
    optUseOtheLanguage->setChecked(!builtin);
    // Called directly because the toggled handler stays silent when the radio button already has
    // the right state.
    enableFileChoice(!builtin);
    txtLanguageFilePath->setText(QString::fromStdString(settings::TextOf(s.LanguageFile)));
    cboCodePage->setItemText(0,
                             text(TextId::CodePageAsSystem)
                                 .arg(QString::fromStdString(host::codePageTitle(host::systemCodePage()))));
    // A number missing from the list selects entry 0 for display only; save() keeps the stored
    // number unless another entry is chosen.
    const int stored = cboCodePage->findData(static_cast<unsigned>(s.CodePage));
    cboCodePage->setCurrentIndex(stored < 0 ? 0 : stored);
    loading_ = false;
}

void LanguagePage::save(settings::Settings& s) const {
    const bool builtin = optUseDefaultLanguage->isChecked();
    // Written only when the choice really changed, so a stored -1 that means built-in is not
    // turned into 1.
    if (builtin != (s.UseDefaultLanguage != 0)) s.UseDefaultLanguage = builtin ? 1 : 0;
    const std::string path = txtLanguageFilePath->text().toStdString();
    // A setting without a value stays that way while the field is empty, but a path that was
    // cleared is stored as empty text.
    if (s.LanguageFile || !path.empty()) s.LanguageFile = path;
    const int chosen = cboCodePage->currentData().toInt();
    // A number the list does not hold, written into the file by hand, stays.
    if (cboCodePage->findData(static_cast<unsigned>(s.CodePage)) >= 0 || chosen != 0)
        s.CodePage = static_cast<std::int16_t>(chosen);
}

// Changes the given settings only; the widgets follow when load() is called with them.
void LanguagePage::resetDefaults(settings::Settings& s) const {
    settings::SetLanguageDefaults(s);
}

void LanguagePage::cmdBrowseForLangFile_Click() {
    if (!ctx_.prompt) return;
    FileDialogRequest request;
    request.filter =
        QStringLiteral("%1 (*.lng);;%2 (*.*)").arg(text(TextId::LanguageFiles), text(TextId::AllFiles));
    const QString current = txtLanguageFilePath->text();
    if (!current.isEmpty()) {
        const QString host = ctx_.toHostPath ? ctx_.toHostPath(current) : current;
        // The dialog opens in the folder of the current file, so /opt/app/lang/de.lng leads to
        // /opt/app/lang. With an empty field it starts in the program folder.
        request.initialFolder = QFileInfo(host).absolutePath();
    } else {
        request.initialFolder = ctx_.programFolder;
    }
    const QString chosen = ctx_.prompt->openFile(this, request);
    if (chosen.isEmpty()) return;
    txtLanguageFilePath->setText(ctx_.toWindowsPath ? ctx_.toWindowsPath(chosen) : chosen);
    // setText() does not send textEdited, so the change has to be reported here.
    touch();
}

}  // namespace mv::ui
