#pragma once
// A parsed profile (INI) file that keeps every byte it does not change.
//
// One user action loads the file once, makes its reads and writes on this
// object, and saves it once. Lines are kept as the bytes they were read as,
// with their own line endings (CRLF or LF; a lone CR does not end a line), so
// that a save changes only the lines the caller changed. Lookups go through an
// index of sections and keys that reads fill in as they go, so an object must
// not be shared between threads.
//
// How lines are read (blanks are spaces; a tab is text):
// - A line whose first non-blank character is "[" is a section header. Its
//   name is the text up to the first "]", trimmed; text after "]" is ignored.
//   A header missing its "]" ("[Left") is named by the rest of the line, so it
//   still ends the section before it. A header glued to the end of another
//   line ("...0000[user]") is part of that line, as Windows reads it.
// - Lines whose first non-blank character is ";" or "#" are comments.
// - A key line is a name, "=" and a value (the text after the first "=");
//   name and value are trimmed of blanks. Lines without "=" are not keys.
//   Lines before the first header belong to no section.
// - Reads use the first section of a name and the first key of a name in it.
// - A replaced key keeps its line end and the letter case its name has in the
//   file. A new key goes after the last non-blank line of its section; a new
//   section goes at the end of the file. New lines take the line ending most
//   lines of the file have (CRLF for a new file); a replaced section keeps
//   the one most of its own lines had.
//
// All text crossing this interface is UTF-8; the object converts from and to
// the file's own encoding (8-bit text in a code page, with per-value UTF-8 marks,
// UTF-16 LE with byte-order mark, or UTF-8 with byte-order mark).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CodePage.h"
#include "core/LargeAllocator.h"
#include "core/Result.h"

namespace mv {

enum class IniEncoding { Ansi, Utf16Le, Utf8Bom };

// Longest value a read returns, as with the Windows profile functions.
inline constexpr std::size_t MaxIniValueLength = 4095;

class IniFile {
public:
    IniFile();

    // String-input entry point: parse the file's raw bytes. 8-bit text is in
    // codePage, or in the active code page when none is given.
    static IniFile fromBytes(std::string_view bytes, encoding::CodePageRef codePage = nullptr);
    // The raw bytes to write back.
    std::string toBytes() const;
    // The bytes as they were read, before any change (empty for a new file).
    std::string_view bytesAsRead() const { return bytes_; }

    // Reads a file. A missing file gives an empty document with exists() false
    // and an ok status; an unreadable one, or one in an encoding this class
    // cannot write back (UTF-16 big-endian), gives a failure status.
    static std::pair<IniFile, Status> load(const std::string& hostPath,
                                           encoding::CodePageRef codePage = nullptr);
    // Atomic save: temporary file in the same folder, flushed, renamed over
    // the original (keeping its permissions). Creates the file when missing.
    Status save(const std::string& hostPath) const;

    bool exists() const;
    IniEncoding encoding() const;
    // The code page of 8-bit text (read and written) in this file.
    const encoding::CodePage& codePage() const { return *codePage_; }

    // ReadIniKey semantics: first matching section and key (case-insensitive),
    // value trimmed, one pair of enclosing quotes removed, cut to 4095
    // characters, ending at a NUL byte; absent -> defaultValue with its trailing blanks removed;
    // present but empty -> empty text.
    std::string read(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // The value as read, or nullopt when the section or key is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Whether the file reads as a settings file: empty, or holding a section
    // header and mostly lines of text. Binary data (NUL and other control
    // characters on many of its lines) does not.
    bool looksLikeSettings() const;

    bool hasSection(std::string_view section) const;
    // How many sections of that name the file holds (reads use the first).
    std::size_t sectionCount(std::string_view section) const;
    // Names of the key lines of the first section of that name, in file
    // order, duplicates included.
    std::vector<std::string> keyNames(std::string_view section) const;
    // What reads of the first section of that name pass over or cut: lines
    // that are neither keys nor blank (comments, text without "="), text
    // after the "]" of its header, and the keys whose value a read cuts (at a
    // NUL, or beyond MaxIniValueLength characters).
    struct SectionLeftovers {
        std::size_t otherLines = 0;
        bool textAfterHeader = false;
        std::vector<std::string> cutAtNul;
        std::vector<std::string> tooLong;
    };
    SectionLeftovers leftovers(std::string_view section) const;
    // The first section of that name, header and lines as they are in this
    // file, parsed again as a file of its own in the same encoding: what a
    // read of that section will find once this file is saved.
    IniFile sectionCopy(std::string_view section) const;

    // WriteIniKey semantics: replace in place, add at the end of the section,
    // or append a new section at the end of the file. nullopt removes the key.
    // A value wholly in quotes, or with blanks at either end, is written in
    // one more pair of double quotes, so that a read, which trims blanks and
    // takes one pair off, gives it back as written.
    // Names or values that would change the file's structure (line breaks,
    // NUL, "=" or a leading "[", ";" or "#" in a key, an empty key, "]" in a
    // section) are refused, as are text that is not UTF-8 and, in an 8-bit
    // file, section or key names its code page cannot hold.
    Status write(std::string_view section, std::string_view key, std::optional<std::string_view> value);

    // Removes every section of that name (duplicates included).
    void deleteSection(std::string_view section);

    // Deletes the section and writes it anew at the end with these keys, in
    // order: the same result as deleteSection followed by one write per key,
    // except that the lines take the line end most of the section's lines had.
    Status replaceSection(std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& entries);

    // True once a write or delete changed something since loading.
    bool modified() const;

private:
    // A line as a slice of the bytes read, or of a replacement made since.
    struct Line {
        std::size_t pos = 0;       // offset in its buffer
        std::size_t size = 0;      // bytes of the line without its line end
        std::uint32_t buffer = 0;  // 0: bytes_; k: owned_[k - 1]
        std::uint8_t eolSize = 0;  // bytes of its line end (CRLF, LF, or none at the end of the file)
    };
    struct KeyTable {
        struct Slot {
            std::size_t line = 0;  // the key's line + 1; 0 marks a free slot
            std::uint32_t hash = 0;
        };
        LargeVector<Slot> buckets;  // a power of two of them, at most half used
    };
    // Sections and keys by lower-case name: sections found while parsing (or
    // on the first lookup), the keys of a section on its first lookup. Dropped
    // when lines are added or removed, and built again on the next lookup.
    struct Index {
        std::vector<std::size_t> headers;                    // line of each section header, in order
        std::vector<std::string> names;                      // lower-case name of each header
        std::unordered_map<std::string, std::size_t> first;  // lower-case name -> its first header
        std::vector<std::optional<KeyTable>> keys;           // per header, built on its first lookup
        std::string lastSection;                             // the last section looked up, and its slot
        std::optional<std::size_t> lastSlot;
        bool lastValid = false;
        std::string scratch;
    };

    static IniFile parse(LargeString bytes, encoding::CodePageRef codePage);
    const encoding::CodePage* headerCodePage() const;
    template <typename Emit>
    void forEachRun(Emit emit) const;
    std::string indexName(std::string_view text) const;
    void buildIndex(std::vector<std::size_t> headers) const;
    std::string_view buffer(std::uint32_t id) const;
    std::string_view bufferOf(const Line& line) const;
    std::string_view raw(const Line& line) const;
    std::string_view eol(const Line& line) const;
    std::string_view structural(std::size_t line, std::string& scratch) const;
    std::string decodeName(std::string_view text) const;
    std::string decodeValue(std::string_view text) const;
    Status encodeName(std::string_view utf8, std::string_view what, std::string& out) const;
    std::string encodeValue(std::string_view utf8) const;
    std::string encodedLine(std::string_view bytes) const;
    Line ownedLine(std::string bytes, std::size_t eolSize);
    void ensureLineEnd(std::size_t line);
    std::string sectionNewline(std::string_view section) const;
    void appendLines(std::string block);
    void appendValue(std::string& out, std::string_view utf8) const;

    const Index& index() const;
    void invalidate();
    std::optional<std::size_t> findSection(std::string_view section) const;
    std::size_t sectionEnd(std::size_t header) const;
    bool keyNameIs(std::size_t line, std::string_view key) const;
    const KeyTable& keysOf(std::size_t slot) const;
    std::optional<std::size_t> keyLine(std::size_t slot, std::string_view key) const;
    std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const;

    LargeString bytes_;  // the file as read, byte-order mark included
    std::size_t bomSize_ = 0;
    std::vector<std::string> owned_;  // buffers of lines written since reading
    LargeVector<Line> lines_;
    IniEncoding encoding_ = IniEncoding::Ansi;
    encoding::CodePageRef codePage_ = encoding::activeCodePage();
    std::string newline_ = "\r\n";  // in the file's encoding
    bool exists_ = false;
    bool modified_ = false;
    mutable std::optional<Index> index_;
    friend struct IniFileAccess;
};

// Checks a section, key or value before it is written (see IniFile::write).
Status validateIniWrite(std::string_view section, std::string_view key,
                        std::optional<std::string_view> value);

}  // namespace mv
