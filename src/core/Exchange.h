#pragma once
// Menu exchange files: one menu section in a file of wincmd.ini's layout.
// Export writes the menu being edited into another file; import replaces it
// by the menu of another file. The file dialogs are the window's; these take
// the chosen file (a stored path, mapped through DocumentHost::toHostPath).
#include <functional>
#include <string>
#include <vector>

#include "core/MenuDocument.h"
#include "core/Result.h"

namespace mv {

// File > Export...: writes the menu into section strSection of fileName
// through the section writer; the file's other sections stay as they were.
// An empty menu gives message NothingToSave and leaves the file untouched. The dirty
// flag, the recent files and strCurrentFile are as before in every case.
// mayOverwrite and written are those of MenuDocument::WriteMenuTo.
Status ExportMenu(MenuDocument& doc, const std::string& fileName,
                  const MenuDocument::OverwriteCheck& mayOverwrite = {}, IniFile* written = nullptr);

enum class ImportResult {
    Imported,      // the file's menu replaces the menu being edited
    NoMenu,        // the file had no menu of the current mode (or could not be read): message shown, nothing
                   // changed
    FileNotFound,  // message FileNotFound shown; nothing changed
};

// The file's menu as edits that replace the menu being edited: the items of
// the menu taken out, the file's put in, under new keys. The document is not
// changed (only its key counter moves on), so that the editor can apply them
// as one step that Undo takes back.
struct MenuImport {
    ImportResult result = ImportResult::NoMenu;
    std::vector<MenuEdit> edits;
    std::string selectKey;  // the first item of the imported menu
};

// File > Import...: reads section strSection of fileName, without adding the
// file to the recent files. A file without that menu changes nothing.
// fileExists decides whether the stored file name exists (the editor's rule
// for network paths); by default the mapped file is looked for on disk.
MenuImport ReadMenuImport(MenuDocument& doc, const std::string& fileName,
                          const std::function<bool(const std::string&)>& fileExists = {});

// The same, applied to the document at once (no step to undo).
ImportResult ImportMenu(MenuDocument& doc, const std::string& fileName,
                        const std::function<bool(const std::string&)>& fileExists = {});

}  // namespace mv
