// Profile parser: parse, read every menu key, replace the menu section, write,
// parse again. The keys read back as written, and every line outside the
// replaced section is kept byte for byte, in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "core/IniFile.h"

namespace {

constexpr std::string_view Section = "user";
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// The lines that do not belong to a section named Section, each with its line
// end, read independently of the parser: lines end at LF, a header is a line
// whose first non-space character is "[", named up to "]" (or the line end).
std::string linesOutsideSection(std::string_view bytes) {
    std::string kept;
    bool inside = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        const std::string_view line = bytes.substr(start, end - start);
        std::string_view body = line;
        if (body.ends_with('\n')) body.remove_suffix(1);
        if (body.ends_with('\r') && line.ends_with('\n')) body.remove_suffix(1);
        const std::size_t first = body.find_first_not_of(' ');
        if (first != std::string_view::npos && body[first] == '[') {
            std::string_view name = body.substr(first + 1);
            name = name.substr(0, name.find(']'));
            while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
            while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
            std::string lower(name);
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            inside = lower == Section;
        }
        if (!inside) kept.append(line);
        start = end;
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    mv::IniFile ini = mv::IniFile::fromBytes(input);

    // Every menu key, as the reader asks for them, becomes the new section.
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= 64; ++i) {
        for (const char* field : {"menu", "cmd", "param", "path", "key", "iconic"}) {
            const std::string key = field + std::to_string(i);
            if (auto value = ini.value(Section, key)) entries.emplace_back(key, *value);
        }
    }
    entries.emplace_back("menu999", "\"quoted\"");
    entries.emplace_back("cmd999", "  spaced  value ");  // written in quotes, so a read keeps the blanks
    if (!ini.replaceSection(Section, entries)) return 0;
    const std::string written = ini.toBytes();

    const mv::IniFile again = mv::IniFile::fromBytes(written);
    for (const auto& [key, value] : entries) {
        FUZZ_CHECK(again.value(Section, key) == value);
    }
    FUZZ_CHECK(mv::IniFile::fromBytes(written).toBytes() == written);

    // Byte-exact outside the section for the 8-bit and UTF-8 files (a UTF-16
    // file is re-encoded line by line, so only its keys are compared above).
    if (input.starts_with("\xFF\xFE")) return 0;
    std::string_view before = input;
    std::string_view after = written;
    if (before.starts_with(Utf8Bom)) {
        FUZZ_CHECK(after.starts_with(Utf8Bom));
        before.remove_prefix(Utf8Bom.size());
        after.remove_prefix(Utf8Bom.size());
    }
    FUZZ_CHECK(after.starts_with(linesOutsideSection(before)));
    return 0;
}
