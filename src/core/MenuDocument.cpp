/*
 * Turns the numbered menuN, cmdN and paramN keys of an INI section into a tree of nodes with a row
 * of fields for each, and turns the tree back into such keys. A node and its row are tied together
 * by their key. Reading follows redirections first, then fills both and either works out what each
 * command points to or leaves it pending. Pending commands are settled here a few at a time or by
 * a scan elsewhere, whose answers count only while linkStatusRound_ is unchanged. Writing numbers
 * the lines afresh and reads the result back in memory before it is saved.
 */
#include "core/MenuDocument.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/Backup.h"
#include "core/FilePath.h"
#include "core/Markers.h"
#include "core/ReasonText.h"
#include "core/Text.h"

namespace mv {

namespace {

bool isAbsent(const std::string& v) {
    return v == AbsentMarker;
}

// Redirections followed before the chain counts as a loop.
constexpr int MaxRedirections = 8;

// "https://...", "ftp://...": a scheme of two or more letters, then "://".
bool isWebAddress(std::string_view text) {
    const auto colon = text.find("://");
    if (colon == std::string_view::npos || colon < 2) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return false;
    }
    return true;
}

// A colon in second place is enough, so "C:menu.ini" counts as absolute too; a leading slash of
// either kind covers network and Unix paths.
bool isAbsoluteStoredPath(const std::string& path) {
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

// The folder part of a stored path, separator included ("" when none).
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file manager reads a section holding RedirectSection from the file that
// key names. Replacing the section would drop that key without a word and
// put the user's own menu out of use, so such a section is not written.
Status refuseRedirectedSection(const IniFile& ini, const std::string& section, const std::string& fileName) {
    // A RedirectSection key that is empty or blank gives no target, so it does not keep the
    // section from being written.
    const auto target = RedirectionOf(ini, section);
    if (!target) return Status::success();
    return Status::failure(ReasonText(TextId::SectionRedirected,
                                      "Cannot write the menu into \"%1\": its section [%2] sends the menu to "
                                      "\"%3\" (RedirectSection). Open that file to edit the menu.",
                                      {fileName, section, *target}));
}
}  // namespace

// The form of a command that a save writes: blanks trimmed, and a "cm_" command cut at its '('.
// The absent marker passes through unchanged, so callers can still test the result for it.
// sameFields compares with this form, so the trimming and the cut do not count as lost text.
std::string WrittenCommand(std::string_view cmd) {
    const std::string_view trimmed = trimBlanks(cmd);
    if (startsWithIgnoreCase(trimmed, "cm_")) return TextBeforeChar(trimmed, '(');
    return std::string(trimmed);
}

// Leaves out the switches that begin at a '/', as in "notepad.exe /p". When the name itself starts
// with '/', as a Unix path does, the text is kept whole, since the cut would leave nothing of the
// path. "cd " is skipped only for that test: it is still there in the result, and kindOfCommand
// takes it off.
std::string CommandTargetText(std::string_view cmd) {
    const std::string_view trimmed = trimBlanks(cmd);
    const std::string_view name =
        startsWithIgnoreCase(trimmed, "cd ") ? trimBlanks(trimmed.substr(3)) : trimmed;
    if (name.starts_with('/')) return std::string(trimmed);
    return TextBeforeChar(trimmed, '/');
}

// The target comes back as it is stored, blanks included, so whoever opens the file has to trim it
// first, as FindMenuFile does.
std::optional<std::string> RedirectionOf(const IniFile& ini, const std::string& section) {
    auto target = ini.value(section, "RedirectSection");
    if (!target || trimBlanks(*target).empty()) return std::nullopt;
    return target;
}

Status NamingStoredPath(Status status, const std::string& hostPath, const std::string& stored) {
    if (status || hostPath.empty() || hostPath == stored) return status;
    // The search goes on behind the inserted text. With "a.ini" replaced by "x/a.ini", a search
    // from the same place would find the new text again and never end. An empty hostPath would
    // match everywhere, which is why it is turned away above.
    for (std::size_t at = 0; (at = status.error.find(hostPath, at)) != std::string::npos; at += stored.size())
        status.error.replace(at, hostPath.size(), stored);
    return status;
}

std::string menuSectionOf(int programMode) {
    return programMode == StartMenuMode ? "user" : "DirMenu";
}

// Counts menu1, menu2 and so on up to the first gap, as readSection does. A closing line is not an
// item: "-Tools", "Edit", "--" gives 2, the submenu and its command.
int CountMenuItems(const IniFile& ini, const std::string& section) {
    int count = 0;
    for (int n = 1;; ++n) {
        const auto menu = ini.value(section, "menu" + std::to_string(n));
        if (!menu || *menu == AbsentMarker) break;
        if (*menu != "--") ++count;
    }
    return count;
}

std::string MakeSeparatorText(const std::string& separatorCaption) {
    std::string out;
    out.reserve(separatorCaption.size() * 10);
    for (int i = 0; i < 10; ++i) out += separatorCaption;
    return out;
}

std::string ShownCaption(const MenuNode& node, const MenuLook& look) {
    if (node.isRoot()) return look.rootCaption;
    if (node.isSeparator()) return MakeSeparatorText(look.separatorCaption);
    return node.text;
}

namespace {
// What a command's link status takes: known from its text alone (status), or
// a look for the program or folder it names (target, folder).
struct CommandKind {
    std::optional<LinkStatus> status;
    std::string target;
    bool folder = false;
};

// Sorts a command by its text alone, without touching the disk. The order of the tests matters, as
// each one relies on what those before it have taken out. ClassifyCommand and
// LeaveLinkStatusPending both go by the result, so a command settled at once by one is settled the
// same way by the other.
CommandKind kindOfCommand(const std::string& cmd) {
    std::string_view command = cmd;
    // "*program": the file manager runs the program as administrator.
    if (command.starts_with('*')) command = trimBlanks(command.substr(1));
    // Tested before CommandTargetText, which would cut the address at its first '/' and leave only
    // "https:".
    if (isWebAddress(command))
        return {LinkStatus{std::string(images::ExternalCommand), false, {}}, {}, false};
    std::string c = CommandTargetText(command);
    // Only this copy of the first three characters is lowered; the target keeps its case for the
    // look-up.
    const std::string prefix = toLowerAscii(std::string_view(c).substr(0, 3));
    // "em_" names a user command of usercmd.ini: the file manager runs it like its own.
    if (prefix == "cm_" || prefix == "em_")
        return {LinkStatus{std::string(images::InternalCommand), false, {}}, {}, false};
    // A command line without a cmd key has nothing to look up, so it is broken from the start.
    if (isAbsent(c)) return {LinkStatus{std::string(images::BrokenLink), true, {}}, {}, false};
    if (prefix == "cd ") {
        // Shell namespaces and plugin folders exist only inside the file manager.
        const std::string_view where = trimBlanks(std::string_view(c).substr(3));
        // The second literal is three backslashes. A network path begins with two and goes on to
        // the look-up.
        if (where.starts_with("::") || where.starts_with("\\\\\\"))
            return {LinkStatus{std::string(images::FolderLink), false, {}}, {}, false};
        return {std::nullopt, c.substr(3), true};
    }
    return {std::nullopt, std::move(c), false};
}

// The node keeps the image alone; status.broken and status.target are not stored. Clearing the
// flag is what stops the queue and a late scan answer from setting the node again.
void applyLinkStatus(MenuNode& node, const LinkStatus& status) {
    node.image = status.image;
    node.linkStatusPending = false;
}
}  // namespace

// Asks the disk only when the text does not settle the matter. "cd C:\Tools" is looked up as the
// folder "C:\Tools", while a "cm_" command never reaches the lookup. The target is filled only for
// something that was found, which applyFoundLinkStatus relies on when it picks an icon.
LinkStatus ClassifyCommand(const std::string& cmd, TargetLookup& lookup, bool showFileIcon) {
    CommandKind kind = kindOfCommand(cmd);
    if (kind.status) return std::move(*kind.status);
    std::string found = lookup.resolveCommandTarget(kind.target, !kind.folder);
    if (found == NotFoundMarker) return {std::string(images::BrokenLink), true, {}};
    if (kind.folder) return {std::string(images::FolderLink), false, std::move(found)};
    std::string image = showFileIcon ? lookup.fileIconKey(found) : std::string(images::ExternalCommand);
    return {std::move(image), false, std::move(found)};
}

// Commands whose text says enough are settled here at once, so that only those needing the disk
// are left to the queue or a scan.
void LeaveLinkStatusPending(MenuNode& node, const std::string& cmd) {
    if (CommandKind kind = kindOfCommand(cmd); kind.status) {
        applyLinkStatus(node, *kind.status);
    } else {
        // Shown as what it most likely is until the disk has been asked.
        node.image = std::string(kind.folder ? images::FolderLink : images::ExternalCommand);
        node.linkStatusPending = true;
    }
}

// Uses no document, so a scan can call it from another thread. The round, key and command travel
// back with the answer, because applyFoundLinkStatus needs them to tell whether it still fits. No
// file icon is asked for here; that follows when the answer is applied.
FoundLinkStatus LookUpLinkStatus(std::uint64_t round, const LinkQuery& query, TargetLookup& lookup) {
    return {round, query.key, query.cmd, ClassifyCommand(query.cmd, lookup, false)};
}

MenuDocument::MenuDocument(DocumentHost& host, TargetLookup& lookup) : host_(host), lookup_(lookup) {
    // Other methods use tree_.root() without testing it, so the tree must have a root before any
    // of them runs.
    ClearMenuTree();
}

// Any value but DirectoryMenuMode becomes the Start Menu. The section name changes with the mode,
// and reads and writes both go by it; a menu already in the tree stays as it is.
void MenuDocument::setProgramMode(int mode) {
    intProgramMode = mode == DirectoryMenuMode ? DirectoryMenuMode : StartMenuMode;
    strSection = menuSectionOf(intProgramMode);
}

// A read takes its line numbers from lngKeyCounter, so the caller has to do this before reading:
// from 0 the first line looked for is menu1, while from 5 it would be menu6 and the lines before
// it would be missed.
void MenuDocument::resetCounters() {
    lngKeyCounter = 0;
    intNewMenuCount = 0;
    intNewSubmenuCount = 0;
    intMenuKeyCount = 0;
}

void MenuDocument::ClearMenuTree() {
    items_.clear();
    MenuNode& root = tree_.reset({});  // shown with the caption the settings give
    pendingLinkStatus_.clear();
    pendingNext_ = 0;
    // Once the counters are reset, a new menu uses the same keys again. Without a new round, an
    // answer for the old menu could land on a node of the new one.
    ++linkStatusRound_;
    AddItemRow(root.key, look.rootCaption);
    root.image = std::string(images::Root);
}

ItemRow& MenuDocument::AddItemRow(const std::string& key, const std::string& text) {
    const std::string absent(AbsentMarker);
    return items_.add(ItemRow{key, text, absent, absent, absent, absent, absent});
}

// Shows the message itself when there is no room left. A submenu counts twice, for its opening
// line and its closing "--": one with three commands takes 2 + 3 = 5 lines. intMenuKeyCount is
// brought up to date only when the menu is not full.
bool MenuDocument::MenuIsFull() {
    int sum = 0;
    tree_.forEach([&](const MenuNode& n) { sum += n.isPopup() ? 2 : 1; });
    if (sum < MenuLineBudget + 1) {
        intMenuKeyCount = sum - 1;
        return false;
    }
    host_.message(textNumber(TextId::DirectoryMenuFull) + intProgramMode, MessageIcon::Information);
    return true;
}

// After a read of three lines the counter stands at 4, the line that was missing, so the next new
// key gets 5. Such gaps never reach a file, because WriteItem numbers the lines afresh.
std::string MenuDocument::nextItemKey() {
    return itemKey(++lngKeyCounter);
}

// Gives the length of the progress bar, always more than the probes made: for ten lines it returns
// 13, while readSection, starting at menu1, ends at probe 11.
int MenuDocument::CountMenuKeys(const IniFile& ini) const {
    int found = 0;
    while (ini.read(strSection, "menu" + std::to_string(found + 1), AbsentMarker) != AbsentMarker) ++found;
    return found + 3;
}

ReadResult MenuDocument::ReadStartMenu(const std::string& strFileName) {
    const std::string hostPath = host_.toHostPath(strFileName);
    auto [ini, loaded] = IniFile::load(hostPath);
    const Status status = NamingStoredPath(std::move(loaded), hostPath, strFileName);
    if (!status) {
        // The menu shown before goes as well, so that it does not stay on screen as if it had come
        // from this file.
        ClearMenuTree();
        host_.message(MessageRequest{0, status.error, MessageIcon::Error, MessageButtons::Ok, {}});
        return {};
    }
    return ReadStartMenu(ini, strFileName);
}

// Follows RedirectSection from file to file until a section has none. It shows nothing itself: a
// failure comes back as a status for the caller to report, and `found` is then left as it was,
// which WriteMenuTo counts on.
Status MenuDocument::FindMenuFile(const std::string& fileName, IniFile ini, MenuFile& found) const {
    std::string name = fileName;
    std::vector<std::string> chain{fileName};
    // The first file is in the set from the start, so a file that sends the menu to itself is
    // caught at the first step.
    std::set<std::string> seen{sameFileKey(host_.toHostPath(fileName))};
    for (int step = 0;; ++step) {
        const auto target = RedirectionOf(ini, strSection);
        if (!target) break;
        std::string next = lookup_.expandSettingsPath(std::string(trimBlanks(*target)));
        // A relative name starts from the folder of the file that holds it, not of the first file:
        // "CONFIG/a.ini" naming "b.ini" leads to "CONFIG/b.ini". This is why `name` moves along
        // with each step.
        if (!isAbsoluteStoredPath(next)) next = folderOf(name) + next;
        chain.push_back(next);
        const std::string hostPath = host_.toHostPath(next);
        // Steps 0 to 7 may pass, so eight redirections are followed and a ninth counts as a loop
        // even if no file came twice. The target is already in `chain`, so the message ends with
        // the file that closed the loop.
        if (step >= MaxRedirections || !seen.insert(sameFileKey(hostPath)).second) {
            std::string text = host_.text(TextId::RedirectLoop) + "\n[" + strSection + "]";
            for (const std::string& file : chain) text += "\n  " + file;
            return Status::failure(text);
        }
        auto [nextIni, status] = IniFile::load(hostPath);
        if (!status) return NamingStoredPath(std::move(status), hostPath, next);
        name = std::move(next);
        ini = std::move(nextIni);
    }
    found = MenuFile{std::move(name), std::move(ini)};
    return Status::success();
}

ReadResult MenuDocument::ReadStartMenu(const IniFile& ini, const std::string& strFileName) {
    // Stays empty unless the menu turns out to come from another file.
    strMenuFile.clear();
    if (!RedirectionOf(ini, strSection)) return readSection(ini, strFileName);
    MenuFile found;
    if (Status status = FindMenuFile(strFileName, ini, found); !status) {
        ClearMenuTree();
        host_.message(MessageRequest{0, status.error, MessageIcon::Error, MessageButtons::Ok, {}});
        return {};
    }
    strMenuFile = found.name;
    // The lines come from the last file of the chain, but messages go on naming the file that was
    // asked for.
    return readSection(found.ini, strFileName);
}

// Reads line after line up to the first missing menuN, with `parent` as the submenu that is open
// at the moment. Needs the key counter at 0. The old tree is cleared first, and a section that is
// empty or nested too deep leaves nothing but the root.
ReadResult MenuDocument::readSection(const IniFile& ini, const std::string& strFileName) {
    ClearMenuTree();
    // Look-ups made later go by this copy, so a setting changed in the meantime does not give one
    // menu two kinds of image.
    readLook_ = look;
    MenuNode* parent = tree_.root();
    bool empty = true;
    bool mended = false;
    int depth = 0;
    int lineBreaks = 0;
    int markerFields = 0;
    host_.showProgress(host_.text(TextId::ReadingMenu), CountMenuKeys(ini));

    const std::string absent(AbsentMarker);
    for (int probe = 1;; ++probe) {
        host_.setProgress(probe);
        // The same number names the line in the file and the item's key. notPartOfMenu turns keys
        // back into line numbers on the strength of this.
        const long n = ++lngKeyCounter;
        const std::string num = std::to_string(n);
        const std::string read = ini.read(strSection, "menu" + num, absent);
        if (read == absent) break;

        ItemRow& row = AddItemRow(itemKey(n), read);
        const bool commandLine = read != "-" && !read.starts_with('-');
        // A field that holds the marker itself reads as absent, and a save leaves it out.
        auto field = [&](const char* name) {
            std::optional<std::string> value = ini.value(strSection, name + num);
            if (!value) return absent;
            // Other lines have no fields in a saved file, so only on a command line does a stored
            // marker mean that something is lost.
            if (*value == absent && commandLine) ++markerFields;
            return std::move(*value);
        };
        row.cmd = std::string(trimBlanks(field("cmd")));
        row.param = field("param");
        row.path = field("path");
        row.shortcut = field("key");
        row.iconic = field("iconic");
        empty = false;
        // A CR alone does not end a line of the file, but no line of it can
        // be written: it is shown, and saved, as a blank.
        for (std::string* value : {&row.menu, &row.cmd, &row.param, &row.path, &row.shortcut, &row.iconic})
            if (value->find('\r') != std::string::npos) {
                std::replace(value->begin(), value->end(), '\r', ' ');
                // Counts values, not characters: a value with three CRs adds 1.
                ++lineBreaks;
            }
        // Taken from the row after the replacement, so that the node's caption and the row hold
        // the same text.
        const std::string& menu = row.menu;

        MenuNode node;
        node.key = itemKey(n);
        if (menu == "--") {
            // An extra closing line at the top level is ignored: what follows stays at the root.
            if (!parent->isRoot()) {
                parent = parent->parent;
                --depth;
            } else {
                mended = true;
            }
            // The row added for this line stays in items_ without a node. No save needs it, as
            // WriteItem makes closing lines from the shape of the tree.
            continue;
        }
        if (menu == "-") {
            node.tag = std::string(tags::Separator);
            node.image = std::string(images::Separator);
            tree_.addChild(*parent, std::move(node));
        } else if (menu.starts_with('-')) {
            // Counted before the node is added. The whole menu is given up then, so that the part
            // read so far cannot be saved over the full one.
            if (++depth > MaxMenuDepth) {
                host_.hideProgress();
                ClearMenuTree();
                host_.message(MessageRequest{textNumber(TextId::MenuTooDeep),
                                             host_.text(TextId::MenuTooDeep) + "\n" + strFileName,
                                             MessageIcon::Error,
                                             MessageButtons::Ok,
                                             {}});
                return {};
            }
            node.text = menu.substr(1);
            node.tag = std::string(tags::Popup);
            node.image = std::string(images::ClosedMenu);
            // The pointer holds while more siblings are added, because the children are owned
            // through unique_ptr and do not move when their list grows.
            parent = &tree_.addChild(*parent, std::move(node));
        } else {
            node.text = menu;
            node.tag = std::string(tags::Command);
            if (!linkStatusOnDemand_) {
                applyLinkStatus(node, ClassifyCommand(row.cmd, lookup_, look.showFileIcon));
            } else {
                // Keeps the read from waiting for the disk; queuePendingLinkStatus below collects
                // what is left open.
                LeaveLinkStatusPending(node, row.cmd);
            }
            tree_.addChild(*parent, std::move(node));
        }
    }

    ReadResult result;
    if (empty) {
        host_.hideProgress();
        if (ini.looksLikeSettings())
            host_.message(textNumber(TextId::NoDirectoryMenu) + intProgramMode, MessageIcon::Information);
        else
            host_.message(MessageRequest{textNumber(TextId::NotASettingsFile),
                                         host_.text(TextId::NotASettingsFile) + "\n" + strFileName,
                                         MessageIcon::Warning,
                                         MessageButtons::Ok,
                                         {}});
        ClearMenuTree();
    } else {
        MenuNode* root = tree_.root();
        queuePendingLinkStatus();
        // Only closing lines were read: nothing to select but the root.
        result.selectKey = root->children.empty() ? root->key : root->firstChild()->key;
        // A submenu left open is closed by the writer: the lines move as well.
        result.mended = mended || depth > 0;
        blnMenuLoaded = true;
        result.loaded = true;
        host_.hideProgress();
        // The loop stopped on the missing line, so the counter is one too high: after menu1 to
        // menu3 it stands at 4, and 3 is the number of lines. This has to come before any edit,
        // while keys still match the lines of the file.
        if (std::string left = notPartOfMenu(ini, lngKeyCounter - 1, lineBreaks, markerFields); !left.empty())
            host_.message(MessageRequest{textNumber(TextId::NotPartOfMenu),
                                         host_.text(TextId::NotPartOfMenu) + "\n" + strFileName + left,
                                         MessageIcon::Information,
                                         MessageButtons::Ok,
                                         {}});
    }
    return result;
}

namespace {
// "cmd12" -> {"cmd", 12}; {"", 0} for a name the menu format has no use for
// (other words, "menu0", "menu01").
std::pair<std::string, long> menuKeyName(const std::string& key) {
    const std::string name = toLowerAscii(key);
    const std::size_t digits = name.find_first_of("0123456789");
    // At most nine digits pass, so stol cannot overflow even where long has 32 bits. A name that
    // begins with a digit gets through here but has an empty word, which is not among those
    // allowed.
    if (digits == std::string::npos || name[digits] == '0' || name.size() - digits > 9) return {};
    if (name.find_first_not_of("0123456789", digits) != std::string::npos) return {};
    const std::string word = name.substr(0, digits);
    static const std::set<std::string> words{"menu", "cmd", "param", "path", "key", "iconic"};
    if (!words.count(word)) return {};
    return {word, std::stol(name.substr(digits))};
}
}  // namespace

// Gathers what a save would drop or change, as text to put behind a message: one line for each
// kind with its count, and nothing for a count of 0. An empty result means there is nothing to
// tell.
std::string MenuDocument::notPartOfMenu(const IniFile& ini, long lines, int lineBreaks,
                                        int markerFields) const {
    // Keys a save writes again: every line's menuN, and the fields of command lines.
    std::set<long> commandLines;
    tree_.forEach([&](const MenuNode& n) {
        // The line number starts after the first four characters of the key.
        if (n.isCommand() && n.key.size() > 4) commandLines.insert(std::atol(n.key.c_str() + 4));
    });
    std::set<long> linesAfterGap;
    std::set<std::string> seen;
    long otherKeys = 0;
    for (const std::string& key : ini.keyNames(strSection)) {
        const auto [word, number] = menuKeyName(key);
        // Names are compared without regard to case, so "Menu1" after "menu1" is a second key of
        // the same name.
        if (!seen.insert(toLowerAscii(key)).second) {
            ++otherKeys;  // a second key of the same name is never read
            continue;
        }
        if (word.empty()) {
            ++otherKeys;
        } else if (number > lines) {
            if (word == "menu")
                linesAfterGap.insert(number);
            else if (!ini.value(strSection, "menu" + std::to_string(number)))
                ++otherKeys;
        } else if (word != "menu" && !commandLines.count(number)) {
            // A field on a separator, a submenu or a closing line, for which WriteItem writes no
            // fields.
            ++otherKeys;
        }
    }
    // Keys on lines after the gap go with their lines.
    std::string text;
    auto add = [&](TextId id, std::size_t count) {
        if (count) text += "\n  " + host_.text(id) + " " + std::to_string(count);
    };
    add(TextId::LinesAfterGap, linesAfterGap.size());
    add(TextId::OtherKeys, static_cast<std::size_t>(otherKeys));
    const std::size_t sections = ini.sectionCount(strSection);
    // The test also keeps an unsigned 0 from wrapping round to a huge count.
    add(TextId::FurtherSections, sections > 1 ? sections - 1 : 0);
    add(TextId::LineBreaksInValues, static_cast<std::size_t>(lineBreaks));
    // Values the menu keeps, cut as a read gives them; the other keys are named above.
    const IniFile::SectionLeftovers leftovers = ini.leftovers(strSection);
    auto keptValues = [&](const std::vector<std::string>& keys) {
        return static_cast<std::size_t>(std::count_if(keys.begin(), keys.end(), [&](const std::string& key) {
            const auto [word, number] = menuKeyName(key);
            return word == "menu" ? number <= lines : !word.empty() && commandLines.count(number) > 0;
        }));
    };
    add(TextId::OtherLinesInSection, leftovers.otherLines);
    add(TextId::TextAfterHeader, leftovers.textAfterHeader ? 1 : 0);
    add(TextId::ValuesCutAtNul, keptValues(leftovers.cutAtNul));
    add(TextId::ValuesTooLong, keptValues(leftovers.tooLong));
    add(TextId::MarkerFields, static_cast<std::size_t>(markerFields));
    return text;
}

// Costs nothing when the status is known, else waits for the disk. Observers are not told here;
// resolvePendingLinkStatus does that itself.
MenuNode& MenuDocument::ensureLinkStatus(MenuNode& node) {
    if (!node.linkStatusPending) return node;
    const ItemRow* row = items_.find(node.key);
    const std::string cmd = row ? row->cmd : std::string(AbsentMarker);
    applyLinkStatus(node, ClassifyCommand(cmd, lookup_, readLook_.showFileIcon));
    return node;
}

// Leaves the queue alone: resolvePendingLinkStatus passes over entries that are no longer pending.
void MenuDocument::resolveAllLinkStatus() {
    tree_.forEach([this](MenuNode& n) { ensureLinkStatus(n); });
}

void MenuDocument::queuePendingLinkStatus() {
    pendingLinkStatus_.clear();
    pendingNext_ = 0;
    // The top level first: it is what a window shows first.
    for (std::vector<const MenuNode*> level{tree_.root()}; !level.empty();) {
        std::vector<const MenuNode*> next;
        for (const MenuNode* n : level)
            for (const auto& c : n->children) {
                // Keys are kept rather than pointers, so an item removed before its turn is just
                // not found.
                if (c->linkStatusPending) pendingLinkStatus_.push_back(c->key);
                if (c->isPopup()) next.push_back(c.get());
            }
        level = std::move(next);
    }
}

void MenuDocument::lookUpLinkStatusAgain() {
    readLook_ = look;
    // Answers of a scan already under way are refused from here on, although their keys and
    // commands may still match.
    ++linkStatusRound_;
    tree_.forEach([](MenuNode& n) {
        if (n.isCommand()) n.linkStatusPending = true;
    });
    queuePendingLinkStatus();
    // The budget is the whole queue, so without on-demand status nothing is left pending on
    // return.
    if (!linkStatusOnDemand_) resolvePendingLinkStatus(pendingLinkStatus_.size());
}

// Settles up to `budget` queued commands and returns how many entries are left. Entries passed
// over cost nothing: with a budget of 2 and five entries, the first of them gone, the second and
// third are settled and 2 is returned. That number may include entries that will be passed over
// later.
std::size_t MenuDocument::resolvePendingLinkStatus(std::size_t budget) {
    for (; budget > 0 && pendingNext_ < pendingLinkStatus_.size(); ++pendingNext_) {
        MenuNode* node = tree_.find(pendingLinkStatus_[pendingNext_]);
        // Gone, or worked out already (asked for, or its command edited).
        if (!node || !node->linkStatusPending) continue;
        ensureLinkStatus(*node);
        for (DocumentObserver* o : observers_) o->linkStatusFound(*node);
        --budget;
    }
    if (pendingNext_ == pendingLinkStatus_.size()) {
        pendingLinkStatus_.clear();
        pendingNext_ = 0;
    }
    return pendingLinkStatus_.size() - pendingNext_;
}

// Counts the flags in the tree, not the queue, which can still name items that are gone or settled
// and does not hear of pending items added after it was filled.
std::size_t MenuDocument::pendingLinkStatusCount() const {
    std::size_t count = 0;
    tree_.forEach([&](const MenuNode& n) { count += n.linkStatusPending ? 1 : 0; });
    return count;
}

bool MenuDocument::hasPendingLinkStatus() const {
    return pendingLinkStatusCount() > 0;
}

// Copies keys and commands, so that the request shares nothing with the document and can go to
// another thread. The nodes stay pending: if one is settled here first, the scan's answer for it
// is refused later.
LinkScanRequest MenuDocument::pendingLinkScan() const {
    LinkScanRequest request{linkStatusRound_, {}};
    // The top level first: it is what a window shows first.
    for (std::vector<const MenuNode*> level{tree_.root()}; !level.empty();) {
        std::vector<const MenuNode*> next;
        for (const MenuNode* n : level)
            for (const auto& c : n->children) {
                if (c->linkStatusPending) {
                    const ItemRow* row = items_.find(c->key);
                    request.queries.push_back({c->key, row ? row->cmd : std::string(AbsentMarker)});
                }
                if (c->isPopup()) next.push_back(c.get());
            }
        level = std::move(next);
    }
    return request;
}

// Takes an answer only if the round, the item, its pending flag and its command are all as they
// were when the question was put. A refused answer changes nothing, so an item still pending stays
// so and can be asked for again.
bool MenuDocument::applyFoundLinkStatus(const FoundLinkStatus& found) {
    if (found.round != linkStatusRound_) return false;
    MenuNode* node = tree_.find(found.key);
    // Worked out here meanwhile (shown in the panel, its command typed), or gone.
    if (!node || !node->isCommand() || !node->linkStatusPending) return false;
    const ItemRow* row = items_.find(found.key);
    // A command may have been changed and still be pending; the answer then belongs to the old
    // text.
    if ((row ? row->cmd : std::string(AbsentMarker)) != found.cmd) return false;
    LinkStatus status = found.status;
    // Icons are the window's: named here, not where the disk was asked.
    if (readLook_.showFileIcon && !status.broken && !status.target.empty() &&
        status.image == images::ExternalCommand)
        status.image = lookup_.fileIconKey(status.target);
    applyLinkStatus(*node, status);
    for (DocumentObserver* o : observers_) o->linkStatusFound(*node);
    return true;
}

// Writes an item with all that is inside it. `number` is the last line number used and runs on
// across calls. A submenu Tools holding the command Edit, from 0, gives menu1 "-Tools", menu2
// "Edit" with its fields, and menu3 "--".
void MenuDocument::WriteItem(const MenuNode& item, std::vector<std::pair<std::string, std::string>>& out,
                             int& number) const {
    // Without recursion, so that no depth of nesting can exhaust the stack:
    // each open submenu is a level, with the position reached in it.
    struct Level {
        const MenuNode* parent;
        std::size_t next;
    };
    std::vector<Level> levels;
    auto writeLine = [&](const MenuNode& node) {
        const ItemRow* row = items_.find(node.key);
        const std::string num = std::to_string(++number);
        if (node.isSeparator()) {
            out.emplace_back("menu" + num, "-");
        } else if (node.isPopup()) {
            out.emplace_back("menu" + num, "-" + node.text);
            // An empty submenu is closed by the end of its (empty) level.
            levels.push_back({&node, 0});
        } else {
            out.emplace_back("menu" + num, node.text);
            if (row) {
                // Only the marker leaves a field out. An empty one goes out as an entry without a
                // value, so the two can be told apart when read again.
                if (std::string cmd = WrittenCommand(row->cmd); !isAbsent(cmd))
                    out.emplace_back("cmd" + num, std::move(cmd));
                if (!isAbsent(row->param)) out.emplace_back("param" + num, row->param);
                if (!isAbsent(row->path)) out.emplace_back("path" + num, row->path);
                if (!isAbsent(row->shortcut)) out.emplace_back("key" + num, row->shortcut);
                if (!isAbsent(row->iconic)) out.emplace_back("iconic" + num, row->iconic);
            }
        }
    };
    writeLine(item);
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next >= level.parent->children.size()) {
            out.emplace_back("menu" + std::to_string(++number), "--");
            levels.pop_back();
            continue;
        }
        // `next` is raised before the call, because writeLine may push a level, and a grown vector
        // would leave `level` dangling. It is not used again after the call for the same reason.
        writeLine(*level.parent->children[level.next++]);
    }
}

std::vector<std::pair<std::string, std::string>> MenuDocument::MenuSectionEntries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    // About two keys an item: grown step by step, a large menu is copied many times.
    entries.reserve(2 * tree_.size() + 8);
    int number = 0;
    for (const auto& item : tree_.root()->children) WriteItem(*item, entries, number);
    return entries;
}

// Numbers the given items from 1, as a menu of their own. An item must not be listed together with
// a submenu that holds it, or it would be written twice.
std::vector<std::pair<std::string, std::string>> MenuDocument::ItemEntries(
    const std::vector<const MenuNode*>& items) const {
    std::vector<std::pair<std::string, std::string>> entries;
    int number = 0;
    for (const MenuNode* item : items)
        if (item && !item->isRoot()) WriteItem(*item, entries, number);
    return entries;
}

// Changes the file's contents in memory only; WriteMenuTo saves them after its check.
Status MenuDocument::ReplaceMenuSection(IniFile& ini,
                                        const std::vector<std::pair<std::string, std::string>>& entries,
                                        const std::string& fileName) const {
    if (Status refused = refuseRedirectedSection(ini, strSection, fileName); !refused) return refused;
    return ini.replaceSection(strSection, entries);
}

Status MenuDocument::WriteMenuTo(const std::string& fileName, const OverwriteCheck& mayOverwrite,
                                 IniFile* written) {
    if (tree_.root()->children.empty()) {
        host_.message(TextId::NothingToSave, MessageIcon::Error);
        return Status::failure(host_.text(TextId::NothingToSave));
    }
    // One read: the check and the base of the write are the same bytes.
    const std::string hostPath = host_.toHostPath(fileName);
    auto [ini, loaded] = IniFile::load(hostPath);
    const Status status = NamingStoredPath(std::move(loaded), hostPath, fileName);
    if (!status) {
        host_.message(MessageRequest{0, status.error, MessageIcon::Error, MessageButtons::Ok, {}});
        return status;
    }
    return WriteMenuTo(fileName, std::move(ini), mayOverwrite, written);
}

Status MenuDocument::WriteMenuTo(const std::string& fileName, IniFile ini, const OverwriteCheck& mayOverwrite,
                                 IniFile* written) {
    // Tested here too, for a caller that comes with a file already read.
    if (tree_.root()->children.empty()) {
        host_.message(TextId::NothingToSave, MessageIcon::Error);
        return Status::failure(host_.text(TextId::NothingToSave));
    }
    // The check sees the file the caller named, not the one a redirection leads to. A failure
    // without text stands for a refusal, and no message is shown for it.
    if (mayOverwrite && !mayOverwrite(ini)) return Status::failure({});
    const bool redirected = RedirectionOf(ini, strSection).has_value();
    MenuFile target{fileName, {}};
    // A failure from here on is carried past every step that tests `status` and shown once at the
    // end. `target` already holds fileName, so the host path below has a name to work with even
    // when FindMenuFile fails.
    Status status;
    if (redirected)
        status = FindMenuFile(fileName, ini, target);
    else
        target.ini = std::move(ini);
    const std::string hostPath = host_.toHostPath(target.name);
    // A file that is no settings file (picked by mistake) gets the menu only
    // when the user says so, once a run.
    if (status && target.ini.exists() && !target.ini.looksLikeSettings() &&
        !writeIntoForeign_.contains(sameFileKey(hostPath))) {
        MessageRequest ask{textNumber(TextId::WriteIntoForeignFile),
                           host_.text(TextId::NotASettingsFile) + "\n" + target.name + "\n\n" +
                               host_.text(TextId::WriteIntoForeignFile),
                           MessageIcon::Warning,
                           MessageButtons::YesNo,
                           {},
                           Answer::No};
        if (host_.message(ask) != Answer::Yes) return Status::failure({});
        // Only a Yes is remembered; after a No the question comes again at the next save.
        writeIntoForeign_.insert(sameFileKey(hostPath));
    }
    // A menu file named in a folder not made yet (published setups name "CONFIG/User.ini").
    if (status && redirected && !target.ini.exists()) {
        std::error_code ec;
        const std::filesystem::path folder = pathFromUtf8(hostPath).parent_path();
        // An empty parent is the working folder, which need not be made. With an error code,
        // exists() answers false for a folder it cannot examine instead of throwing.
        if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
            const std::string shown = folderOf(target.name).empty() ? folder.string() : folderOf(target.name);
            MessageRequest ask{textNumber(TextId::MenuFolderMissing),
                               host_.text(TextId::MenuFolderMissing) + "\n" + shown + "\n\n" +
                                   host_.text(TextId::CreateMenuFolder),
                               MessageIcon::Question,
                               MessageButtons::YesNo,
                               {}};
            if (host_.message(ask) != Answer::Yes) return Status::failure({});
            // Resets `ec` when it succeeds, so an error left by exists() does not count as a
            // failure here.
            std::filesystem::create_directories(folder, ec);
            if (ec)
                status =
                    Status::failure(ReasonText(TextId::CannotCreateFolder,
                                               "Cannot create the folder \"%1\": %2", {shown, ec.message()}));
        }
    }
    // The file as it is on disk goes to the backups before it is first replaced.
    if (status && backups && target.ini.exists()) {
        // Gets the bytes already read, so the backup holds just what the new contents are built
        // from, even if the file has changed on disk since.
        if (Status copied = backups->backupOnce(hostPath, target.ini.bytesAsRead()); !copied) {
            MessageRequest ask{textNumber(TextId::BackupFailed),
                               host_.text(TextId::BackupFailed) + "\n" + copied.error + "\n\n" +
                                   host_.text(TextId::SaveWithoutBackup),
                               MessageIcon::Warning,
                               MessageButtons::YesNo,
                               {}};
            // The question has named the error already, so it is not shown a second time.
            if (host_.message(ask) != Answer::Yes) return copied;
        }
    }

    host_.showProgress("   " + host_.text(TextId::SavingMenu), static_cast<int>(tree_.size()) + 2);
    const auto entries = MenuSectionEntries();
    host_.setProgress(static_cast<int>(tree_.size()) + 1);
    // Never write over a file that could not be read: its other sections would be lost.
    if (status) status = ReplaceMenuSection(target.ini, entries, target.name);
    // Done in memory before save(), so a menu that would not come back as it is leaves the menu
    // file untouched.
    if (status) status = CheckWrittenMenu(target.ini);
    if (status) status = NamingStoredPath(target.ini.save(hostPath), hostPath, target.name);
    host_.hideProgress();
    if (!status) {
        host_.message(MessageRequest{0, status.error, MessageIcon::Error, MessageButtons::Ok, {}});
        return status;
    }
    // The caller gets the contents of the file it named: with a redirection that is the unchanged
    // first file, not the one just saved.
    if (written) *written = redirected ? std::move(ini) : std::move(target.ini);
    return status;
}

namespace {
// A host that shows nothing, and a lookup that finds nothing: reading a
// section back only for its structure and values.
class QuietHost : public DocumentHost {
public:
    std::string text(int) const override { return {}; }
    Answer message(const MessageRequest&) override { return Answer::None; }
};
class NoLookup : public TargetLookup {
public:
    std::string resolveCommandTarget(const std::string&, bool) override {
        return std::string(NotFoundMarker);
    }
};

// The item a node is, for a message: its captions from the top down.
std::string itemPath(const MenuNode* node) {
    // Built from the inside out by putting each parent in front: the command Edit in the submenu
    // Tools gives "Tools" > "Edit", quotes included, and a separator shows as a dash.
    std::string path;
    for (; node && !node->isRoot(); node = node->parent)
        path = node->isSeparator() ? "-" + (path.empty() ? "" : " > " + path)
                                   : "\"" + node->text + "\"" + (path.empty() ? "" : " > " + path);
    return path;
}

// The first field a save writes that does not come back as it was.
bool sameFields(const ItemRow& shown, const ItemRow& read) {
    // The command is compared in its written form, the other fields as they stand. A CR in a param
    // fails here, for example, because readSection gives back a blank in its place.
    const std::string cmd = WrittenCommand(shown.cmd);
    return (isAbsent(cmd) ? isAbsent(read.cmd) : cmd == read.cmd) && shown.param == read.param &&
           shown.path == read.path && shown.shortcut == read.shortcut && shown.iconic == read.iconic;
}
}  // namespace

// Reads the new section into a second document and compares the two trees, giving the first
// difference it meets by name. readSection is called directly, so no redirection is followed, and
// with the status left on demand no command is looked up.
Status MenuDocument::CheckWrittenMenu(const IniFile& written) const {
    QuietHost quiet;
    NoLookup none;
    MenuDocument back(quiet, none);
    back.setProgramMode(intProgramMode);
    back.setLinkStatusOnDemand(true);
    back.readSection(written.sectionCopy(strSection), {});
    // Both trees side by side, in the order the lines are written.
    const MenuNode* differs = nullptr;
    std::vector<std::pair<const MenuNode*, const MenuNode*>> stack{{tree_.root(), back.tree_.root()}};
    while (!stack.empty() && !differs) {
        auto [shown, read] = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < shown->children.size() && !differs; ++i) {
            const MenuNode* a = shown->children[i].get();
            const MenuNode* b = i < read->children.size() ? read->children[i].get() : nullptr;
            // Equal numbers of children are required here, which keeps the index into the other
            // tree in range when the pair is taken from the stack and its children are pushed.
            bool same = b && a->tag == b->tag && a->children.size() == b->children.size();
            // A separator is written as a bare "-", so its text is not expected back.
            if (same && !a->isSeparator()) same = a->text == b->text;
            if (same && a->isCommand()) {
                const ItemRow* rowA = items_.find(a->key);
                const ItemRow* rowB = back.items_.find(b->key);
                same = rowA && rowB && sameFields(*rowA, *rowB);
            }
            if (!same) differs = a;
        }
        // Catches items too many at the root, whose own count no parent has compared; too few have
        // already shown up in the loop as a missing partner.
        if (!differs && read->children.size() != shown->children.size()) differs = shown;
        // The test comes before the index is lowered, so the unsigned count ends properly at 0.
        // The first child is pushed last and so compared first.
        for (std::size_t i = shown->children.size(); i-- > 0 && !differs;)
            stack.emplace_back(shown->children[i].get(), read->children[i].get());
    }
    if (!differs) return Status::success();
    // The root has no caption of its own to show, so the section is named instead.
    return Status::failure(host_.text(TextId::SaveWouldDiffer) + "\n" +
                           (differs->isRoot() ? std::string("[") + strSection + "]" : itemPath(differs)));
}

}  // namespace mv
