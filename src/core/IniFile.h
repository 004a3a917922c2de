#pragma once
// A parsed profile (INI) file that keeps every byte it does not change.
//
// One user action loads the file once, makes its reads and writes on this
// object, and saves it once. Lines are kept as they were read (including
// odd ones: comments, glued headers, headers without a closing bracket,
// duplicate sections), with their own line endings, so that a save changes
// only the lines the caller changed.
//
// All text crossing this interface is UTF-8; the object converts from and to
// the file's own encoding (8-bit Windows-1252 with per-value UTF-8 marks,
// UTF-16 LE with byte-order mark, or UTF-8 with byte-order mark).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Result.h"

namespace mv {

enum class IniEncoding { Ansi, Utf16Le, Utf8Bom };

// Longest value a read returns, as with the Windows profile functions.
inline constexpr std::size_t MaxIniValueLength = 4095;

class IniFile {
public:
    IniFile();

    // String-input entry point: parse the file's raw bytes.
    static IniFile fromBytes(std::string_view bytes);
    // The raw bytes to write back.
    std::string toBytes() const;

    // Reads a file. A missing file gives an empty document with exists() false
    // and an ok status; an unreadable one gives a failure status.
    static std::pair<IniFile, Status> load(const std::string& hostPath);
    // Atomic save: temporary file in the same folder, flushed, renamed over
    // the original (keeping its permissions). Creates the file when missing.
    Status save(const std::string& hostPath) const;

    bool exists() const;
    IniEncoding encoding() const;

    // ReadIniKey semantics: first matching section and key (case-insensitive),
    // value trimmed, one pair of enclosing quotes removed, cut to 4095
    // characters; absent -> defaultValue with its trailing blanks removed;
    // present but empty -> empty text.
    std::string read(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // The value as read, or nullopt when the section or key is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    bool hasSection(std::string_view section) const;

    // WriteIniKey semantics: replace in place, add at the end of the section,
    // or append a new section at the end of the file. nullopt removes the key.
    // Names or values that would change the file's structure (line breaks,
    // NUL, "=" or a leading "[" in a key, "]" in a section) are refused.
    Status write(std::string_view section, std::string_view key, std::optional<std::string_view> value);

    // Removes every section of that name (duplicates included).
    void deleteSection(std::string_view section);

    // Deletes the section and writes it anew at the end with these keys, in
    // order: the same result as deleteSection followed by one write per key.
    Status replaceSection(std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& entries);

private:
    struct Line {
        std::string text;  // the line's bytes as in the file, converted to UTF-8, without its line end
        std::string eol;   // its line end as in the file ("\r\n", "\n", "\r" or empty at the end)
    };
    std::vector<Line> lines_;
    IniEncoding encoding_ = IniEncoding::Ansi;
    std::string newline_ = "\r\n";
    bool exists_ = false;
    bool finalNewline_ = true;
    friend struct IniFileAccess;
};

// Checks a section, key or value before it is written (see IniFile::write).
Status validateIniWrite(std::string_view section, std::string_view key, std::optional<std::string_view> value);

}  // namespace mv
