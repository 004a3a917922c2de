#pragma once
// Every dialog the editor shows to ask or tell the user goes through this
// interface, so that tests can answer them with a scripted fake.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/Feedback.h"

class QDialog;
class QWidget;

namespace mv::ui {

// A message in the editor's own strings.
inline MessageRequest messageBox(int number, const QString& text, MessageIcon icon,
                                 MessageButtons buttons = MessageButtons::Ok, const QString& title = {},
                                 Answer defaultButton = Answer::None) {
    return MessageRequest{number, text.toStdString(), icon, buttons, title.toStdString(), defaultButton};
}
inline MessageRequest messageBox(TextId id, const QString& text, MessageIcon icon,
                                 MessageButtons buttons = MessageButtons::Ok, const QString& title = {},
                                 Answer defaultButton = Answer::None) {
    return messageBox(textNumber(id), text, icon, buttons, title, defaultButton);
}

struct FileDialogRequest {
    QString title;
    QString filter;         // Qt filter string, e.g. "Ini files (*.ini);;All files (*)"
    QString initialFolder;  // host path
    QString initialName;
    bool mustExist = true;  // open dialogs: the file must exist
    bool confirmOverwrite = true;
};

class Prompt {
public:
    virtual ~Prompt() = default;

    virtual Answer message(QWidget* parent, const MessageRequest& request) = 0;
    // Host paths; empty when cancelled.
    virtual QString openFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString pickFolder(QWidget* parent, const QString& title, const QString& initialFolder) = 0;
    // Text-input box; ok false when cancelled.
    virtual QString inputText(QWidget* parent, const QString& title, const QString& label,
                              const QString& initial, bool* ok) = 0;
    // Runs one of the program's own modal dialogs (export review, about, ...).
    // The real prompt calls dialog.exec(); a fake can work the dialog's
    // widgets by objectName and close it instead.
    virtual int exec(QDialog& dialog) = 0;
    // Colour and font pickers; nullopt when cancelled.
    virtual std::optional<QColor> pickColor(QWidget* parent, const QColor& initial, const QString& title) = 0;
    virtual std::optional<QFont> pickFont(QWidget* parent, const QFont& initial, const QString& title) = 0;

    // Folders (host paths) the file and folder dialogs offer beside their own
    // places: the drives of a Wine prefix, which the system does not know.
    void setExtraPlaces(const QStringList& hostFolders) { extraPlaces_ = hostFolders; }
    const QStringList& extraPlaces() const { return extraPlaces_; }

private:
    QStringList extraPlaces_;
};

// The real dialogs.
class QtPrompt : public Prompt {
public:
    Answer message(QWidget* parent, const MessageRequest& request) override;
    QString openFile(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFile(QWidget* parent, const FileDialogRequest& request) override;
    QString pickFolder(QWidget* parent, const QString& title, const QString& initialFolder) override;
    QString inputText(QWidget* parent, const QString& title, const QString& label, const QString& initial,
                      bool* ok) override;
    int exec(QDialog& dialog) override;
    std::optional<QColor> pickColor(QWidget* parent, const QColor& initial, const QString& title) override;
    std::optional<QFont> pickFont(QWidget* parent, const QFont& initial, const QString& title) override;
};

}  // namespace mv::ui
