// Profile parser: parse, read every menu key, replace the menu section, write,
// parse again. The keys read back as written, and every line outside the
// replaced section is kept byte for byte, in order.
// Each input runs in three code pages, one of them double-byte (FuzzCodePages.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzCodePages.h"
#include "FuzzLines.h"
#include "core/IniFile.h"

namespace {

constexpr std::string_view Section = "user";
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

}  // namespace

static int runInput(const std::uint8_t* data, std::size_t size) {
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
    FUZZ_CHECK(after.starts_with(fuzz::linesOutsideSection(before, Section)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::inEveryCodePage(data, size, runInput);
}
