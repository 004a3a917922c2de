/*
 * Builds the pages of the options dialog and carries settings between a record and their controls.
 * Each constructor creates the controls and connects them last; load() then fills them with
 * loading_ set, so the handlers run but touch() stays silent, and save() writes the result into a
 * record. Colours, fonts and icon paths have no control that could hold them, so they wait in
 * members and are drawn by preview methods. Files, colours and fonts are picked through
 * ctx_.prompt, and file paths are converted between the host form and the stored form on the way.
 */
#include "ui/options/OptionsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "ui/support/ItemIcons.h"
#include "ui/support/LanguageApply.h"
#include "ui/support/Prompt.h"
#include "ui/support/TreeAppearance.h"

namespace mv::ui {

namespace {

QCheckBox* checkBox(QWidget* parent, const char* name, int number) {
    auto* box = new QCheckBox(QString::number(number), parent);
    box->setObjectName(QString::fromLatin1(name));
    setTag(*box, number);
    return box;
}

QGroupBox* frame(QWidget* parent, const char* name, int number) {
    auto* box = new QGroupBox(QString::number(number), parent);
    box->setObjectName(QString::fromLatin1(name));
    setTag(*box, number);
    return box;
}

QLabel* label(QWidget* parent, const char* name, int number) {
    auto* l = new QLabel(QString::number(number), parent);
    l->setObjectName(QString::fromLatin1(name));
    setTag(*l, number);
    return l;
}

std::int16_t flag(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

// A flag holding another value than 0 or 1 stays as it was while its box is untouched.
std::int16_t keptFlag(const QCheckBox* box, std::int16_t loaded) {
    // A loaded -1 with the box still checked is returned as -1; clearing the box gives 0. A loaded
    // 0 or 1 just follows the box.
    if ((loaded == 0 || loaded == 1) || box->isChecked() != (loaded != 0)) return flag(box);
    return loaded;
}

}  // namespace

// A stored colour is either a fixed colour or, when negative, a reference to a palette entry.
// Fixed colours hold red in the lowest byte, then green, then blue: 255 is pure red and 65280 pure
// green.
QColor storedToColor(std::int32_t stored, const QPalette& palette) {
    if (stored >= 0) return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
    // The mask drops the sign bit and leaves the entry's index, so 0x80000005 becomes 5 and gives
    // the Base colour. An index without a case of its own falls back to the Window colour.
    switch (static_cast<std::uint32_t>(stored) & 0x7FFFFFFFu) {
        case 5:
            return palette.color(QPalette::Base);
        case 8:
            return palette.color(QPalette::Text);
        case 13:
            return palette.color(QPalette::Highlight);
        case 14:
            return palette.color(QPalette::HighlightedText);
        case 15:
            return palette.color(QPalette::Button);
        case 18:
            return palette.color(QPalette::ButtonText);
        default:
            return palette.color(QPalette::Window);
    }
}

// The reverse of the fixed form in storedToColor(): red 10, green 20, blue 30 gives 10 + 5120 +
// 1966080 = 1971210. The result is never negative for a valid colour, so a palette reference
// cannot come out of here; alpha is dropped.
std::int32_t colorToStored(const QColor& color) {
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

// Splits a font into the three values that the settings keep. The style is a sum of bits, 1 bold,
// 2 italic, 4 strikeout and 8 underline, so bold with underline is 9. Only the exact weight Bold
// sets the first bit.
void fontToSettings(const QFont& font, settings::TextSetting& name, std::int16_t& size, std::int16_t& style) {
    name = font.family().toStdString();
    // A font sized in pixels reports -1 for both calls, so the caller has to bring the size into
    // range afterwards. Fractions are rounded below: 10.5 becomes 10 and 11.5 becomes 12.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pointSize();
    size = static_cast<std::int16_t>(std::nearbyint(points));  // the default rounding mode: half to even
    style = static_cast<std::int16_t>((font.weight() == QFont::Bold ? 1 : 0) | (font.italic() ? 2 : 0) |
                                      (font.strikeOut() ? 4 : 0) | (font.underline() ? 8 : 0));
}

// --- Layout -------------------------------------------------------------------

LayoutPage::LayoutPage(const PageContext& context, QWidget* parent) : OptionsPage(context, parent) {
    setObjectName("picOptions(0)");
    auto* page = new QVBoxLayout(this);
    Frame1 = frame(this, "Frame1", 1021);
    auto* effects = new QVBoxLayout(Frame1);
    chkShowTreeicons = checkBox(Frame1, "chkShowTreeicons", 1022);
    chkShowTreeLines = checkBox(Frame1, "chkShowTreeLines", 1023);
    chkShowFileIcon = checkBox(Frame1, "chkShowFileIcon", 1028);
    chkShowFileIcon->setContentsMargins(20, 0, 0, 0);
    chkFixedBorders = checkBox(Frame1, "chkFixedBorders", 1025);
    chkFlatUserInterface = checkBox(Frame1, "chkFlatUserInterface", 1026);
    // The file icon box goes directly below the tree icon box, on which it depends, although it
    // was created after the lines box.
    for (QCheckBox* b :
         {chkShowTreeicons, chkShowFileIcon, chkShowTreeLines, chkFixedBorders, chkFlatUserInterface})
        effects->addWidget(b);
    page->addWidget(Frame1);

    auto* texts = new QGridLayout;
    txtRootCaption = new QLineEdit(this);
    txtRootCaption->setObjectName("txtRootCaption");
    txtSeparatorCaption = new QLineEdit(this);
    txtSeparatorCaption->setObjectName("txtSeparatorCaption");
    texts->addWidget(label(this, "lblRootCaption", 1031), 0, 0);
    texts->addWidget(txtRootCaption, 0, 1);
    texts->addWidget(label(this, "lblSeparatorCaption", 1034), 1, 0);
    texts->addWidget(txtSeparatorCaption, 1, 1);
    page->addLayout(texts);
    page->addStretch(1);

    // File icons need tree icons, so the box is enabled along with them. It is cleared on a change
    // in either direction: switching tree icons on again does not bring an earlier choice back.
    connect(chkShowTreeicons, &QCheckBox::toggled, this, [this](bool on) {
        chkShowFileIcon->setEnabled(on);
        chkShowFileIcon->setChecked(false);
        touch();
    });
    for (QCheckBox* b : {chkShowTreeLines, chkShowFileIcon, chkFixedBorders, chkFlatUserInterface})
        connect(b, &QCheckBox::toggled, this, [this] { touch(); });
    // textEdited reports typing only, not setText(), so filling the fields in load() does not
    // reach this handler.
    for (QLineEdit* e : {txtRootCaption, txtSeparatorCaption})
        connect(e, &QLineEdit::textEdited, this, [this] { touch(); });
}

void LayoutPage::load(const settings::Settings& s) {
    loading_ = true;
    // The raw values are kept beside the boxes because a box can only show on or off; save() hands
    // them to keptFlag() to restore values other than 0 and 1.
    showIcons_ = s.MenuTreeShowIcons;
    showLines_ = s.MenuTreeShowLines;
    fixedBorders_ = s.FixedBorders;
    flat_ = s.FlatUserInterface;
    // This must come before the file icon box is set, since a change here runs the handler that
    // clears that box.
    chkShowTreeicons->setChecked(s.MenuTreeShowIcons != 0);
    // The handler sets this too, but it does not run when the tree icon box already had the loaded
    // state.
    chkShowFileIcon->setEnabled(s.MenuTreeShowIcons != 0);
    chkShowFileIcon->setChecked(s.ShowFileIcon != 0);
    chkShowTreeLines->setChecked(s.MenuTreeShowLines != 0);
    chkFixedBorders->setChecked(s.FixedBorders != 0);
    chkFlatUserInterface->setChecked(s.FlatUserInterface != 0);
    txtRootCaption->setText(QString::fromStdString(settings::TextOf(s.RootCaption)));
    txtSeparatorCaption->setText(QString::fromStdString(settings::TextOf(s.SeparatorCaption)));
    loading_ = false;
}

void LayoutPage::save(settings::Settings& s) const {
    s.MenuTreeShowIcons = keptFlag(chkShowTreeicons, showIcons_);
    s.MenuTreeShowLines = keptFlag(chkShowTreeLines, showLines_);
    // No raw value is kept for this flag, so every nonzero value is written as 1.
    s.ShowFileIcon = flag(chkShowFileIcon);
    s.FixedBorders = keptFlag(chkFixedBorders, fixedBorders_);
    s.FlatUserInterface = keptFlag(chkFlatUserInterface, flat_);
    // A setting that never had a value keeps none while its field stays empty.
    const std::string root = txtRootCaption->text().toStdString();
    const std::string separator = txtSeparatorCaption->text().toStdString();
    // A caption that had a value and was emptied by the user is stored as an empty text, not
    // removed.
    if (s.RootCaption || !root.empty()) s.RootCaption = root;
    if (s.SeparatorCaption || !separator.empty()) s.SeparatorCaption = separator;
}

// Works on the record alone. The controls show the reset values only after load() is called with
// that record.
void LayoutPage::resetDefaults(settings::Settings& s) const {
    settings::SetLayoutDefaults(s, ctx_.programMode);
}

// --- Icons --------------------------------------------------------------------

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
    // The position of a node ties everything together: node i has key i, takes its text from
    // PreviewTexts[i] and its custom file from icons_[i]. Adding or moving a node means changing
    // all of them alike.
    for (int i = 0; i < 8; ++i) {
        auto* node = new QTreeWidgetItem(TreeView1);
        node->setData(0, Qt::UserRole, keys.at(i));
    }
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    page->addWidget(TreeView1, 1);

    // Switching to custom icons moves the focus to the tree, whose current node is the one the
    // change button works on. The preview is redrawn during load() as well, because only touch()
    // looks at loading_.
    connect(chkUseDefaultIcons, &QCheckBox::toggled, this, [this](bool on) {
        cmdChangeTvwIcon->setEnabled(!on);
        if (!on) TreeView1->setFocus();
        refillPreview();
        touch();
    });
    // Connected after addItems(), which already selects the first entry; otherwise the preview
    // would be drawn while the page is still being built.
    connect(cboIconsSize, &QComboBox::currentIndexChanged, this, [this] {
        refillPreview();
        touch();
    });
    connect(cmdChangeTvwIcon, &QPushButton::clicked, this, &IconsPage::cmdChangeTvwIcon_Click);
    // A double click does the same as the button. It needs its own check, because the tree stays
    // enabled while the button is disabled for default icons.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!chkUseDefaultIcons->isChecked()) cmdChangeTvwIcon_Click();
    });
}

// The entries themselves are the numbers, so the text "32" gives the size 32 without a table.
int IconsPage::chosenSize() const {
    return cboIconsSize->currentText().toInt();
}

void IconsPage::load(const settings::Settings& s) {
    loading_ = true;
    // The settings count icons from 1 and icons_ counts from 0, so Icon[3] lands in icons_[2]. The
    // paths are copied first because the controls set below can redraw the preview from them.
    for (int n = 1; n <= 8; ++n) icons_[static_cast<std::size_t>(n - 1)] = settings::TextOf(s.Icon[n]);
    useDefault_ = s.UseDefaultIcons;
    // Only the value 1 means default icons; 0 and all other values show the box cleared.
    chkUseDefaultIcons->setChecked(s.UseDefaultIcons == 1);
    cmdChangeTvwIcon->setEnabled(s.UseDefaultIcons != 1);
    // Only 16 and 32 are offered; any larger size shows as 32.
    cboIconsSize->setCurrentIndex(s.IconsSize > 16 ? 1 : 0);
    for (int i = 0; i < 8; ++i)
        if (ctx_.message)
            TreeView1->topLevelItem(i)->setText(0, ctx_.message(PreviewTexts[static_cast<std::size_t>(i)]));
    // Needed even though the handlers redraw too: if neither the box nor the size changed, no
    // handler ran and the new paths would not be seen.
    refillPreview();
    loading_ = false;
}

// An unchecked box keeps a loaded 2 as 2, while a loaded 1 becomes 0 because the user must have
// cleared the box.
void IconsPage::save(settings::Settings& s) const {
    // Any value other than 1 means custom icons; an untouched one stays.
    s.UseDefaultIcons = chkUseDefaultIcons->isChecked() ? 1 : (useDefault_ == 1 ? 0 : useDefault_);
    // What is written is the size on show, so a loaded 24, shown as 32, is saved as 32.
    s.IconsSize = static_cast<std::int16_t>(chosenSize());
    for (int n = 1; n <= 8; ++n) {
        const std::string& icon = icons_[static_cast<std::size_t>(n - 1)];
        // An icon that has no value in the record gets none while its path is empty; one that has
        // a value is overwritten even by an empty path.
        if (!icon.empty() || s.Icon[n]) s.Icon[n] = icon;
    }
}

void IconsPage::resetDefaults(settings::Settings& s) const {
    // The custom icon files stay as they are.
    s.UseDefaultIcons = 1;
    s.IconsSize = 16;
}

// Rebuilds ImageList1 and the tree's icons from the current box, size and paths. Each node tries
// its custom file first and ends up with the built-in picture if default icons are chosen, the
// path is empty, the file does not exist or loading it gives no picture.
void IconsPage::refillPreview() {
    ImageList1.clear();
    const int size = chosenSize();
    const QStringList& keys = itemImageKeys();
    const bool custom = !chkUseDefaultIcons->isChecked();
    for (int i = 0; i < 8; ++i) {
        QPixmap picture;
        const QString file = QString::fromStdString(icons_[static_cast<std::size_t>(i)]);
        if (custom && !file.isEmpty()) {
            // icons_ holds paths in their stored form, which must be turned into host paths before
            // the file can be looked up. Without a converter the path is used as it is.
            const QString host = ctx_.toHostPath ? ctx_.toHostPath(file) : file;
            if (QFileInfo(host).isFile()) picture = loadIconFile(host, size);
        }
        // One fallback for all the cases above, so a missing file never leaves a node without a
        // try at the built-in picture.
        if (picture.isNull()) picture = itemPixmap(keys.at(i), size);
        ImageList1.insert(keys.at(i), picture);
        TreeView1->topLevelItem(i)->setIcon(0, QIcon(picture));
    }
    TreeView1->setIconSize(QSize(size, size));
}

// Lets the user pick a picture file for the current node. The picture is measured before it is
// accepted, and a refused one leaves icons_ and the preview unchanged.
void IconsPage::cmdChangeTvwIcon_Click() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || !ctx_.prompt) return;
    // Counted from 1 like the icons in the settings; the access to icons_ below takes the 1 off
    // again.
    const int n = TreeView1->indexOfTopLevelItem(node) + 1;
    FileDialogRequest request;
    request.title = QStringLiteral("Select icon for  (") + node->text(0) + QLatin1Char(')');
    request.filter = QStringLiteral("Picture File (*.ico *.bmp *.png);;All Files (*)");
    const QString chosen = ctx_.prompt->openFile(this, request);
    // An empty answer means that no file was chosen; nothing is signalled, and the focus returns
    // to the tree.
    if (chosen.isEmpty()) {
        TreeView1->setFocus();
        return;
    }
    // Both signals go out as soon as a file is chosen, before its picture is measured.
    touch();
    emit customIconPicked();
    // An invalid size stands for a file that gives no icon. Otherwise both sides may be up to 48:
    // 48 by 48 is accepted, 49 by 16 is refused with a message.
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
        // Kept in the stored form, as load() delivers it and save() writes it. The record itself
        // does not change until save().
        icons_[static_cast<std::size_t>(n - 1)] =
            (ctx_.toWindowsPath ? ctx_.toWindowsPath(chosen) : chosen).toStdString();
        refillPreview();
    }
    TreeView1->setFocus();
}

// --- Colour and font -------------------------------------------------------------

ColorFontPage::ColorFontPage(const PageContext& context, QWidget* parent) : OptionsPage(context, parent) {
    setObjectName("picOptions(2)");
    auto* page = new QGridLayout(this);
    struct Field {
        const char* frameName;
        int frameNumber;
        int labels[2];
    };
    // Three frames with two swatches each. The swatch index is f * 2 + k, so the second swatch of
    // Frame8 is 1 * 2 + 1 = 3; the same index is used in colors_, and the order here must match
    // the lists in load() and save().
    const Field frames[3] = {
        {"Frame7", 1051, {1052, 1053}}, {"Frame8", 1054, {1052, 1053}}, {"Frame9", 1055, {1057, 1059}}};
    for (int f = 0; f < 3; ++f) {
        QGroupBox* box = frame(this, frames[f].frameName, frames[f].frameNumber);
        auto* grid = new QGridLayout(box);
        for (int k = 0; k < 2; ++k) {
            const int index = f * 2 + k;
            auto* swatch = new QLabel(box);
            swatch->setObjectName(QStringLiteral("lblColorChange(%1)").arg(index));
            swatch->setProperty(TagProperty, QStringLiteral("9999"));
            swatch->setFrameShape(QFrame::Box);
            swatch->setFixedSize(40, 20);
            // Without this the label would not paint its Window colour, which is how showColors()
            // displays the choice.
            swatch->setAutoFillBackground(true);
            swatch->setCursor(Qt::PointingHandCursor);
            // A QLabel has no click signal, so the page watches the mouse events of its swatches
            // in eventFilter().
            swatch->installEventFilter(this);
            lblColorChange[static_cast<std::size_t>(index)] = swatch;
            // The temporary byte array lives until the end of this statement, and label() copies
            // the name into a QString before that.
            QLabel* caption =
                label(box, QStringLiteral("lblColorCaption(%1)").arg(index).toLatin1().constData(),
                      frames[f].labels[k]);
            grid->addWidget(caption, k, 0);
            grid->addWidget(swatch, k, 1);
        }
        // The frames take the cells (0,0), (0,1) and (1,0); the font frame fills the free cell
        // (1,1).
        page->addWidget(box, f / 2, f % 2);
    }
    QGroupBox* fontFrame = frame(this, "Frame3", 1065);
    auto* fontBox = new QVBoxLayout(fontFrame);
    lblFontSample = new QLabel(fontFrame);
    lblFontSample->setObjectName("lblFontSample");
    cmdChangeFont = new QPushButton(QStringLiteral("1044"), fontFrame);
    cmdChangeFont->setObjectName("cmdChangeFont");
    setTag(*cmdChangeFont, 1044);
    chkApllyFontToCmdProperty = checkBox(fontFrame, "chkApllyFontToCmdProperty", 1066);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(lblFontSample, 1);
    fontRow->addWidget(cmdChangeFont);
    fontBox->addLayout(fontRow);
    fontBox->addWidget(chkApllyFontToCmdProperty);
    page->addWidget(fontFrame, 1, 1);
    // Row 2 holds nothing and takes up the spare height, so the frames stay at the top.
    page->setRowStretch(2, 1);

    connect(cmdChangeFont, &QPushButton::clicked, this, &ColorFontPage::cmdChangeFont_Click);
    connect(chkApllyFontToCmdProperty, &QCheckBox::toggled, this, [this] { touch(); });
}

// Turns the release of a mouse button on a swatch into a colour choice. Returning true ends the
// event there; everything else goes on to the base class.
bool ColorFontPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 6; ++i)
            if (watched == lblColorChange[static_cast<std::size_t>(i)]) {
                pickColor(i);
                return true;
            }
    return OptionsPage::eventFilter(watched, event);
}

void ColorFontPage::load(const settings::Settings& s) {
    loading_ = true;
    // This order is the swatch order, and save() reads the same positions back. The values stay
    // raw, so a palette reference survives a load and save unless the user picks a new colour.
    colors_ = {s.ForegroundColor,      s.BackgroundColor,        s.CurrentMenuForecolor,
               s.CurrentMenuBackcolor, s.SeparatorLineForecolor, s.BrokenLinkForeColor};
    fontName_ = s.FontName;
    fontScript_ = s.FontScript;
    fontSize_ = s.FontSize;
    fontStyle_ = s.FontStyle;
    chkApllyFontToCmdProperty->setChecked(s.ApllyFontToCmdProperty != 0);
    // Colours and font have no controls that signal a change, so the swatches and the sample must
    // be redrawn by hand after the members are set.
    showColors();
    showFont();
    loading_ = false;
}

// The values come from the members, not from the widgets. The check box is compared with the
// record passed in: a 2 there stays 2 while the box is checked and becomes 0 when it is cleared.
void ColorFontPage::save(settings::Settings& s) const {
    s.ForegroundColor = colors_[0];
    s.BackgroundColor = colors_[1];
    s.CurrentMenuForecolor = colors_[2];
    s.CurrentMenuBackcolor = colors_[3];
    s.SeparatorLineForecolor = colors_[4];
    s.BrokenLinkForeColor = colors_[5];
    s.FontName = fontName_;
    s.FontScript = fontScript_;
    s.FontSize = fontSize_;
    s.FontStyle = fontStyle_;
    // Any nonzero value counts as on; an untouched one stays.
    if (chkApllyFontToCmdProperty->isChecked() != (s.ApllyFontToCmdProperty != 0))
        s.ApllyFontToCmdProperty = chkApllyFontToCmdProperty->isChecked() ? 1 : 0;
}

void ColorFontPage::resetDefaults(settings::Settings& s) const {
    settings::SetColorFontDefaults(s);
}

void ColorFontPage::showColors() {
    for (int i = 0; i < 6; ++i) {
        QLabel* swatch = lblColorChange[static_cast<std::size_t>(i)];
        // Changes a copy of the swatch's palette and sets it back. The stored value is resolved
        // against the page's palette instead, since the swatch's own Window colour has already
        // been replaced by an earlier choice.
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window,
                         storedToColor(colors_[static_cast<std::size_t>(i)], this->palette()));
        swatch->setPalette(palette);
        swatch->setText(QString());
    }
}

// The sample uses the font built from the stored name, size and style, and prints the stored size
// rather than asking the font for it.
void ColorFontPage::showFont() {
    const QFont font = treeFontOf(fontName_, fontSize_, fontStyle_);
    lblFontSample->setFont(font);
    lblFontSample->setText(QStringLiteral("%1, %2 pt").arg(font.family()).arg(fontSize_));
}

// Opens the colour choice with the current colour of the swatch. Without a prompt, with an index
// outside 0 to 5, or without a chosen colour, nothing changes and nothing is signalled.
void ColorFontPage::pickColor(int index) {
    if (!ctx_.prompt || index < 0 || index > 5) return;
    const auto chosen =
        ctx_.prompt->pickColor(this, storedToColor(colors_[static_cast<std::size_t>(index)], palette()), {});
    if (!chosen) return;
    // From here on the entry is a fixed colour, even if it was a palette reference that followed
    // the palette before.
    colors_[static_cast<std::size_t>(index)] = colorToStored(*chosen);
    showColors();
    touch();
}

void ColorFontPage::cmdChangeFont_Click() {
    if (!ctx_.prompt) return;
    const auto chosen = ctx_.prompt->pickFont(this, treeFontOf(fontName_, fontSize_, fontStyle_), {});
    if (!chosen) return;
    // Replaces name, size and style together; fontScript_ keeps its loaded value.
    fontToSettings(*chosen, fontName_, fontSize_, fontStyle_);
    // Keeps the size within 1 to 72 points: 96 becomes 72, and the -1 of a font sized in pixels
    // becomes 1.
    fontSize_ = std::clamp<std::int16_t>(fontSize_, 1, 72);
    showFont();
    touch();
}

// --- Operation ------------------------------------------------------------------

OperationPage::OperationPage(const PageContext& context, QWidget* parent) : OptionsPage(context, parent) {
    setObjectName("picOptions(3)");
    auto* page = new QVBoxLayout(this);
    QGroupBox* Frame2 = frame(this, "Frame2", 1101);
    auto* auto_ = new QVBoxLayout(Frame2);
    chkAutoChangeTitle = checkBox(Frame2, "chkAutoChangeTitle", 1102);
    chkRemoveExtension = checkBox(Frame2, "chkRemoveExtension", 1103);
    chkAutoCreateCommand = checkBox(Frame2, "chkAutoCreateCommand", 1104);
    auto_->addWidget(chkAutoChangeTitle);
    auto* indent = new QHBoxLayout;
    indent->addSpacing(20);
    indent->addWidget(chkRemoveExtension);
    auto_->addLayout(indent);
    auto_->addWidget(chkAutoCreateCommand);
    page->addWidget(Frame2);
    auto* networkFrame = new QGroupBox(this);
    networkFrame->setObjectName("fraSearchForNetworkPaths");
    auto* network = new QVBoxLayout(networkFrame);
    chkSearchForNetworkPaths = checkBox(networkFrame, "chkSearchForNetworkPaths", 1107);
    network->addWidget(chkSearchForNetworkPaths);
    page->addWidget(networkFrame);
    Frame5 = frame(this, "Frame5", 1111);
    auto* exportBox = new QVBoxLayout(Frame5);
    chkAlwaysExport = checkBox(Frame5, "chkAlwaysExport", 1112);
    chkAlwaysRemindMe = checkBox(Frame5, "chkAlwaysRemindMe", 1113);
    exportBox->addWidget(chkAlwaysExport);
    auto* indent2 = new QHBoxLayout;
    indent2->addSpacing(20);
    indent2->addWidget(chkAlwaysRemindMe);
    exportBox->addLayout(indent2);
    page->addWidget(Frame5);
    page->addStretch(1);
    // Only the display depends on the mode; the boxes in the frame are loaded and saved in every
    // mode.
    Frame5->setVisible(context.programMode == 1);

    // The extension box is only disabled, not cleared, so its choice is still there when titles
    // are switched on again.
    connect(chkAutoChangeTitle, &QCheckBox::toggled, this, [this](bool on) {
        chkRemoveExtension->setEnabled(on);
        touch();
    });
    // The two export choices exclude each other. Exporting always makes the reminder pointless, so
    // it is cleared and disabled; switching that off checks the reminder by default.
    connect(chkAlwaysExport, &QCheckBox::toggled, this, [this](bool on) {
        chkAlwaysRemindMe->setEnabled(!on);
        chkAlwaysRemindMe->setChecked(!on);
        touch();
    });
    for (QCheckBox* b :
         {chkRemoveExtension, chkAutoCreateCommand, chkSearchForNetworkPaths, chkAlwaysRemindMe})
        connect(b, &QCheckBox::toggled, this, [this] { touch(); });
}

// SetOperationTabSettings
void OperationPage::load(const settings::Settings& s) {
    loading_ = true;
    chkAutoChangeTitle->setChecked(s.AutoChangeTitle != 0);
    // Set directly as well, because the handler does not run when the title box already had the
    // loaded state.
    chkRemoveExtension->setEnabled(s.AutoChangeTitle != 0);
    chkRemoveExtension->setChecked(s.RemoveExtension != 0);
    chkAutoCreateCommand->setChecked(s.AutoCreateCommand != 0);
    chkSearchForNetworkPaths->setChecked(s.SearchForNetworkPaths != 0);
    chkAlwaysExport->setChecked(s.AlwaysExport != 0);
    chkAlwaysRemindMe->setEnabled(s.AlwaysExport == 0);
    // Must stay last: setting the export box can run the handler that checks the reminder, and
    // this line replaces that with the loaded value. While AlwaysExport is on, the reminder shows
    // cleared whatever the record holds.
    chkAlwaysRemindMe->setChecked(s.AlwaysExport == 0 && s.AlwaysRemindMe != 0);
    loading_ = false;
}

// Writes plain 0 or 1 for all six flags, so another nonzero value in the record becomes 1.
// Disabled boxes are read as well.
void OperationPage::save(settings::Settings& s) const {
    s.AutoChangeTitle = flag(chkAutoChangeTitle);
    s.RemoveExtension = flag(chkRemoveExtension);
    s.AutoCreateCommand = flag(chkAutoCreateCommand);
    s.SearchForNetworkPaths = flag(chkSearchForNetworkPaths);
    s.AlwaysExport = flag(chkAlwaysExport);
    s.AlwaysRemindMe = flag(chkAlwaysRemindMe);
}

void OperationPage::resetDefaults(settings::Settings& s) const {
    settings::SetOperationDefaults(s);
}

// --- Language -------------------------------------------------------------------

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
    page->addStretch(1);

    // The list shows the file name without its last suffix, and the full host path travels with
    // the item for the click handler. It is filled once, when the page is built.
    for (const QString& file : shippedLanguageFiles()) {
        auto* item = new QListWidgetItem(QFileInfo(file).completeBaseName(), lstLanguageFiles);
        item->setData(Qt::UserRole, file);
    }

    // The two radio buttons share a parent and exclude each other, so watching one of them covers
    // a change in both directions.
    connect(optUseDefaultLanguage, &QRadioButton::toggled, this, [this](bool on) {
        enableFileChoice(!on);
        touch();
    });
    connect(txtLanguageFilePath, &QLineEdit::textEdited, this, [this] { touch(); });
    connect(cmdBrowseForLangFile, &QPushButton::clicked, this, &LanguagePage::cmdBrowseForLangFile_Click);
    connect(lstLanguageFiles, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString host = item->data(Qt::UserRole).toString();
        optUseOtheLanguage->setChecked(true);
        // The field holds the stored form of the path. setText() does not emit textEdited, which
        // is why touch() is called here.
        txtLanguageFilePath->setText(ctx_.toWindowsPath ? ctx_.toWindowsPath(host) : host);
        touch();
    });
}

// Collects the *.lng files of three folders in a fixed order, sorted by name within each. A folder
// that does not exist adds nothing, and a name found in two folders is listed twice.
QStringList LanguagePage::shippedLanguageFiles() const {
    QStringList files;
    // An empty path would make QDir use the current directory, so no folder means no files.
    if (ctx_.programFolder.isEmpty()) return files;
    // Beside the program, in its lang folder, or where an installation keeps them.
    for (const QString& sub : {QString(), QStringLiteral("lang"), QStringLiteral("../share/menuvane/lang")}) {
        const QDir dir(QDir(ctx_.programFolder).filePath(sub));
        for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name))
            files << info.absoluteFilePath();
    }
    return files;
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
    // Both calls are needed: in an exclusive pair the checked button cannot be switched off by
    // itself, only by switching the other one on.
    optUseOtheLanguage->setChecked(!builtin);
    // Does not rely on the handler, which stays quiet if the first button kept its state, as on a
    // new page with another language chosen.
    enableFileChoice(!builtin);
    txtLanguageFilePath->setText(QString::fromStdString(settings::TextOf(s.LanguageFile)));
    loading_ = false;
}

void LanguagePage::save(settings::Settings& s) const {
    const bool builtin = optUseDefaultLanguage->isChecked();
    // Written only when on and off really change, so a nonzero value other than 1 stays as it is
    // while the built-in language remains chosen.
    if (builtin != (s.UseDefaultLanguage != 0)) s.UseDefaultLanguage = builtin ? 1 : 0;
    const std::string path = txtLanguageFilePath->text().toStdString();
    // The path is saved even when the built-in language is chosen, so it is still there on
    // switching back. A record without a path gets none while the field is empty.
    if (s.LanguageFile || !path.empty()) s.LanguageFile = path;
}

void LanguagePage::resetDefaults(settings::Settings& s) const {
    settings::SetLanguageDefaults(s);
}

// Picks a language file and puts its stored path into the field. A cancelled choice leaves the
// field alone and signals nothing.
void LanguagePage::cmdBrowseForLangFile_Click() {
    if (!ctx_.prompt) return;
    FileDialogRequest request;
    request.filter = QStringLiteral("Language file (*.lng);;All Files (*)");
    const QString current = txtLanguageFilePath->text();
    if (!current.isEmpty()) {
        // The file dialog needs a host path, so the field's text is converted back first. The
        // dialog then starts in the folder of the current file, or in the program folder when the
        // field is empty.
        const QString host = ctx_.toHostPath ? ctx_.toHostPath(current) : current;
        request.initialFolder = QFileInfo(host).absolutePath();
    } else {
        request.initialFolder = ctx_.programFolder;
    }
    const QString chosen = ctx_.prompt->openFile(this, request);
    if (chosen.isEmpty()) return;
    txtLanguageFilePath->setText(ctx_.toWindowsPath ? ctx_.toWindowsPath(chosen) : chosen);
    // Needed because setText() does not count as an edit by the user.
    touch();
}

}  // namespace mv::ui
