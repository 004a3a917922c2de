#pragma once
// The property panel below the tree: the command, parameters, start path,
// shortcut key and window state of the item the window shows in it. It
// follows the document, so that an undo shows at once; every change it makes
// is a step of the editor's undo stack.
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/DocumentEdit.h"
#include "core/Result.h"
#include "core/TextId.h"
#include "ui/support/LanguageApply.h"

class QAction;
class QComboBox;
class QDialog;
class QFont;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;

namespace mv {
class MenuDocument;
}
namespace mv::host {
class Platform;
}
namespace mv::settings {
struct Settings;
}
namespace mv::tc {
class TargetResolver;
struct CatalogueEntry;
}  // namespace mv::tc

namespace mv::ui {

class UndoableEditor;
class Prompt;

// What the panel needs of the window around it; every member is set.
struct PanelEnvironment {
    Prompt* prompt = nullptr;
    const host::Platform* platform = nullptr;  // stored paths to this machine's and back
    tc::TargetResolver* targets = nullptr;     // where a command's program or folder is
    const settings::Settings* settings = nullptr;
    std::function<QString(int)> text;           // texts by number
    std::function<std::string()> settingsFile;  // holds the parameter list
    std::function<int()> programMode;           // the rows of the start menu or of the directory menu
    std::function<double()> twipsPerPixel;
    std::function<QString()> editMenuTitle;  // the Edit menu as the language names it
    // Moves the selection to an item and shows it in the tree (Enter, picks
    // that move on); the window then shows the item here.
    std::function<void(MenuNode&)> select;
    std::function<void()> addCommand;  // a new command after the selection
    std::function<void()> focusTree;
    std::function<int(QDialog&)> runDialog;  // one of the program's own dialogs
    LanguageHook language;
    std::function<void(const Status&)> reportFailure;
    std::function<void(const QString& text, int timeout)> showStatus;
};

class PropertyPanel : public QWidget, private DocumentObserver {
    Q_OBJECT
public:
    explicit PropertyPanel(PanelEnvironment environment, QWidget* parent = nullptr);
    ~PropertyPanel() override;

    // The menu shown and the owner of its undo steps; the panel lets go of
    // both (detach) before either goes.
    void attach(MenuDocument& doc, UndoableEditor& editor);
    void detach();
    // The item to show; the rows serve commands only.
    void showItem(MenuNode* node);
    // The internal commands the command box offers.
    void setCatalogue(const std::vector<tc::CatalogueEntry>& entries);
    // The shortcut keys and window states, in the language's texts.
    void loadLists();
    // After a change of language: the texts of those lists and of the
    // parameter popup's editor entry, the rest as it was.
    void retranslateLists();

    // The height the rows of the current mode take; the window gives the width.
    int heightForRows() const;
    // The rows of the current mode, the path row named as the mode names it
    // (again after a change of language).
    void showModeRows();
    // The font of the boxes; their rows follow its height.
    void setFieldFont(const QFont& font);

    // The next command among the following siblings of the item shown.
    void SelectNextCommand();
    // Stores the command box's text into the command shown.
    void CommitCommandBox();
    // True when another item already uses the command and the user declines
    // to use it again (letter case ignored).
    bool CheckDuplicateCommand(const QString& command);
    // Rebuilds the parameter popup from the stored list.
    void ReadParametersList();
    // A new target for the item: its caption follows the pick (AutoChangeTitle)
    // unless the pick only fixes the target of an item that has its caption.
    enum class Pick { SetsCaption, FixesTarget };
    void BrowseForProgram(Pick pick = Pick::SetsCaption);
    void BrowseForFolderLink(Pick pick = Pick::SetsCaption);
    void AutoAdvance();
    // The properties of the command's target (Edit > Properties).
    void mnuEditProperties_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The undo step's name for the path field of the mode.
    int pathStepName() const;
    // The parameter popup's editor entry, named as the Edit menu is.
    void retranslateParameterMenu();
    // The document told of a change: the item shown is filled in again, unless
    // the change is the panel's own (the boxes hold it already, the caret where
    // the user left it).
    void changed(const MenuNode& node) override;
    void removed(const MenuNode& parent, std::size_t index) override;
    bool push(MenuEdit edit, const QString& text, bool mergeable = false);
    bool pushAll(std::vector<MenuEdit> edits, const QString& text, const std::string& selectKey);

    void connectRows();
    bool startMenuRows() const;
    void layoutRows();
    // The boxes from the item shown, without a step.
    void fill();
    // The box's picture is that of the catalogue entry it shows, or none.
    void showCommandText(const QString& text);
    MenuNode* shownNode() const;
    // The command shown; null when anything else is.
    MenuNode* selectedCommand() const;
    QString message(int number) const { return env_.text(number); }
    QString message(TextId id) const { return message(textNumber(id)); }
    QString panelStepText(int number) const;
    QString hostPath(const QString& windowsPath) const;
    QString windowsPath(const QString& hostPath) const;

    // Focus steps of the boxes (from eventFilter); never swallows.
    bool panelEvent(QObject* watched, QEvent* event);
    // Enter on a highlighted entry of the command box's completer list: the
    // entry for the item shown, then on to the next command. True when taken.
    bool completerEvent(QObject* watched, QEvent* event);
    // True (the event ignored) for the wheel over a list box without the focus.
    bool wheelOverUnfocusedBox(QObject* watched, QEvent* event);
    // The wheel in the command box steps on from the entry last picked, even a refused one.
    bool wheelInCommandBox(QObject* watched, QEvent* event);

    // One typed change of a field (typing into one field merges into one step).
    void storeTypedField(RowField field, const QString& text, int stepName);
    // True when the entry was stored into the command shown.
    bool cboCommandList_Click(const QString& entry);
    // Takes back the step of the text just typed into the shown command's box.
    void dropTypedCommand(const std::string& key);
    void cboShortcutKeys_Click(int index);
    // Asks about another item holding the shortcut shown, and stores it.
    void CheckShortcutKey();
    bool holdsCommandFields(const ItemRow& row) const;
    void cboWindowState_Click(int index);
    void cmdParamList_Click();
    void mnuParaList_Click(QAction* item);
    void cmdBrowseForFolder_Click();
    QString PickFolder(const QString& title, const QString& initialFolder);
    // Where a picker opens (a host path): the folder given (a stored path)
    // when it is there, else drive C:, else the home folder.
    QString pickerStart(const std::string& folder) const;

    PanelEnvironment env_;
    MenuDocument* doc_ = nullptr;
    UndoableEditor* editor_ = nullptr;
    std::string shownKey_;  // the item shown; its node is looked up each time

    QComboBox* cboCommandList = nullptr;
    QLineEdit* txtParameters = nullptr;
    QLineEdit* txtStartPath = nullptr;
    QComboBox* cboShortcutKeys = nullptr;
    QComboBox* cboWindowState = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QPushButton* cmdParamList = nullptr;
    QPushButton* cmdBrowseForFolder = nullptr;
    std::array<QLabel*, 4> Label2{};  // the four row labels
    QLabel* Label3 = nullptr;         // hidden: "Target Path :"
    QLabel* Label4 = nullptr;         // hidden: "Start Path :"
    QMenu* mnuParameters = nullptr;
    QString strCommandPath_;  // the command box's text without a leading "cd "
    bool blnParamMenuOpen_ = false;
    bool fillingPanel_ = false;
    int lastPickedEntry_ = -1;
    int shownShortcut_ = 0;  // the shortcut entry the item was shown with
    bool storing_ = false;   // a change of the panel's own is on its way to the document
};

}  // namespace mv::ui
