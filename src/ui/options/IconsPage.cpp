/*
 * Lets the user choose between built-in and custom images for eight kinds of item, and previews
 * them at the chosen size. load() takes copies of the icon paths and the network setting, and
 * refillPreview() rebuilds the pictures from these copies and the current widget states. It runs
 * after a load, after a change of the check box or size, and after a custom icon is accepted.
 * Preview node i, key i of itemImageKeys(), icons_[i] and the setting Icon[i + 1] all stand for
 * the same kind, so their order must stay in step.
 */
#include "ui/options/IconsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/TextId.h"
#include "ui/support/ItemIcons.h"
#include "ui/support/LanguageApply.h"
#include "ui/support/Prompt.h"
#include "ui/support/TreeImages.h"

namespace mv::ui {

namespace {
// Preview nodes: the kind key and the message that names it.
constexpr std::array<int, 8> PreviewTexts{
    textNumber(TextId::PreviewTcIcon),          textNumber(TextId::PreviewMenu),
    textNumber(TextId::PreviewCurrentMenu),     textNumber(TextId::PreviewSeparator),
    textNumber(TextId::PreviewInternalCommand), textNumber(TextId::PreviewExternalCommand),
    textNumber(TextId::PreviewFolderLink),      1059};
}  // namespace

IconsPage::IconsPage(const PageContext& context, QWidget* parent) : OptionsPage(context, parent) {
    setObjectName("picOptions(1)");
    auto* page = new QHBoxLayout(this);
    Frame6 = frame(this, "Frame6", 1041);
    auto* style = new QVBoxLayout(Frame6);
    chkUseDefaultIcons = checkBox(Frame6, "chkUseDefaultIcons", 1042);
    style->addWidget(chkUseDefaultIcons);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(label(Frame6, "lblIconsSize", 1043));
    cboIconsSize = new QComboBox(Frame6);
    cboIconsSize->setObjectName("cboIconsSize");
    cboIconsSize->addItems({QStringLiteral("16"), QStringLiteral("32")});
    sizeRow->addWidget(cboIconsSize);
    sizeRow->addStretch(1);
    style->addLayout(sizeRow);
    cmdChangeTvwIcon = new QPushButton(QStringLiteral("1044"), Frame6);
    cmdChangeTvwIcon->setObjectName("cmdChangeTvwIcon");
    setTag(*cmdChangeTvwIcon, 1044);
    style->addWidget(cmdChangeTvwIcon);
    style->addStretch(1);
    page->addWidget(Frame6);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    const QStringList& keys = itemImageKeys();
    for (int i = 0; i < 8; ++i) {
        auto* node = new QTreeWidgetItem(TreeView1);
        node->setData(0, Qt::UserRole, keys.at(i));
    }
    // With a node selected from the start, cmdChangeTvwIcon_Click() has a target before the user
    // clicks in the tree.
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    page->addWidget(TreeView1, 1);

    connect(chkUseDefaultIcons, &QCheckBox::toggled, this, [this](bool on) {
        cmdChangeTvwIcon->setEnabled(!on);
        if (!on) TreeView1->setFocus();
        refillPreview();
        touch();
    });
    connect(cboIconsSize, &QComboBox::currentIndexChanged, this, [this] {
        refillPreview();
        touch();
    });
    connect(cmdChangeTvwIcon, &QPushButton::clicked, this, &IconsPage::cmdChangeTvwIcon_Click);
    // A double-click is a shortcut for the button, so it must obey the same condition that enables
    // the button.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!chkUseDefaultIcons->isChecked()) cmdChangeTvwIcon_Click();
    });
}

// Parses the visible entry, so the combo box texts must stay plain numbers.
int IconsPage::chosenSize() const {
    return cboIconsSize->currentText().toInt();
}

void IconsPage::load(const settings::Settings& s) {
    loading_ = true;
    // The copies are filled before the widgets are set: a changed check box or size runs
    // refillPreview() at once, and it reads both icons_ and searchForNetworkPaths_.
    for (int n = 1; n <= 8; ++n) icons_[static_cast<std::size_t>(n - 1)] = settings::TextOf(s.Icon[n]);
    searchForNetworkPaths_ = s.SearchForNetworkPaths;
    useDefault_ = s.UseDefaultIcons;
    chkUseDefaultIcons->setChecked(s.UseDefaultIcons == 1);
    // Set directly as well, because toggled is not sent when the box already has the wanted state.
    cmdChangeTvwIcon->setEnabled(s.UseDefaultIcons != 1);
    // Only 16 and 32 are offered; any larger size shows as 32.
    cboIconsSize->setCurrentIndex(s.IconsSize > 16 ? 1 : 0);
    for (int i = 0; i < 8; ++i)
        if (ctx_.message)
            TreeView1->topLevelItem(i)->setText(0, ctx_.message(PreviewTexts[static_cast<std::size_t>(i)]));
    // Needed even after the widget changes above, which send no signal if only the icon paths
    // differ from the last load.
    refillPreview();
    loading_ = false;
}

// The value loaded into useDefault_ decides what an unticked box means: a loaded 1 becomes 0,
// while a loaded 5 is written back as 5.
void IconsPage::save(settings::Settings& s) const {
    // Any value other than 1 means custom icons; an untouched one stays.
    s.UseDefaultIcons = chkUseDefaultIcons->isChecked() ? 1 : (useDefault_ == 1 ? 0 : useDefault_);
    // The size comes from the combo box, so a stored 48, shown as 32, is written as 32.
    s.IconsSize = static_cast<std::int16_t>(chosenSize());
    for (int n = 1; n <= 8; ++n) {
        const std::string& icon = icons_[static_cast<std::size_t>(n - 1)];
        // An icon setting without a value is not given an empty one.
        if (!icon.empty() || s.Icon[n]) s.Icon[n] = icon;
    }
}

void IconsPage::resetDefaults(settings::Settings& s) const {
    // The custom icon files stay as they are.
    s.UseDefaultIcons = 1;
    s.IconsSize = 16;
}

// Chooses each picture in two steps: the custom file if it may be used and loads, otherwise the
// built-in image of that kind.
void IconsPage::refillPreview() {
    ImageList1.clear();
    const int size = chosenSize();
    const QStringList& keys = itemImageKeys();
    const bool custom = !chkUseDefaultIcons->isChecked();
    for (int i = 0; i < 8; ++i) {
        QPixmap picture;
        const QString file = QString::fromStdString(icons_[static_cast<std::size_t>(i)]);
        // The network check stands before QFileInfo, because asking about the file would already
        // access the path.
        if (custom && !file.isEmpty() && !NetworkPathBarred(file, searchForNetworkPaths_)) {
            const QString host = ctx_.toHostPath ? ctx_.toHostPath(file) : file;
            if (QFileInfo(host).isFile()) picture = loadIconFile(host, size);
        }
        // One fallback covers built-in mode, an empty or barred path, a missing file and a file
        // that does not load.
        if (picture.isNull()) picture = itemPixmap(keys.at(i), size);
        ImageList1.insert(keys.at(i), picture);
        TreeView1->topLevelItem(i)->setIcon(0, QIcon(picture));
    }
    // The view scales icons to its own icon size, so it has to follow the chosen one.
    TreeView1->setIconSize(QSize(size, size));
}

// Only a readable picture of at most 48 by 48 replaces the node's icon. A cancelled dialog changes
// nothing, and a refused file brings up a message and leaves the stored path alone.
void IconsPage::cmdChangeTvwIcon_Click() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || !ctx_.prompt) return;
    // Counts from 1 like the Icon settings: the third node gives 3 and ends up in icons_[2].
    const int n = TreeView1->indexOfTopLevelItem(node) + 1;
    FileDialogRequest request;
    request.title = text(TextId::SelectIconFor) + QStringLiteral("  (") + node->text(0) + QLatin1Char(')');
    request.filter = QStringLiteral("%1 (*.ico;*.bmp)").arg(text(TextId::PictureFiles));
    const QString chosen = ctx_.prompt->openFile(this, request);
    if (chosen.isEmpty()) {
        TreeView1->setFocus();
        return;
    }
    // Both notices go out for any chosen file, before it is measured.
    touch();
    emit customIconPicked();
    // An invalid size marks a file that could not be read as a picture. A 48 by 48 picture passes,
    // while one 49 wide is refused.
    const QSize natural = iconFileSize(chosen, chosenSize());
    if (!natural.isValid()) {
        MessageRequest m;
        m.number = textNumber(TextId::InvalidIcon);
        m.text = (ctx_.message ? ctx_.message(m.number) : QString()).toStdString();
        m.icon = MessageIcon::Error;
        ctx_.prompt->message(this, m);
    } else if (natural.width() > 48 || natural.height() > 48) {
        MessageRequest m;
        m.number = textNumber(TextId::PictureTooBig);
        m.text = (ctx_.message ? ctx_.message(m.number) : QString()).toStdString();
        m.icon = MessageIcon::Information;
        ctx_.prompt->message(this, m);
    } else {
        // The path is kept in its Windows form, as the settings hold it; refillPreview() turns it
        // back into a host path before opening the file.
        icons_[static_cast<std::size_t>(n - 1)] =
            (ctx_.toWindowsPath ? ctx_.toWindowsPath(chosen) : chosen).toStdString();
        refillPreview();
    }
    TreeView1->setFocus();
}

}  // namespace mv::ui
