// The property panel's boxes and the keyboard, the wheel and the completer:
// what Qt would do on its own that the panel does otherwise.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "ui/panel/PropertyPanel.h"
#include "ui/tree/UndoableEditor.h"

namespace mv::ui {

bool PropertyPanel::eventFilter(QObject* watched, QEvent* event) {
    if (panelEvent(watched, event) || completerEvent(watched, event) ||
        wheelOverUnfocusedBox(watched, event) || wheelInCommandBox(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool PropertyPanel::completerEvent(QObject* watched, QEvent* event) {
    QCompleter* completer = cboCommandList->completer();
    if (event->type() != QEvent::KeyPress || !completer || watched != completer->popup()) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    QAbstractItemView* list = completer->popup();
    const QModelIndex entry = list->currentIndex();
    // Without a highlighted entry Enter is the box's own.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !list->isVisible() || !entry.isValid())
        return false;
    // Left to the completer, Enter would first reach the box (storing the typed
    // text and moving on) and only then complete, into the next item.
    list->hide();
    if (cboCommandList_Click(entry.data(completer->completionRole()).toString())) {
        SelectNextCommand();
        cboCommandList->lineEdit()->selectAll();
    }
    return true;
}

bool PropertyPanel::wheelOverUnfocusedBox(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    auto* box = qobject_cast<QComboBox*>(watched);
    if (!box || (box != cboCommandList && box != cboShortcutKeys && box != cboWindowState) || box->hasFocus())
        return false;
    // Ignored, the wheel goes on to the widgets around the box.
    event->ignore();
    return true;
}

bool PropertyPanel::wheelInCommandBox(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || watched != cboCommandList || !cboCommandList->hasFocus())
        return false;
    const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (steps == 0) return false;
    // A refused pick shows the item's own command again, without an entry to step on from.
    const int from = cboCommandList->currentIndex() >= 0 ? cboCommandList->currentIndex() : lastPickedEntry_;
    const int to = std::clamp(from + (steps < 0 ? 1 : -1), 0, cboCommandList->count() - 1);
    if (to != from && to >= 0) {
        cboCommandList->setCurrentIndex(to);
        lastPickedEntry_ = to;
        cboCommandList_Click(cboCommandList->itemData(to).toString());
    }
    return true;
}

bool PropertyPanel::panelEvent(QObject* watched, QEvent* event) {
    // The shortcut is checked and stored whenever its box is left, however
    // the entry was chosen (its own list, or another window, taking the focus
    // is no leaving).
    if (event->type() == QEvent::FocusOut && watched == cboShortcutKeys &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        CheckShortcutKey();
        return false;
    }
    if (event->type() != QEvent::FocusIn) return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || (box != txtParameters && box != txtStartPath && box != cboCommandList->lineEdit()))
        return false;
    // Coming back from a popup (the completer's list) or another window is
    // no new visit of the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
    if (editor_) editor_->endTyping();
    // The parameter popup gives the box the focus and keeps its selection.
    if (box == txtParameters && blnParamMenuOpen_) return false;
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return false;
}

}  // namespace mv::ui
