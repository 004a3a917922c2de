/*
 * Decides under which key a target file's icon is stored and whether the caller still has to make
 * the image. ClassifyIconFile derives the kind from the extension and, for programs, from the
 * executable header. GetFileIconKey then weighs that kind against the extension key, the caller's
 * hasImage and the counters kept in the object.
 */
#include "tc/FileIconKey.h"

#include "tc/ExeIcon.h"

namespace mv::tc {

namespace {

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string fileNameOf(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

// "a.tar.gz" gives "gz", and a name ending in a dot gives an empty string rather than NoExtension.
std::string GetExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return NoExtension;
    return name.substr(dot + 1);
}

IconFileKind ClassifyIconFile(const std::string& hostPath) {
    const std::string name = fileNameOf(hostPath);
    // The test for a dot keeps the NoExtension text out of the comparisons below.
    const std::string ext = name.find('.') == std::string::npos ? std::string() : lower(GetExtension(name));
    if (ext == "ico" || ext == "cur") return IconFileKind::IconFile;
    if (ext == "lnk") return IconFileKind::Shortcut;
    if (ext == "exe" || ext == "com" || ext == "scr") {
        switch (ClassifyExecutableFile(hostPath)) {
            case ExecutableKind::Windows:
                return IconFileKind::WindowsProgram;
            case ExecutableKind::Dos:
                return IconFileKind::DosProgram;
            case ExecutableKind::NotExecutable:
                // A ".com" program has no header at all. The shell still calls an
                // ".exe" without one (or one it cannot read) a program without a
                // Windows version: sharing "k" + "exe" would hand its picture to
                // every real program met later.
                return ext == "scr" ? IconFileKind::Ordinary : IconFileKind::DosProgram;
        }
    }
    return IconFileKind::Ordinary;
}

FileIconKeys::Key FileIconKeys::GetFileIconKey(const std::string& name, IconFileKind kind,
                                               const std::function<bool(const std::string&)>& hasImage) {
    std::string key = "k" + lower(GetExtension(name));
    if (hasImage && hasImage(key)) return {key, false};
    // One counter serves both extensions: a first ".ico" gets "kico0" and a ".cur" after it
    // "kcur1".
    if (key == "kcur" || key == "kico") key += std::to_string(intIconFileCount++);
    switch (kind) {
        case IconFileKind::Ordinary:
        case IconFileKind::IconFile:
            return {key, true};
        case IconFileKind::DosProgram:
            // The flag answers here, not hasImage, so imagesCleared must run whenever the images
            // are dropped; otherwise the key would be returned with no image behind it.
            if (blnDOSIconLoaded) return {DosExeIconKey, false};
            blnDOSIconLoaded = true;
            return {DosExeIconKey, true};
        case IconFileKind::WindowsProgram:
        case IconFileKind::Shortcut:
            break;
    }
    ++intProgramIconCount;
    // The number separates programs of the same name in different folders: the first "a.exe"
    // becomes "k1a.exeexelnkfile", the next "k2a.exeexelnkfile".
    return {"k" + std::to_string(intProgramIconCount) + name + "exelnkfile", true};
}

}  // namespace mv::tc
