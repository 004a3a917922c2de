#include "tc/ExportInc.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/Encoding.h"
#include "core/FilePath.h"
#include "core/ReasonText.h"
#include "core/Text.h"
#include "host/FileAttributes.h"
#include "tc/Catalogue.h"

namespace mv::tc {

namespace fs = std::filesystem;

namespace {

std::string userMenuLine(int number, int code, const std::string& description) {
    return "cm_usermenu" + std::to_string(number) + "=" + std::to_string(code) + ";" + description;
}

// Length of the UTF-8 sequence starting with this byte (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// UTF-8 to the active code page, each character it lacks becoming "?".
std::string toAnsiLossy(std::string_view utf8) {
    std::string out;
    if (encoding::utf8ToAnsi(utf8, out)) return out;
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        std::string one;
        out += encoding::utf8ToAnsi(utf8.substr(i, n), one) ? one : std::string("?");
        i += n;
    }
    return out;
}

bool isOldBlockLine(std::string_view line) {
    return startsWithIgnoreCase(line, "cm_usermenu") ||
           startsWithIgnoreCase(line, "[________usermenu________]");
}

}  // namespace

void UserMenuList::AddUserMenu(const MenuTree& tree) {
    List1_.clear();
    intItemNumber_ = 0;
    if (const MenuNode* first = tree.root()->firstChild()) BuildUserMenuList(first);
}

void UserMenuList::BuildUserMenuList(const MenuNode* objFirstNode) {
    if (!objFirstNode) return;
    for (const MenuNode* node = objFirstNode; node; node = node->nextSibling()) {
        const int number = ++intItemNumber_;
        const int code = UserMenuCodeBase + number;
        if (node->isSeparator()) {
            if (!options_.ExportCommandOnly) List1_.push_back(userMenuLine(number, code, "Separator"));
        } else if (node->isPopup()) {
            if (!options_.ExportCommandOnly)
                List1_.push_back(userMenuLine(number, code, "Submenu " + node->text));
            if (!node->children.empty()) {
                // The run below takes the closing line's number last.
                BuildUserMenuList(node->firstChild());
                if (!options_.ExportCommandOnly)
                    List1_.push_back(userMenuLine(intItemNumber_, code, "End " + node->text));
            } else {
                ++intItemNumber_;  // the closing line of an empty submenu: numbered, not listed
            }
        } else if (node->isCommand()) {
            std::string description = node->text;
            if (options_.AddCodeToDescription) description += "    [" + std::to_string(code) + "]";
            List1_.push_back(userMenuLine(number, code, description));
        }
    }
    // Same test as the section writer's for writing a submenu's closing line.
    if (objFirstNode->parent && !objFirstNode->parent->isRoot()) ++intItemNumber_;
}

std::vector<std::string> UserMenuLines(const MenuTree& tree, const ExportOptions& options) {
    UserMenuList list(options);
    list.AddUserMenu(tree);
    return list.lines();
}

std::string BuildTotalcmdIncBytes(std::string_view oldBytes, const std::vector<std::string>& userMenuLines) {
    // A file with a byte-order mark is worked on as UTF-8 and keeps its encoding.
    const IncText old = DecodeIncBytes(oldBytes);
    const bool ansi = old.encoding == IncEncoding::Ansi;
    std::string out;
    out.reserve(old.text.size() + 64 * (userMenuLines.size() + 1));
    for (std::string_view raw : SplitLines(old.text)) {
        const std::string_view line = trimBlanks(raw);
        if (isOldBlockLine(line)) continue;
        out.append(line).append("\r\n");
    }
    out.append(UserMenuHeading).append("\r\n");
    for (const std::string& line : userMenuLines) {
        std::string bytes = ansi ? toAnsiLossy(line) : line;
        // A line break inside a caption would start a line of its own in the file.
        for (char& c : bytes)
            if (c == '\r' || c == '\n') c = ' ';
        out.append(bytes).append("\r\n");
    }
    switch (old.encoding) {
        case IncEncoding::Ansi:
            // Bytes that read as a byte-order mark must not come first: the
            // next read would take the whole file for UTF-8 or UTF-16. A blank
            // line before them keeps the file 8-bit.
            if (std::string_view(out).starts_with(encoding::Utf8Bom) ||
                std::string_view(out).starts_with(encoding::Utf16LeBom))
                out.insert(0, "\r\n");
            return out;
        case IncEncoding::Utf8:
            return std::string(encoding::Utf8Bom) + out;
        case IncEncoding::Utf16Le:
            return std::string(encoding::Utf16LeBom) + encoding::utf8ToUtf16Le(out);
    }
    return out;
}

FileAttributes readFileAttributes(const std::string& hostPath) {
    const host::FileAttributes a = host::readFileAttributes(hostPath);
    return {a.readOnly, a.hidden};
}

Status setFileAttributes(const std::string& hostPath, const FileAttributes& attributes) {
    return host::setFileAttributes(hostPath, {attributes.readOnly, attributes.hidden});
}

Status ExportToTotalcmdInc(const std::string& hostPath, const std::vector<std::string>& userMenuLines) {
    std::string oldBytes;
    // Never write over a file that could not be read: its lines would be lost.
    if (Status status = readWholeFile(hostPath, oldBytes); !status) return status;

    const FileAttributes noted = readFileAttributes(hostPath);
    Status cleared = setFileAttributes(hostPath, FileAttributes{});
    Status written = writeFileAtomically(hostPath, BuildTotalcmdIncBytes(oldBytes, userMenuLines));
    Status restored = setFileAttributes(hostPath, noted);
    if (!written) return written;
    if (!restored) return restored;
    (void)cleared;  // a write that needed it has failed and said why
    return Status::success();
}

}  // namespace mv::tc
