/*
 * Writes the menu to another file, and replaces the menu with one read from a file. An export uses
 * the document's own writer and puts its file names back afterwards. An import reads into a second
 * document that shares the host and lookup, then turns the result into edits: removal of each
 * present top-level item, followed by inserts of the new ones. ReadMenuImport leaves applying them
 * to its caller, while ImportMenu applies them at once.
 */
#include "core/Exchange.h"

#include <filesystem>
#include <system_error>

#include "core/FilePath.h"

namespace mv {

namespace {

// Puts a value back when the scope ends, however it ends.
template <class T>
class Restore {
public:
    explicit Restore(T& target) : target_(target), saved_(target) {}
    ~Restore() { target_ = saved_; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& target_;
    T saved_;
};

// With the error code overload, a file system error counts as not found instead of throwing. A
// folder is not a regular file and fails too.
bool fileExists(const std::string& hostPath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(pathFromUtf8(hostPath), ec);
}

}  // namespace

Status ExportMenu(MenuDocument& doc, const std::string& fileName,
                  const MenuDocument::OverwriteCheck& mayOverwrite, IniFile* written) {
    // Both names are saved before either changes, and they come back after a failure or an
    // exception as well.
    Restore<std::string> keepCurrentFile(doc.strCurrentFile);
    Restore<std::string> keepMenuFile(doc.strMenuFile);
    doc.strCurrentFile = fileName;
    return doc.WriteMenuTo(fileName, mayOverwrite, written);
}

MenuImport ReadMenuImport(MenuDocument& doc, const std::string& fileName,
                          const std::function<bool(const std::string&)>& exists) {
    MenuImport imported;
    if (exists ? !exists(fileName) : !fileExists(doc.host().toHostPath(fileName))) {
        doc.host().message(TextId::FileNotFound, MessageIcon::Error);
        imported.result = ImportResult::FileNotFound;
        return imported;
    }
    // Read beside the menu being edited, with its mode and looks.
    MenuDocument file(doc.host(), doc.lookup());
    file.setProgramMode(doc.intProgramMode);
    file.look = doc.look;
    file.setLinkStatusOnDemand(doc.linkStatusOnDemand());
    // A failed read returns before the counters of doc are touched, and without any edits.
    if (!file.ReadStartMenu(fileName)) return imported;

    // The new-item counters start again, as after any read; keys go on, since
    // the items taken out may come back through Undo.
    doc.intNewMenuCount = 0;
    doc.intNewSubmenuCount = 0;
    doc.intMenuKeyCount = 0;
    for (const auto& item : doc.RootNode()->children) imported.edits.emplace_back(RemoveItems{item->key});
    MenuNode& root = *file.RootNode();
    for (std::size_t index = 0; !root.children.empty(); ++index) {
        InsertItems insert;
        insert.parentKey = doc.RootNode()->key;
        // Counted from 0 because the removals come first in the list and leave the root empty.
        insert.index = index;
        insert.subtree = file.tree().detach(*root.children.front());
        // New keys, each with its row.
        std::vector<MenuNode*> stack{insert.subtree.get()};
        while (!stack.empty()) {
            MenuNode* n = stack.back();
            stack.pop_back();
            const std::string key = doc.nextItemKey();
            // The row is looked up under the old key, so this has to come before n->key is
            // replaced.
            if (const ItemRow* row = file.items().find(n->key)) {
                insert.rows.push_back(*row);
                insert.rows.back().key = key;
            }
            n->key = key;
            // Pushed in reverse so that keys are handed out in menu order, each parent before its
            // children.
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
        }
        if (imported.selectKey.empty()) imported.selectKey = insert.subtree->key;
        imported.edits.emplace_back(std::move(insert));
    }
    imported.result = ImportResult::Imported;
    return imported;
}

ImportResult ImportMenu(MenuDocument& doc, const std::string& fileName,
                        const std::function<bool(const std::string&)>& exists) {
    MenuImport imported = ReadMenuImport(doc, fileName, exists);
    if (imported.result != ImportResult::Imported) return imported.result;
    for (MenuEdit& edit : imported.edits) doc.apply(std::move(edit));
    return ImportResult::Imported;
}

}  // namespace mv
