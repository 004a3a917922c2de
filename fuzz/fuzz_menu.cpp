// Menu reader, then a save of the menu read and a second read: the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core/IniFile.h"
#include "core/MenuDocument.h"
#include "support/FakeHost.h"

namespace {

// The tree (kind and caption of each item, by depth) and the entries a save
// writes for it: what a second read must give back.
void describe(const mv::MenuNode& node, int depth, std::string& out) {
    for (const auto& child : node.children) {
        out += std::string(static_cast<std::size_t>(depth), ' ') + child->tag + "|" + child->text + '\n';
        describe(*child, depth + 1, out);
    }
}

std::string describe(const mv::MenuDocument& doc) {
    std::string out;
    describe(*doc.RootNode(), 0, out);
    for (const auto& [key, value] : doc.MenuSectionEntries()) out += key + "=" + value + '\n';
    return out;
}

std::string readAndDescribe(const mv::IniFile& ini, int mode) {
    mv::test::FakeHost host;
    mv::test::FakeLookup lookup;
    mv::MenuDocument doc(host, lookup);
    doc.setProgramMode(mode);
    doc.ReadStartMenu(ini, "C:\\fuzz\\wincmd.ini");
    return describe(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int mode = data[0] & 1;  // Start Menu or Directory Menu
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    mv::IniFile ini = mv::IniFile::fromBytes(bytes);

    mv::test::FakeHost host;
    mv::test::FakeLookup lookup;
    mv::MenuDocument doc(host, lookup);
    doc.setProgramMode(mode);
    doc.ReadStartMenu(ini, "C:\\fuzz\\wincmd.ini");
    const std::string first = describe(doc);
    if (doc.RootNode()->children.empty()) return 0;  // nothing a save would write

    if (!doc.ReplaceMenuSection(ini, doc.MenuSectionEntries(), "C:\\fuzz\\wincmd.ini")) return 0;
    const mv::IniFile saved = mv::IniFile::fromBytes(ini.toBytes());
    const std::string second = readAndDescribe(saved, mode);
    if (second != first)
        std::fprintf(stderr, "read:\n%s\nread after the save:\n%s\n", first.c_str(), second.c_str());
    FUZZ_CHECK(second == first);
    return 0;
}
