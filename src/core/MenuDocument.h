#pragma once
// The menu document: one menu section of one file, loaded into a MenuTree
// and an ItemTable, with the state that goes with it (mode, file, key
// counter). Reading and writing the section live here. Whether it differs
// from the file is the undo stack's business, what is selected or open the
// views'.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/DocumentEdit.h"
#include "core/Feedback.h"
#include "core/IniFile.h"
#include "core/MenuModel.h"
#include "core/Result.h"

namespace mv {

enum ProgramMode : int { DirectoryMenuMode = 0, StartMenuMode = 1 };

class BackupStore;

// Deepest nesting of submenus a menu may have. The file manager's own menus
// go nowhere near it; deeper files are refused rather than read.
inline constexpr int MaxMenuDepth = 64;

// Section of a mode: "user" or "DirMenu".
std::string menuSectionOf(int programMode);

// The file a menu section sends its menu to (RedirectSection); none when the
// key is absent or holds nothing but blanks: such a key sends it nowhere.
std::optional<std::string> RedirectionOf(const IniFile& ini, const std::string& section);

// A failure's reason with the file named as the user knows it (the stored
// path) where it names the path this machine maps it to.
Status NamingStoredPath(Status status, const std::string& hostPath, const std::string& stored);

// Items (commands, separators, submenus) of the menu in a section, counted
// the way the reader reads them.
int CountMenuItems(const IniFile& ini, const std::string& section);

// What the settings say about how a menu is shown; colours and fonts are
// the views' own business.
struct MenuLook {
    std::string rootCaption = "Total Commander Start Menu";
    std::string separatorCaption = "----";
    bool showFileIcon = false;
};

// The SeparatorCaption repeated ten times (empty stays empty).
std::string MakeSeparatorText(const std::string& separatorCaption);
// The caption an item is shown with: the root's and the separators' come
// from the settings as they are now, the others are the item's own.
std::string ShownCaption(const MenuNode& node, const MenuLook& look);

// Finds targets of commands; implemented by the file-manager integration.
class TargetLookup {
public:
    virtual ~TargetLookup() = default;
    // Full path of the program (isFile) or folder found, or NotFoundMarker.
    virtual std::string resolveCommandTarget(const std::string& target, bool isFile) = 0;
    // A file name as the file manager reads it in its settings: variables
    // expanded, a relative name taken in its installation folder. Names it
    // cannot complete stay as they are.
    virtual std::string expandSettingsPath(const std::string& path) { return path; }
    // Image key showing a found program's own icon.
    virtual std::string fileIconKey(const std::string& /*path*/) {
        return std::string(images::ExternalCommand);
    }
    // A lookup that sees the machine as this one does now, for a scan on
    // another thread while this one goes on being used here (its settings may
    // change meanwhile). Null: this one may be shared as it is. Either way
    // the scan asks only resolveCommandTarget.
    virtual std::unique_ptr<TargetLookup> copyForScan() const { return nullptr; }
};

// Everything the document asks of the program around it: the user (messages,
// texts, progress) and the machine's paths.
class DocumentHost : public Feedback {
public:
    // Path of a stored (Windows) file name on this machine.
    virtual std::string toHostPath(const std::string& path) const { return path; }
};

// What a read of a menu section gives back besides the menu itself.
struct ReadResult {
    bool loaded = false;  // a menu was read (false: none in the section, or the file unreadable)
    // The reader mended the menu (a stray closing line dropped, a submenu left
    // open closed): what is shown differs from the file until it is saved.
    bool mended = false;
    std::string selectKey;  // the item to select first: the first item, else the root
    explicit operator bool() const { return loaded; }
};

// A command as the writer writes it: blanks trimmed (the reader trims them),
// an internal command without the description after "(".
std::string WrittenCommand(std::string_view cmd);

// The part of a command that names its program or, after "cd ", its folder:
// the text before the first "/", where the file manager's switches start. A
// host path ("/opt/tools/run", "cd /home/u") is a name from its first "/" and
// is taken whole.
std::string CommandTargetText(std::string_view cmd);

// Image and colour of a command item from its command field (link status).
// A leading "*" (run as administrator) is not part of the program's name; web
// addresses count as commands, shell namespaces ("cd ::{...}") and
// file-system plugin folders ("cd \\\name") as folders, without a look at
// the disk.
struct LinkStatus {
    std::string image;
    bool broken = false;
    std::string target;  // the program or folder found; empty for internal and broken commands
};
LinkStatus ClassifyCommand(const std::string& cmd, TargetLookup& lookup, bool showFileIcon);
// A command's status as far as its text tells (an internal command, none at
// all); what only the disk can tell is left for later (linkStatusPending).
void LeaveLinkStatusPending(MenuNode& node, const std::string& cmd);

// A command whose status waits for a look at the disk, as it stood when the
// look was asked for.
struct LinkQuery {
    std::string key;
    std::string cmd;
};
// Every such command of a document at one moment. A round ends when the
// statuses are asked for afresh (a read, lookUpLinkStatusAgain): what was
// found for an older one is of no use.
struct LinkScanRequest {
    std::uint64_t round = 0;
    std::vector<LinkQuery> queries;
};
// What a look found for a query: the status as ClassifyCommand gives it
// without file icons (those are named when it is applied).
struct FoundLinkStatus {
    std::uint64_t round = 0;
    std::string key;
    std::string cmd;
    LinkStatus status;
};
// The look itself; only the lookup is asked, so it may run on any thread the
// lookup may be used on.
FoundLinkStatus LookUpLinkStatus(std::uint64_t round, const LinkQuery& query, TargetLookup& lookup);

class MenuDocument {
public:
    MenuDocument(DocumentHost& host, TargetLookup& lookup);

    // --- state -------------------------------------------------------------
    int intProgramMode = StartMenuMode;
    std::string strSection = "user";
    std::string strCurrentFile;
    long lngKeyCounter = 0;
    int intNewMenuCount = 0;
    int intNewSubmenuCount = 0;
    int intMenuKeyCount = 0;
    bool blnMenuLoaded = false;
    MenuLook look;
    // Set when the file's menu section sends the menu to another file
    // (RedirectSection): that file as a stored path. The menu is read from and
    // saved into it; the main file's line stays as it is.
    std::string strMenuFile;
    // Where copies of files are kept before their first save; none when null.
    BackupStore* backups = nullptr;

    // The window around the document (messages, texts, path mapping).
    DocumentHost& host() const { return host_; }
    TargetLookup& lookup() const { return lookup_; }
    MenuTree& tree() { return tree_; }
    const MenuTree& tree() const { return tree_; }
    ItemTable& items() { return items_; }
    const ItemTable& items() const { return items_; }
    MenuNode* RootNode() const { return tree_.root(); }

    // Sets the mode and the section that goes with it.
    void setProgramMode(int mode);
    // Resets the key and new-item counters, as every caller of the reader must.
    void resetCounters();

    // --- model operations --------------------------------------------------
    void ClearMenuTree();
    ItemRow& AddItemRow(const std::string& key, const std::string& text);
    // True (after message DirectoryMenuFull/StartMenuFull) when no line can be added.
    bool MenuIsFull();
    // Next key for a new item ("Key_" + raised counter).
    std::string nextItemKey();

    // --- edits -------------------------------------------------------------
    // Every change of the menu goes through apply: it gives back the inverse
    // edit, or nothing when the edit is refused (nothing changed then; see
    // CheckEdit for what the file cannot carry).
    std::optional<MenuEdit> apply(MenuEdit edit);
    void addObserver(DocumentObserver& observer);
    void removeObserver(DocumentObserver& observer);

    // --- reading -----------------------------------------------------------
    // Reads strSection of the file. Returns false when the section held no menu
    // (message NoDirectoryMenu/NoStartMenu shown) or the file could not be read (reason shown).
    // A section that holds RedirectSection is read from the file it names
    // (strMenuFile); a file named there that does not exist gives an empty
    // menu. A menu the reader had to mend (a stray closing line dropped, a
    // submenu left open closed) is reported as mended: it should start
    // changed, so that what is saved and exported is numbered alike. Menus
    // nested deeper than MaxMenuDepth are refused.
    ReadResult ReadStartMenu(const std::string& strFileName);
    // Same, on the file already loaded (string-input entry point); files a
    // redirection names are loaded from disk.
    ReadResult ReadStartMenu(const IniFile& ini, const std::string& strFileName);
    int CountMenuKeys(const IniFile& ini) const;

    // --- link status ---------------------------------------------------------
    // On demand, the reader leaves the link status of commands that only a
    // look at the disk can tell (linkStatusPending) for later: a window shows
    // the menu at once and works the statuses out while it waits for the
    // user (resolvePendingLinkStatus), or when one is needed at once
    // (ensureLinkStatus). Off, every node has its status once read (the
    // default).
    void setLinkStatusOnDemand(bool onDemand) { linkStatusOnDemand_ = onDemand; }
    bool linkStatusOnDemand() const { return linkStatusOnDemand_; }
    // The node with its image and colour worked out, as the reader would have
    // (with the settings it read with).
    MenuNode& ensureLinkStatus(MenuNode& node);
    // Every status still left for later, worked out.
    void resolveAllLinkStatus();
    // Up to `budget` of the statuses left for later, the top level first,
    // each told to the observers (linkStatusFound). Returns how many are left.
    std::size_t resolvePendingLinkStatus(std::size_t budget);
    // Whether any command of the menu still waits for its status, and how many.
    bool hasPendingLinkStatus() const;
    std::size_t pendingLinkStatusCount() const;
    // The commands still waiting, the top level first, for a look elsewhere
    // (another thread); they stay waiting until what is found is applied.
    LinkScanRequest pendingLinkScan() const;
    std::uint64_t linkStatusRound() const { return linkStatusRound_; }
    // Takes what a look found, when it still holds: same round, the item still
    // there, still waiting, its command as it was looked up. Observers are told
    // (linkStatusFound). False when dropped.
    bool applyFoundLinkStatus(const FoundLinkStatus& found);
    // Every command's status left for later again, with the settings as they
    // are now: what is on disk may have changed since it was looked up
    // (a folder created, a program removed). Off demand, worked out at once.
    void lookUpLinkStatusAgain();

    // --- writing -----------------------------------------------------------
    // The keys and values of the section as the writer writes them, in order.
    std::vector<std::pair<std::string, std::string>> MenuSectionEntries() const;
    // The same for some items (each with everything below it), numbered from
    // 1: the section of a file that holds just these items.
    std::vector<std::pair<std::string, std::string>> ItemEntries(
        const std::vector<const MenuNode*>& items) const;
    // Replaces strSection of a loaded file by these entries (MenuSectionEntries);
    // refused, the file unchanged, when the section holds RedirectSection.
    // fileName only names the file in the reason.
    Status ReplaceMenuSection(IniFile& ini, const std::vector<std::pair<std::string, std::string>>& entries,
                              const std::string& fileName) const;
    // Decides, on the file's bytes as just read, whether they may be written
    // over (the editor asks when another program changed them).
    using OverwriteCheck = std::function<bool(const IniFile& onDisk)>;
    // Writes the menu into strSection of a file (one read, one atomic write).
    // Nothing written and message NothingToSave shown when the menu is empty; nothing
    // written, silently, when mayOverwrite declines. A section that holds
    // RedirectSection is written into the file it names (created when
    // missing), the file itself staying as it is; a redirection that loops is
    // refused with its reason. Before the first save of a file in a run, a
    // copy of it goes to the backups; when that fails the user is asked
    // whether to save without one. `written`, when given, receives the file
    // as written (the main file is not: it is checked and kept).
    Status WriteMenuTo(const std::string& fileName, const OverwriteCheck& mayOverwrite = {},
                       IniFile* written = nullptr);
    // The same on the file as this action has already read it, unchanged (a
    // menu written back into the file it came from), so that it is read once.
    Status WriteMenuTo(const std::string& fileName, IniFile onDisk, const OverwriteCheck& mayOverwrite = {},
                       IniFile* written = nullptr);
    // The menu section of a file about to be saved, read back as the reader
    // will read it, against this document: tree shape, captions and every
    // field a save writes. Fails naming the first item that differs.
    Status CheckWrittenMenu(const IniFile& written) const;

    // The file that really holds strSection of fileName, following
    // RedirectSection lines from the file as loaded: its stored path (fileName
    // itself when not redirected) and contents. Fails on a loop or an
    // unreadable file.
    struct MenuFile {
        std::string name;
        IniFile ini;
    };
    Status FindMenuFile(const std::string& fileName, IniFile ini, MenuFile& found) const;

private:
    ReadResult readSection(const IniFile& ini, const std::string& strFileName);
    // What the section holds that the menu read from it (lines lines) leaves out.
    std::string notPartOfMenu(const IniFile& ini, long lines, int lineBreaks, int markerFields) const;
    // Writes an item with everything below it, its lines numbered on from `number`.
    void WriteItem(const MenuNode& item, std::vector<std::pair<std::string, std::string>>& out,
                   int& number) const;
    std::optional<MenuEdit> applyOne(InsertItems& e);
    std::optional<MenuEdit> applyOne(RemoveItems& e);
    std::optional<MenuEdit> applyOne(MoveItem& e);
    std::optional<MenuEdit> applyOne(SetCaption& e);
    std::optional<MenuEdit> applyOne(SetField& e);
    template <class F>
    void notify(F&& f);

    DocumentHost& host_;
    TargetLookup& lookup_;
    // Files that do not look like settings files the user let the menu be written into.
    std::set<std::string> writeIntoForeign_;
    std::vector<DocumentObserver*> observers_;
    MenuTree tree_;
    ItemTable items_;
    bool linkStatusOnDemand_ = false;
    MenuLook readLook_;  // the looks of the last read, for statuses worked out later
    // Items whose status the read left for later, the top level first; those
    // before pendingNext_ have been dealt with.
    std::vector<std::string> pendingLinkStatus_;
    std::size_t pendingNext_ = 0;
    std::uint64_t linkStatusRound_ = 0;
    // The pending items, a level at a time from the root.
    void queuePendingLinkStatus();
};

}  // namespace mv
