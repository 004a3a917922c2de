/*
 * Edits six colours, the tree font and its script as working copies taken from the settings.
 * load() copies the stored values into members and draws the widgets from them, the pickers change
 * the members and redraw, and save() writes the members back. The check box is the exception: its
 * state lives in the widget alone. One index order ties colors_, the swatches, load() and save()
 * together, so a change to one needs the same change in the others. Colours and fonts are turned
 * into their stored form only when the user picks one, which leaves untouched values exactly as
 * loaded.
 */
#include "ui/options/ColorFontPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "host/CodePages.h"
#include "ui/support/LanguageApply.h"
#include "ui/support/Prompt.h"
#include "ui/support/TreeAppearance.h"

namespace mv::ui {

// A value of zero or more is plain RGB with red in the lowest byte: 33023 is 0x0080FF, which gives
// red 255, green 128, blue 0. A negative value carries a system colour number in its low 31 bits,
// and a number without a case below falls back to the window colour.
QColor storedToColor(std::int32_t stored, const QPalette& palette) {
    if (stored >= 0) return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
    // The unsigned cast and the mask strip the top bit: -2147483643 is 0x80000005, which leaves 5
    // and so the palette's Base colour.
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

// Reverses only the plain RGB form of storedToColor(): red 255, green 128, blue 0 gives 255 +
// 32768 = 33023. The result is never negative, so a palette-based colour that is picked again
// becomes a fixed one. Alpha is dropped.
std::int32_t colorToStored(const QColor& color) {
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

// The style is a bit set, with bold 1, italic 2, strike-out 4 and underline 8, so a bold
// underlined font is stored as 9.
void fontToSettings(const QFont& font, settings::TextSetting& name, std::int16_t& size, std::int16_t& style) {
    name = font.family().toStdString();
    // Qt reports -1 from both calls for a font sized in pixels, so size can come out as -1;
    // cmdChangeFont_Click() raises that to 8 afterwards.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pointSize();
    // Halves go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12.
    size = static_cast<std::int16_t>(std::nearbyint(points));  // the default rounding mode: half to even
    style = static_cast<std::int16_t>((font.weight() == QFont::Bold ? 1 : 0) | (font.italic() ? 2 : 0) |
                                      (font.strikeOut() ? 4 : 0) | (font.underline() ? 8 : 0));
}

ColorFontPage::ColorFontPage(const PageContext& context, QWidget* parent) : OptionsPage(context, parent) {
    setObjectName("picOptions(2)");
    auto* page = new QGridLayout(this);
    struct Field {
        const char* frameName;
        int frameNumber;
        int labels[2];
    };
    // Row f and column k of this table become swatch f * 2 + k, so the second label of Frame9
    // belongs to swatch 5, which load() fills with BrokenLinkForeColor.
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
            // A label does not fill its own background by default, and the colour that
            // showColors() puts into the palette would stay invisible.
            swatch->setAutoFillBackground(true);
            swatch->setCursor(Qt::PointingHandCursor);
            // QLabel has no clicked signal, so the page watches its mouse events in eventFilter().
            swatch->installEventFilter(this);
            lblColorChange[static_cast<std::size_t>(index)] = swatch;
            QLabel* caption =
                label(box, QStringLiteral("lblColorCaption(%1)").arg(index).toLatin1().constData(),
                      frames[f].labels[k]);
            grid->addWidget(caption, k, 0);
            grid->addWidget(swatch, k, 1);
        }
        // The three frames land in cells (0,0), (0,1) and (1,0), which leaves (1,1) for the font
        // frame.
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
    // The scripts as the system's font dialog offers them, by character set.
    cboFontScript = new QComboBox(fontFrame);
    cboFontScript->setObjectName("cboFontScript");
    // The entry gets its text in showFontScript(). Its value 1 is also the initial value of
    // fontScript_.
    cboFontScript->addItem(QString(), 1);
    // Each number listed must be one that codePageForCharset() knows, because its result is
    // dereferenced directly.
    for (int charset : {0, 238, 204, 161, 162, 177, 178, 186, 163, 222, 128, 134, 129, 136})
        cboFontScript->addItem(
            QString::fromStdString(host::codePageTitle(*host::codePageForCharset(charset))), charset);
    auto* scriptRow = new QHBoxLayout;
    scriptRow->addWidget(label(fontFrame, "lblFontScript", textNumber(TextId::FontScriptLabel)));
    scriptRow->addWidget(cboFontScript, 1);
    fontBox->addLayout(scriptRow);
    fontBox->addWidget(chkApllyFontToCmdProperty);
    page->addWidget(fontFrame, 1, 1);
    page->setRowStretch(2, 1);

    // The signals are connected after the combo box is filled, because adding the first entry to
    // an empty box already changes its current index.
    connect(cmdChangeFont, &QPushButton::clicked, this, &ColorFontPage::cmdChangeFont_Click);
    connect(chkApllyFontToCmdProperty, &QCheckBox::toggled, this, [this] { touch(); });
    connect(cboFontScript, &QComboBox::currentIndexChanged, this, [this] {
        // showFontScript() moves the index to match fontScript_; that must not count as a choice
        // by the user.
        if (loading_) return;
        fontScript_ = static_cast<std::int16_t>(cboFontScript->currentData().toInt());
        touch();
    });
}

// Turns the release of any mouse button on a swatch into a colour pick and ends the event there.
// Everything else goes on to the base class.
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
    colors_ = {s.ForegroundColor,      s.BackgroundColor,        s.CurrentMenuForecolor,
               s.CurrentMenuBackcolor, s.SeparatorLineForecolor, s.BrokenLinkForeColor};
    fontName_ = s.FontName;
    fontScript_ = s.FontScript;
    fontSize_ = s.FontSize;
    fontStyle_ = s.FontStyle;
    chkApllyFontToCmdProperty->setChecked(s.ApllyFontToCmdProperty != 0);
    showColors();
    showFont();
    showFontScript();
    loading_ = false;
}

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

// Writes the defaults into the given settings only. The page's own copies and widgets stay as they
// are until load() is called with those settings.
void ColorFontPage::resetDefaults(settings::Settings& s) const {
    settings::SetColorFontDefaults(s);
}

void ColorFontPage::showColors() {
    for (int i = 0; i < 6; ++i) {
        QLabel* swatch = lblColorChange[static_cast<std::size_t>(i)];
        QPalette palette = swatch->palette();
        // The colour is looked up in the page's palette, not the swatch's: the swatch's Window
        // entry holds the colour painted last, which the Window fallback would then return.
        palette.setColor(QPalette::Window,
                         storedToColor(colors_[static_cast<std::size_t>(i)], this->palette()));
        swatch->setPalette(palette);
        swatch->setText(QString());
    }
}

void ColorFontPage::showFont() {
    const QFont font = treeFontOf(fontName_, fontSize_, fontStyle_);
    lblFontSample->setFont(font);
    lblFontSample->setText(QStringLiteral("%1, %2 pt").arg(font.family()).arg(fontSize_));
}

void ColorFontPage::showFontScript() {
    // load() calls this with loading_ already set, so the old value is put back at the end instead
    // of false.
    const bool wasLoading = loading_;
    loading_ = true;
    cboFontScript->setItemText(0, text(TextId::FontScriptDefault));
    int index = cboFontScript->findData(static_cast<int>(fontScript_));
    // A set the list does not name (Symbol, OEM) stays as it is.
    if (index < 0) {
        // Once added, the entry is found by findData() the next time, so the same number is not
        // added twice.
        cboFontScript->addItem(QString::number(fontScript_), static_cast<int>(fontScript_));
        index = cboFontScript->count() - 1;
    }
    cboFontScript->setCurrentIndex(index);
    loading_ = wasLoading;
}

// Does nothing without a prompt or for an index outside 0 to 5, and a cancelled dialog leaves the
// colour as it was.
void ColorFontPage::pickColor(int index) {
    if (!ctx_.prompt || index < 0 || index > 5) return;
    const auto chosen =
        ctx_.prompt->pickColor(this, storedToColor(colors_[static_cast<std::size_t>(index)], palette()), {});
    if (!chosen) return;
    colors_[static_cast<std::size_t>(index)] = colorToStored(*chosen);
    showColors();
    touch();
}

void ColorFontPage::cmdChangeFont_Click() {
    if (!ctx_.prompt) return;
    const auto chosen = ctx_.prompt->pickFont(this, treeFontOf(fontName_, fontSize_, fontStyle_), {});
    if (!chosen) return;
    fontToSettings(*chosen, fontName_, fontSize_, fontStyle_);
    // A picked size of 6 becomes 8 and 96 becomes 72. Only picked fonts are limited; a size that
    // came from load() is kept as stored.
    fontSize_ = std::clamp<std::int16_t>(fontSize_, 8, 72);  // the sizes the font dialog offers
    showFont();
    touch();
}

}  // namespace mv::ui
