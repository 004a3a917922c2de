#include "core/MenuDocument.h"

#include "core/Markers.h"
#include "core/Text.h"

namespace mv {

namespace {
constexpr int MsgNothingToSave = 3008;
constexpr int MsgSavingMenu = 3026;
constexpr int MsgReadingMenu = 3027;
constexpr int MsgMenuFullDirectory = 3053;  // + mode
constexpr int MsgNoMenuDirectory = 3061;    // + mode

bool isAbsent(const std::string& v) { return v == AbsentMarker; }

// The file manager reads a section holding RedirectSection from the file that
// key names. Replacing the section would drop that key without a word and
// put the user's own menu out of use, so such a section is not written.
Status refuseRedirectedSection(const IniFile& ini, const std::string& section, const std::string& fileName) {
    const auto target = ini.value(section, "RedirectSection");
    if (!target) return Status::success();
    return Status::failure("Cannot write the menu into \"" + fileName + "\": its section [" + section +
                           "] sends the menu to \"" + *target +
                           "\" (RedirectSection). Open that file to edit the menu.");
}
}  // namespace

std::string menuSectionOf(int programMode) { return programMode == StartMenuMode ? "user" : "DirMenu"; }

std::string MakeSeparatorText(const std::string& separatorCaption) {
    std::string out;
    out.reserve(separatorCaption.size() * 10);
    for (int i = 0; i < 10; ++i) out += separatorCaption;
    return out;
}

LinkStatus ClassifyCommand(const std::string& cmd, TargetLookup& lookup, bool showFileIcon) {
    const std::string c = TextBeforeChar(cmd, '/');
    const std::string prefix = toLowerAscii(std::string_view(c).substr(0, 3));
    if (prefix == "cm_") return {std::string(images::InternalCommand), false, {}};
    if (isAbsent(c)) return {std::string(images::BrokenLink), true, {}};
    if (prefix == "cd ") {
        std::string folder = lookup.resolveCommandTarget(c.substr(3), false);
        if (folder == NotFoundMarker) return {std::string(images::BrokenLink), true, {}};
        return {std::string(images::FolderLink), false, std::move(folder)};
    }
    std::string found = lookup.resolveCommandTarget(c, true);
    if (found == NotFoundMarker) return {std::string(images::BrokenLink), true, {}};
    std::string image = showFileIcon ? lookup.fileIconKey(found) : std::string(images::ExternalCommand);
    return {std::move(image), false, std::move(found)};
}

MenuDocument::MenuDocument(DocumentHost& host, TargetLookup& lookup) : host_(host), lookup_(lookup) {
    ClearMenuTree();
}

void MenuDocument::setChanged(bool changed) {
    blnChanged_ = changed;
    host_.changedStateChanged(changed);
}

void MenuDocument::setProgramMode(int mode) {
    intProgramMode = mode == DirectoryMenuMode ? DirectoryMenuMode : StartMenuMode;
    strSection = menuSectionOf(intProgramMode);
}

void MenuDocument::resetCounters() {
    lngKeyCounter = 0;
    intNewMenuCount = 0;
    intNewSubmenuCount = 0;
    intMenuKeyCount = 0;
}

void MenuDocument::ClearMenuTree() {
    items_.clear();
    MenuNode& root = tree_.reset(look.rootCaption);
    SelectedNode = &root;
    AddItemRow(root.key, look.rootCaption);
    host_.selectItem(root);
    root.image = std::string(images::Root);
}

ItemRow& MenuDocument::AddItemRow(const std::string& key, const std::string& text) {
    const std::string absent(AbsentMarker);
    return items_.add(ItemRow{key, text, absent, absent, absent, absent, absent});
}

bool MenuDocument::MenuIsFull() {
    int sum = 0;
    tree_.forEach([&](const MenuNode& n) { sum += n.isPopup() ? 2 : 1; });
    if (sum < MenuLineBudget + 1) {
        intMenuKeyCount = sum - 1;
        return false;
    }
    host_.message(MsgMenuFullDirectory + intProgramMode, MessageIcon::Information);
    return true;
}

std::string MenuDocument::nextItemKey() { return itemKey(++lngKeyCounter); }

int MenuDocument::CountMenuKeys(const IniFile& ini) const {
    int found = 0;
    while (ini.read(strSection, "menu" + std::to_string(found + 1), AbsentMarker) != AbsentMarker) ++found;
    return found + 3;
}

bool MenuDocument::ReadStartMenu(const std::string& strFileName) {
    auto [ini, status] = IniFile::load(host_.toHostPath(strFileName));
    if (!status) {
        ClearMenuTree();
        host_.message(MessageRequest{0, status.error, MessageIcon::Error, MessageButtons::Ok, {}});
        return false;
    }
    return ReadStartMenu(ini, strFileName);
}

bool MenuDocument::ReadStartMenu(const IniFile& ini, const std::string& strFileName) {
    ClearMenuTree();
    MenuNode* parent = tree_.root();
    bool empty = true;
    host_.showProgress(host_.text(MsgReadingMenu), CountMenuKeys(ini));

    const std::string absent(AbsentMarker);
    for (int probe = 1;; ++probe) {
        host_.setProgress(probe);
        const long n = ++lngKeyCounter;
        const std::string num = std::to_string(n);
        const std::string menu = ini.read(strSection, "menu" + num, absent);
        if (menu == absent) break;

        ItemRow& row = AddItemRow(itemKey(n), menu);
        row.cmd = std::string(trimBlanks(ini.read(strSection, "cmd" + num, absent)));
        row.param = ini.read(strSection, "param" + num, absent);
        row.path = ini.read(strSection, "path" + num, absent);
        row.shortcut = ini.read(strSection, "key" + num, absent);
        row.iconic = ini.read(strSection, "iconic" + num, absent);
        empty = false;

        MenuNode node;
        node.key = itemKey(n);
        node.background = look.backgroundColor;
        if (menu == "--") {
            // An extra closing line at the top level is ignored: what follows stays at the root.
            if (!parent->isRoot()) parent = parent->parent;
            continue;
        }
        if (menu == "-") {
            node.text = MakeSeparatorText(look.separatorCaption);
            node.tag = std::string(tags::Separator);
            node.image = std::string(images::Separator);
            node.foreground = look.separatorLineForecolor;
            tree_.addChild(*parent, std::move(node));
        } else if (menu.starts_with('-')) {
            node.text = menu.substr(1);
            node.tag = std::string(tags::Popup);
            node.image = std::string(images::ClosedMenu);
            node.selectedImage = std::string(images::OpenedMenu);
            node.foreground = look.foregroundColor;
            parent = &tree_.addChild(*parent, std::move(node));
        } else {
            const LinkStatus status = ClassifyCommand(row.cmd, lookup_, look.showFileIcon);
            node.text = menu;
            node.tag = std::string(tags::Command);
            node.image = status.image;
            node.foreground = status.broken ? look.brokenLinkForeColor : look.foregroundColor;
            tree_.addChild(*parent, std::move(node));
        }
    }

    bool loaded = false;
    if (empty) {
        host_.hideProgress();
        host_.message(MsgNoMenuDirectory + intProgramMode, MessageIcon::Information);
        ClearMenuTree();
    } else {
        MenuNode* root = tree_.root();
        root->expanded = true;
        // Only closing lines were read: nothing to select but the root.
        SelectedNode = root->children.empty() ? root : root->firstChild();
        host_.selectItem(*SelectedNode);
        if (SelectedNode->isPopup()) SelectedNode->image = std::string(images::OpenedMenu);
        if (blnAddToRecent) host_.addRecentFile(strFileName);
        setChanged(false);
        blnMenuLoaded = true;
        loaded = true;
        host_.hideProgress();
    }
    return loaded;
}

void MenuDocument::WriteMenuItems(const MenuNode* first, std::vector<std::pair<std::string, std::string>>& out,
                                  int& number) const {
    const MenuNode* node = first;
    for (; node; node = node->nextSibling()) {
        const ItemRow* row = items_.find(node->key);
        const std::string num = std::to_string(++number);
        if (node->isSeparator()) {
            out.emplace_back("menu" + num, "-");
        } else if (node->isPopup()) {
            out.emplace_back("menu" + num, "-" + node->text);
            if (!node->children.empty())
                WriteMenuItems(node->firstChild(), out, number);
            else
                out.emplace_back("menu" + std::to_string(++number), "--");
        } else {
            out.emplace_back("menu" + num, node->text);
            if (row) {
                if (startsWithIgnoreCase(row->cmd, "cm_"))
                    out.emplace_back("cmd" + num, TextBeforeChar(row->cmd, '('));
                else if (!isAbsent(row->cmd))
                    out.emplace_back("cmd" + num, row->cmd);
                if (!isAbsent(row->param)) out.emplace_back("param" + num, row->param);
                if (!isAbsent(row->path)) out.emplace_back("path" + num, row->path);
                if (!isAbsent(row->shortcut)) out.emplace_back("key" + num, row->shortcut);
                if (!isAbsent(row->iconic)) out.emplace_back("iconic" + num, row->iconic);
            }
        }
    }
    if (first && first->parent && !first->parent->isRoot())
        out.emplace_back("menu" + std::to_string(++number), "--");
}

std::vector<std::pair<std::string, std::string>> MenuDocument::MenuSectionEntries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    int number = 0;
    WriteMenuItems(tree_.root()->firstChild(), entries, number);
    return entries;
}

Status MenuDocument::ReplaceMenuSection(IniFile& ini, const std::vector<std::pair<std::string, std::string>>& entries,
                                        const std::string& fileName) const {
    if (Status refused = refuseRedirectedSection(ini, strSection, fileName); !refused) return refused;
    return ini.replaceSection(strSection, entries);
}

Status MenuDocument::WriteMenuTo(const std::string& fileName, const OverwriteCheck& mayOverwrite,
                                 IniFile* written) {
    if (tree_.root()->children.empty()) {
        host_.message(MsgNothingToSave, MessageIcon::Error);
        return Status::failure(host_.text(MsgNothingToSave));
    }
    // One read: the check and the base of the write are the same bytes.
    const std::string hostPath = host_.toHostPath(fileName);
    auto [ini, status] = IniFile::load(hostPath);
    if (status && mayOverwrite && !mayOverwrite(ini)) return Status::failure({});

    host_.showProgress("   " + host_.text(MsgSavingMenu), static_cast<int>(tree_.size()) + 2);
    const auto entries = MenuSectionEntries();
    host_.setProgress(static_cast<int>(tree_.size()) + 1);
    // Never write over a file that could not be read: its other sections would be lost.
    if (status) status = ReplaceMenuSection(ini, entries, fileName);
    if (status) status = ini.save(hostPath);
    host_.hideProgress();
    if (!status) {
        host_.message(MessageRequest{0, status.error, MessageIcon::Error, MessageButtons::Ok, {}});
        return status;
    }
    if (written) *written = std::move(ini);
    return status;
}

Status MenuDocument::SaveMenu() {
    Status status = WriteMenuTo(strCurrentFile);
    if (!status) return status;
    setChanged(false);
    blnMenuLoaded = true;
    host_.addRecentFile(strCurrentFile);
    return status;
}

}  // namespace mv
