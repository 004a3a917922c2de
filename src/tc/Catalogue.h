#pragma once
// The catalogue of the file manager's internal commands, read from its
// command-definition file Totalcmd.inc: one entry per non-empty line, in file
// order. Commands ("cm_" lines) are indented under the file's headings.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv::tc {

// Image keys of the entries (the command image is images::InternalCommand).
inline constexpr std::string_view CommandImage = "internalcommand";
inline constexpr std::string_view CommentImage = "comment";

struct CatalogueEntry {
    std::string text;     // "name (description)" or the comment line
    std::string image;    // CommandImage or CommentImage
    int indentation = 0;  // 1 for commands, 0 for comments
    bool operator==(const CatalogueEntry&) const = default;
};

// Where reading stopped: the line counter and the line (trimmed). An empty or
// unreadable file stops at line 0 with an empty line.
struct CatalogueError {
    long lineNumber = 0;
    std::string line;
    std::string reason;  // why the file could not be read; empty for a format error
};

struct Catalogue {
    std::vector<CatalogueEntry> entries;  // read so far when there is an error
    std::optional<CatalogueError> error;
};

// Totalcmd.inc is 8-bit text (Windows-1252); a byte-order mark makes it
// UTF-8 or UTF-16 LE.
enum class IncEncoding { Ansi, Utf8, Utf16Le };
struct IncText {
    IncEncoding encoding = IncEncoding::Ansi;
    std::string text;  // without the mark: the bytes themselves when 8-bit, else UTF-8
};
IncText DecodeIncBytes(std::string_view bytes);

// Parses the bytes of a Totalcmd.inc (entries in UTF-8).
Catalogue ParseTCinternalCommands(std::string_view bytes);

// Reads the file at hostPath once and parses it.
Catalogue LoadTCinternalCommands(const std::string& hostPath);

// The error box's text: ErrorInFile and the file's path, a line feed,
// LineLabel and the line number, a line feed, the line (for a file that
// could not be read: the reason) and a line feed.
std::string CatalogueErrorText(const CatalogueError& error, const std::string& fileName,
                               const std::function<std::string(int)>& text);
// Same with the built-in texts.
std::string CatalogueErrorText(const CatalogueError& error, const std::string& fileName);

// A trailing "=" with a zero value removed: "[___Misc___]=0" -> "[___Misc___]".
std::string StripZeroValue(std::string_view text);

// The number at the start of text, read leniently: optional sign, digits,
// decimal part and exponent; 0 when text does not start with a number.
double LenientNumber(std::string_view text);

// Splits raw bytes into lines at CR, CRLF or LF (line ends not included). A
// final line end does not start another line.
std::vector<std::string_view> SplitLines(std::string_view bytes);

}  // namespace mv::tc
