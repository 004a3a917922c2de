// A paste of whatever the clipboard holds, taken as this program's own form or
// as exchange text: no crash, every planned edit applies, the pasted items
// copied again paste as the same items, and undoing gives the menu back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/IniFile.h"
#include "core/MenuClipboard.h"
#include "core/MenuDocument.h"
#include "support/FakeHost.h"

namespace {

constexpr const char* Menu =
    "[user]\r\nmenu1=-Tools\r\nmenu2=Notepad\r\ncmd2=notepad.exe\r\nkey2=CA+N\r\nmenu3=--\r\n"
    "menu4=-\r\nmenu5=Explorer\r\ncmd5=explorer.exe\r\n"
    "[DirMenu]\r\nmenu1=Windows\r\ncmd1=cd C:\\Windows\r\n";

std::string entries(const mv::MenuDocument& doc) {
    std::string out;
    for (const auto& [key, value] : doc.MenuSectionEntries()) out += key + "=" + value + '\n';
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int mode = data[0] & 1;
    const bool own = (data[0] & 2) != 0;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

    mv::test::FakeHost host;
    mv::test::FakeLookup lookup;
    mv::MenuDocument doc(host, lookup);
    doc.setProgramMode(mode);
    doc.ReadStartMenu(mv::IniFile::fromBytes(Menu), "C:\\fuzz\\wincmd.ini");
    const std::string before = entries(doc);
    const mv::MenuNode* current = doc.RootNode()->firstChild();

    mv::PastePlan plan = mv::PlanPaste(doc, own ? &input : nullptr, own ? nullptr : &input, current);
    if (!plan) return 0;
    std::vector<std::string> keys;
    std::vector<mv::MenuEdit> inverses;
    for (mv::MenuEdit& edit : plan.edits) {
        keys.push_back(mv::keyOf(edit));
        std::optional<mv::MenuEdit> inverse = doc.apply(std::move(edit));
        FUZZ_CHECK(inverse.has_value());
        inverses.push_back(std::move(*inverse));
    }
    const std::string pasted = entries(doc);

    // The pasted items again, through the private form: the same menu lines.
    const mv::ClipboardItems copy = mv::CopyItems(doc, keys);
    FUZZ_CHECK(!copy.data.empty());
    for (auto it = inverses.rbegin(); it != inverses.rend(); ++it) FUZZ_CHECK(doc.apply(std::move(*it)));
    FUZZ_CHECK(entries(doc) == before);
    mv::PastePlan again = mv::PlanPaste(doc, &copy.data, nullptr, doc.RootNode()->firstChild());
    FUZZ_CHECK(static_cast<bool>(again));
    for (mv::MenuEdit& edit : again.edits) FUZZ_CHECK(doc.apply(std::move(edit)).has_value());
    FUZZ_CHECK(entries(doc) == pasted);
    return 0;
}
