#pragma once
// The image keys under which the menu tree keeps the icons of target files,
// and the rules for sharing them: ordinary files share one image per
// extension, icon and cursor files and each program or shortcut get one of
// their own, and MS-DOS programs share one.
#include <functional>
#include <string>

namespace mv::tc {

// What a file is, for its icon.
enum class IconFileKind {
    Ordinary,        // any other file: one image per extension
    IconFile,        // ".ico" or ".cur": its own picture
    DosProgram,      // a program without a Windows header
    WindowsProgram,  // a program with a Windows header
    Shortcut,        // ".lnk"
};

inline constexpr const char* NoExtension = "this file has no extension";
inline constexpr const char* DosExeIconKey = "DOSExeIcon";

// Characters after the last "." of name; NoExtension when there is none.
std::string GetExtension(const std::string& name);

// The kind of an existing file, from its name and (for programs) its header.
IconFileKind ClassifyIconFile(const std::string& hostPath);

class FileIconKeys {
public:
    struct Key {
        std::string key;
        bool makeImage = false;  // the image is not in the list yet: make it under `key`
    };
    // The key for the file `name` (its name without folder) of kind `kind`;
    // hasImage tells whether the tree's image list holds a key.
    Key GetFileIconKey(const std::string& name, IconFileKind kind,
                       const std::function<bool(const std::string&)>& hasImage);
    // The tree's images were dropped: the shared MS-DOS image must be made again.
    void imagesCleared() { blnDOSIconLoaded = false; }

    // Never reset, so keys stay unique for the program's run.
    int intIconFileCount = 0;
    int intProgramIconCount = 0;
    bool blnDOSIconLoaded = false;
};

}  // namespace mv::tc
