#pragma once
// The panel shown over the main window while a menu is read or written.
#include <QFrame>

class QLabel;
class QProgressBar;

namespace mv::ui {

class ProgressPanel : public QFrame {
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* parent);

    // Shows the panel centred on its window and lets the event loop run once
    // so that it is painted before the work starts.
    void ShowProgressPanel(const QString& caption, int maximum);
    void setValue(int value);
    void HideProgressPanel();

    QString caption() const;
    int maximum() const;
    int value() const;

private:
    QLabel* caption_;
    QProgressBar* bar_;
    int value_ = 0;
};

}  // namespace mv::ui
