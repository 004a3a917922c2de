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

bool fileExists(const std::string& hostPath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(pathFromUtf8(hostPath), ec);
}

}  // namespace

Status ExportMenu(MenuDocument& doc, const std::string& fileName, const MenuDocument::OverwriteCheck& mayOverwrite,
                  IniFile* written) {
    Restore<std::string> keepCurrentFile(doc.strCurrentFile);
    Restore<std::string> keepMenuFile(doc.strMenuFile);
    doc.strCurrentFile = fileName;
    return doc.WriteMenuTo(fileName, mayOverwrite, written);
}

ImportResult ImportMenu(MenuDocument& doc, const std::string& fileName,
                        const std::function<bool(const std::string&)>& exists) {
    if (exists ? !exists(fileName) : !fileExists(doc.host().toHostPath(fileName))) {
        doc.host().message(MsgFileNotFound, MessageIcon::Error);
        return ImportResult::FileNotFound;
    }
    doc.resetCounters();
    bool loaded = false;
    {
        // The imported menu belongs to the file being edited, wherever it came from.
        Restore<std::string> keepMenuFile(doc.strMenuFile);
        Restore<bool> keepAddToRecent(doc.blnAddToRecent);
        doc.blnAddToRecent = false;
        loaded = doc.ReadStartMenu(fileName);
    }
    doc.setChanged(true);
    return loaded ? ImportResult::Imported : ImportResult::NoMenu;
}

}  // namespace mv
