/*
 * Turns the bytes of a command-definition file into catalogue entries, with commands one level
 * below the other lines. LoadTCinternalCommands reads the file and hands it to
 * ParseTCinternalCommands, which settles the encoding by the byte-order mark, splits the lines and
 * brings each to UTF-8 before cutting it up. The first malformed command line ends the parse;
 * entries read before it stay in the result beside the error. CatalogueErrorText words such an
 * error for display.
 */
#include "tc/Catalogue.h"

#include "core/AtomicFile.h"
#include "core/Encoding.h"
#include "core/Text.h"
#include "core/TextId.h"
#include "settings/BuiltinTexts.h"

namespace mv::tc {

namespace {

// Fields of a command line, cut at the first "=" and the first ";". False
// when the number field would have a negative length: no "=", "=" after ";",
// or "=" as the last character of a line without ";".
bool splitCommandLine(std::string_view line, CatalogueEntry& entry) {
    const auto eq = line.find('=');
    const auto semi = line.find(';');
    if (eq == std::string_view::npos) return false;
    // "cm_X=" fails, but "cm_X=;Text" passes with an empty number field. The number itself is not
    // looked at.
    if (semi == std::string_view::npos ? eq + 1 == line.size() : semi < eq) return false;
    const std::string_view name = trimBlanks(line.substr(0, eq));
    // A line without ";" has no description and ends up as "cm_X ()".
    const std::string_view description =
        semi == std::string_view::npos ? std::string_view{} : trimBlanks(line.substr(semi + 1));
    entry.text = std::string(name) + " (" + std::string(description) + ")";
    entry.image = std::string(CommandImage);
    entry.indentation = 1;
    return true;
}

}  // namespace

// The views point into bytes, so the buffer must outlive them. Blank lines come back as empty
// views, which keeps line counting true to the file.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        // Steps over CRLF as one line end: in "a\r\nb" the CR is at 1 and the next line starts at
        // 3. Stepping by 1 would add a blank line.
        start = end + ((bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

double LenientNumber(std::string_view text) {
    return ScanLeadingNumber(text, {}).value;
}

std::string StripZeroValue(std::string_view text) {
    if (text.empty() || text.back() != '0') return std::string(text);
    const auto eq = text.rfind('=');
    if (eq == std::string_view::npos) return std::string(text);
    // The last digit alone proves nothing: "x=10" ends in 0 but is kept, while "x=0" becomes "x".
    if (LenientNumber(trimBlanks(text.substr(eq + 1))) != 0) return std::string(text);
    return std::string(text.substr(0, eq));
}

IncText DecodeIncBytes(std::string_view bytes) {
    if (bytes.starts_with(encoding::Utf16LeBom))
        return {IncEncoding::Utf16Le, encoding::utf16LeToUtf8(bytes.substr(encoding::Utf16LeBom.size()))};
    if (bytes.starts_with(encoding::Utf8Bom))
        return {IncEncoding::Utf8, std::string(bytes.substr(encoding::Utf8Bom.size()))};
    // Without a mark the bytes stay unconverted; the parser converts them line by line, guided by
    // the encoding returned here.
    return {IncEncoding::Ansi, std::string(bytes)};
}

Catalogue ParseTCinternalCommands(std::string_view bytes) {
    Catalogue result;
    const IncText file = DecodeIncBytes(bytes);
    // Also true for a file that holds nothing but a byte-order mark.
    if (file.text.empty()) {
        // Nothing to read at all: the first read already meets the end.
        result.error = CatalogueError{0, {}, {}};
        return result;
    }
    long lineNumber = 0;
    for (std::string_view raw : SplitLines(file.text)) {
        // Counted before blank lines are skipped, so an error gives the line's position in the
        // file.
        ++lineNumber;
        const std::string_view trimmed = trimBlanks(raw);
        // UTF-16 input is already UTF-8 at this point and takes the second branch.
        const std::string line = file.encoding == IncEncoding::Ansi ? encoding::ansiToUtf8(trimmed)
                                                                    : encoding::sanitizeUtf8(trimmed);
        if (line.empty()) continue;
        CatalogueEntry entry;
        if (startsWithIgnoreCase(line, "cm_")) {
            if (!splitCommandLine(line, entry)) {
                result.error = CatalogueError{lineNumber, line, {}};
                return result;
            }
        } else {
            entry = CatalogueEntry{StripZeroValue(line), std::string(CommentImage), 0};
        }
        result.entries.push_back(std::move(entry));
    }
    return result;
}

Catalogue LoadTCinternalCommands(const std::string& hostPath) {
    std::string bytes;
    if (Status status = readWholeFile(hostPath, bytes); !status) {
        Catalogue result;
        // The empty line makes CatalogueErrorText show the reason instead.
        result.error = CatalogueError{0, {}, status.error};
        return result;
    }
    return ParseTCinternalCommands(bytes);
}

std::string CatalogueErrorText(const CatalogueError& error, const std::string& fileName,
                               const std::function<std::string(int)>& text) {
    // A file that could not be read at all shows why in place of the line.
    return text(textNumber(TextId::ErrorInFile)) + fileName + "\n" + text(textNumber(TextId::LineLabel)) +
           std::to_string(error.lineNumber) + "\n" + (error.line.empty() ? error.reason : error.line) + "\n";
}

std::string CatalogueErrorText(const CatalogueError& error, const std::string& fileName) {
    // A number without a built-in text adds nothing to the message.
    return CatalogueErrorText(
        error, fileName, [](int number) { return settings::GetBuiltinText(number).value_or(std::string()); });
}

}  // namespace mv::tc
