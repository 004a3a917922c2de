/*
 * Lays a small panel with a caption and a bar over its parent, with a wait cursor while it is up.
 * Showing it sets the range and paints once; later values are kept exactly, while the bar moves
 * only in visible steps. Each showing is to be followed by one hiding, which takes the cursor off
 * again.
 */
#include "ui/support/ProgressPanel.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace mv::ui {

namespace {
// About 4785 by 1005 twips at 96 dots per inch.
constexpr int PanelWidth = 320;
constexpr int PanelHeight = 67;
}  // namespace

ProgressPanel::ProgressPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("picProgressBar");
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    caption_ = new QLabel(QStringLiteral("   Reading ...Please wait."), this);
    caption_->setObjectName("lblProgress");
    QFont f = caption_->font();
    f.setPointSize(12);
    caption_->setFont(f);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("ProgressBar1");
    bar_->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(caption_);
    layout->addWidget(bar_);
    resize(PanelWidth, PanelHeight);
    // Without an explicit hide the child would appear together with its parent.
    hide();
}

void ProgressPanel::ShowProgressPanel(const QString& caption, int maximum) {
    caption_->setText(caption);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (QWidget* w = parentWidget()) {
        move((w->width() - width()) / 2, (w->height() - height()) / 2);
    }
    raise();
    show();
    // A range of 0 to 0 would make a busy indicator. The range goes first because the bar ignores
    // values outside it.
    bar_->setMaximum(std::max(1, maximum));
    bar_->setValue(1);
    value_ = bar_->value();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressPanel::setValue(int value) {
    value_ = std::min(value, bar_->maximum());
    // Every step the bar shows is painted at once, the event loop not running:
    // a few hundred steps are all a bar of this width can show.
    const int step = std::max(1, bar_->maximum() / 256);
    // With a maximum of 10000 the step is 39: after 1 the bar next moves at 40. The maximum is
    // shown whatever the step, so the bar ends full.
    if (value_ < bar_->value() || value_ - bar_->value() >= step || value_ == bar_->maximum())
        bar_->setValue(value_);
}

void ProgressPanel::HideProgressPanel() {
    // Override cursors form a stack: restoring one for a hidden panel could pop a cursor set
    // elsewhere.
    if (isHidden()) return;
    hide();
    QApplication::restoreOverrideCursor();
}

QString ProgressPanel::caption() const {
    return caption_->text();
}
int ProgressPanel::maximum() const {
    return bar_->maximum();
}
int ProgressPanel::value() const {
    return value_;
}

}  // namespace mv::ui
