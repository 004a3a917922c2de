// Edits of a menu read from a profile file, as a script: each edit the
// document accepts is undone by its inverse and redone by the inverse of
// that; after the script the menu is saved into the file, reads back as the
// menu edited, and every line outside the menu section is kept as it was.
//
// Input: one byte for the mode (bit 0) and the file (bits 1-3: one of the
// files below, or 5-7: the input's own bytes, their length in the next two
// bytes), then the edits, each an operation byte and its arguments.
// Each input runs in three code pages, one of them double-byte (FuzzCodePages.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzCodePages.h"
#include "FuzzLines.h"
#include "core/DocumentEdit.h"
#include "core/EditRules.h"
#include "core/Encoding.h"
#include "core/IniFile.h"
#include "core/Markers.h"
#include "core/MenuDocument.h"
#include "support/FakeHost.h"

namespace {

using namespace std::string_literals;

constexpr std::size_t MaxEdits = 64;
constexpr std::size_t MaxFileSize = 16 * 1024;
// Copies of subtrees could double the menu with every edit.
constexpr std::size_t MaxNodes = 400;
constexpr const char* FileName = "C:\\fuzz\\wincmd.ini";

// --- the files edited --------------------------------------------------------

// 8-bit, CRLF, the menus between other sections, a nested submenu, quoted
// values, a description after an internal command, a UTF-8 marked caption.
const std::string AnsiCrlf =
    "[Configuration]\r\n"
    "InstallDir=C:\\Tools\\TotalCmd\r\n"
    "SetEncoding=\xE4\xF6.do.not.remove\r\n"
    "UseIniInProgramDir=7\r\n"
    "; kept for version 7\r\n"
    "[Layout]\r\n"
    "ButtonBar=1\r\n"
    "\r\n"
    "[user]\r\n"
    "; my own menu\r\n"
    "menu1=-Programs\r\n"
    "menu2=Notepad\r\n"
    "cmd2=%windir%\\notepad.exe\r\n"
    "param2=\"\"%P%N\"\"\r\n"
    "path2=%P\r\n"
    "menu3=-Tools\r\n"
    "menu4=Registry editor\r\n"
    "cmd4=regedit.exe\r\n"
    "iconic4=1\r\n"
    "menu5=-\r\n"
    "menu6=Portable tools\r\n"
    "cmd6=cd %COMMANDER_PATH%\\..\\Tools\r\n"
    "menu7=--\r\n"
    "menu8=--\r\n"
    "menu9=Compare by content\r\n"
    "cmd9=cm_CompareFilesByContent (compare)\r\n"
    "key9=1\r\n"
    "menu10=\xEF\xBB\xBF\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0\r\n"
    "cmd10=cd \"C:\\Program Files (x86)\"\r\n"
    "menu11=-\r\n"
    "menu12=Old editor (removed)\r\n"
    "cmd12=  C:\\Program Files\\OldEdit\\oldedit.exe  \r\n"
    "param12=\"%N\"\r\n"
    "menu13=M\xFCller's files\r\n"
    "cmd13=cd D:\\M\xFCller\r\n"
    "menu14=\"  Quoted caption  \"\r\n"
    "cmd14=cm_SrcQuickview\r\n"
    "menu15=Project website\r\n"
    "cmd15=https://example.org/project\r\n"
    "[Colors]\r\n"
    "BackColor=-2147483643\r\n"
    "[DirMenu]\r\n"
    "menu1=Home\r\n"
    "cmd1=cd %USERPROFILE%\r\n"
    "menu2=-\r\n"
    "menu3=Windows\r\n"
    "cmd3=cd %windir%\r\n"
    "[right]\r\n"
    "path=D:\\Projekte\\\r\n";

// 8-bit, LF, a second section of the directory menu (never read), shell
// namespace and plugin folders, no line end at the end of the file.
const std::string AnsiLf =
    "; Total Commander settings\n"
    "[Configuration]\n"
    "SetEncoding=\xE4\xF6\n"
    "FirstTime=0\n"
    "[DirMenu]\n"
    "menu1=Home\n"
    "cmd1=cd %USERPROFILE%\n"
    "menu2=-Drives\n"
    "menu3=C:\\\n"
    "cmd3=cd C:\\\n"
    "menu4=-Network\n"
    "menu5=Server\n"
    "cmd5=cd \\\\server\\share\n"
    "menu6=--\n"
    "menu7=--\n"
    "menu8=-\n"
    "menu9=This PC\n"
    "cmd9=cd ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\n"
    "menu10=Uninstaller\n"
    "cmd10=cd \\\\\\Uninstaller64\n"
    "menu11='Single quoted'\n"
    "cmd11=cd 'C:\\x'\n"
    "menu12=Downloads\n"
    "cmd12= cd %USERPROFILE%\\Downloads \n"
    "[Lister]\n"
    "Font1=Consolas,-13,0\n"
    "[user]\n"
    "menu1=Notepad\n"
    "cmd1=notepad.exe\n"
    "[DirMenu]\n"
    "menu1=Never read\n"
    "cmd1=cd C:\\old\n"
    "[Packer]\n"
    "ZIPlikeDirectory=1";

// UTF-8 with byte-order mark, CRLF.
const std::string Utf8Bom =
    "\xEF\xBB\xBF[Configuration]\r\n"
    "Language=RUS\r\n"
    "[user]\r\n"
    "menu1=-Документы\r\n"
    "menu2=Отчёт\r\n"
    "cmd2=cd D:\\Отчёты\r\n"
    "menu3=中文菜单\r\n"
    "cmd3=notepad.exe\r\n"
    "param3=\"%P%N\"\r\n"
    "menu4=--\r\n"
    "menu5=-\r\n"
    "menu6=Calc\r\n"
    "cmd6=calc.exe\r\n"
    "[DirMenu]\r\n"
    "menu1=Рабочий стол\r\n"
    "cmd1=cd %USERPROFILE%\\Desktop\r\n"
    "menu2=-\r\n"
    "menu3=Temp\r\n"
    "cmd3=cd %TEMP%\r\n"
    "[Tabstops]\r\n"
    "0=142\r\n";

// UTF-16 LE with byte-order mark, CRLF (as UTF-8 here).
const char* const Utf16LeText =
    "[Configuration]\r\n"
    "Language=DEU\r\n"
    "[DirMenu]\r\n"
    "menu1=-Favoriten\r\n"
    "menu2=Bilder\r\n"
    "cmd2=cd %USERPROFILE%\\Pictures\r\n"
    "menu3=--\r\n"
    "menu4=Müll\r\n"
    "cmd4=cd C:\\$Recycle.Bin\r\n"
    "[user]\r\n"
    "menu1=Editor\r\n"
    "cmd1=notepad.exe\r\n"
    "param1=\"\"%P%N\"\"\r\n"
    "menu2=-\r\n"
    "menu3=日本語\r\n"
    "cmd3=cm_About\r\n"
    "[Layout]\r\n"
    "ButtonBar=1\r\n";
const std::string Utf16Le = std::string(mv::encoding::Utf16LeBom) + mv::encoding::utf8ToUtf16Le(Utf16LeText);

// No menu yet: the edits make one.
const std::string NoMenu =
    "[Configuration]\r\n"
    "SetEncoding=\xE4\xF6\r\n"
    "[Layout]\r\n"
    "ButtonBar=1\r\n";

const std::vector<std::string> Files{AnsiCrlf, AnsiLf, Utf8Bom, Utf16Le, NoMenu};

// --- texts for captions and fields -------------------------------------------

std::string repeated(std::string_view unit, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += unit;
    return out;
}

// What a reader or writer of the format could get wrong.
std::vector<std::string> nastyTexts() {
    std::vector<std::string> texts;
    auto add = [&](std::initializer_list<std::string> group) { texts.insert(texts.end(), group); };
    // Blanks and dashes: how a caption starts decides the kind of its line.
    add({"", " ", "   ", " -x", "-", "--", "-x", "x-", "- ", "--x", "-\"a\""});
    // The marker of an absent key, and quotes, which a read takes off once.
    add({std::string(mv::AbsentMarker), " xxxx_xx_xxxx", "xxxx_xx_xxxx ", " xxxx_xx_xxxx ",
         "\"xxxx_xx_xxxx\""});
    add({"\"a\"", "'a'", "\". . . . \"", "\"", "'", "\"\"", "\" a \"", " a ", "a\"", "\"a", "'a\""});
    // What the lines of a profile file are made of.
    add({"=", "a=b", "==", ";", "; x", "#x", "[x]", "[user]", " [DirMenu]", "]"});
    add({"\t", "\tx\t", "a\rb", "\r", "a\nb", "\n", "\r\n", "a\0b"s, "\0"s});
    // Text beyond ASCII, invalid UTF-8, and what looks like the UTF-8 mark.
    add({"Программы", "中文菜单", "日本語 メニュー", "M\xC3\xBCller", "\xC3\x28", "\xFF\xFE", "\xE4\xF6",
         "\xED\xA0\x80", "\xC0\xAF", "\xEF\xBB\xBF", "\xEF\xBB\xBFx", "\xEF\xBB\xBF Программы",
         "\xC3\xAF\xC2\xBB\xC2\xBFx"});
    // Around the longest value a read gives back (in characters).
    add({std::string(4094, 'a'), std::string(4095, 'a'), std::string(4096, 'a'), repeated("я", 4095),
         repeated("я", 4096), " " + std::string(4094, 'a'), "-" + std::string(4094, 'a')});
    // Commands as users write them.
    add({"cm_Foo (desc)", "   cm_Foo (desc)", "cm_Foo", "CM_foo(", "cm_", "cm_(x)", "cm_Foo (\"x\")",
         "cd C:\\", "cd \"C:\\Program Files\"", "cd ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}",
         "cd \\\\\\Plugin", "*cmd.exe", "https://example.org", "%COMMANDER_PATH%\\x.exe", "notepad.exe",
         "%P%N", "\"%P%N\"", "\"\"%P%N\"\"", std::string(mv::NotFoundMarker)});
    add({"&File", "a & b", "1", "0", "x\x01y", "Start Item 1", "Menu 1", "-Programs"});
    return texts;
}
const std::vector<std::string> Texts = nastyTexts();

// --- reading the script ------------------------------------------------------

class Script {
public:
    explicit Script(std::string_view bytes) : bytes_(bytes) {}
    bool empty() const { return at_ >= bytes_.size(); }
    std::uint8_t byte() { return empty() ? 0 : static_cast<std::uint8_t>(bytes_[at_++]); }
    std::string_view take(std::size_t count) {
        const std::string_view out = bytes_.substr(std::min(at_, bytes_.size()), count);
        at_ += out.size();
        return out;
    }
    // One of the texts, the script's own bytes, or bytes between two texts.
    std::string text() {
        const std::uint8_t b = byte();
        if (b < 0x80) return Texts[b % Texts.size()];
        if (b < 0xC0) return std::string(take(byte()));
        std::string out = Texts[byte() % Texts.size()];
        out += take(byte() % 16);
        return out + Texts[byte() % Texts.size()];
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// --- what is compared ----------------------------------------------------------

void put(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
    out += ' ';
}

std::size_t depthOf(const mv::MenuNode& node) {
    std::size_t depth = 0;
    for (const mv::MenuNode* p = node.parent; p; p = p->parent) ++depth;
    return depth;
}

// Everything an edit and its inverse must agree on: the tree (keys, kinds,
// captions, by depth) and every row, in the table's order.
std::string snapshot(const mv::MenuDocument& doc, std::size_t sizeHint = 0) {
    std::string out;
    out.reserve(sizeHint);
    doc.tree().forEach([&](const mv::MenuNode& n) {
        out += std::to_string(depthOf(n)) + ' ';
        put(out, n.key);
        put(out, n.tag);
        put(out, n.text);
        out += '\n';
    });
    out += "rows\n";
    for (const mv::ItemRow& r : doc.items().rows()) {
        for (const std::string* field : {&r.key, &r.menu, &r.cmd, &r.param, &r.path, &r.shortcut, &r.iconic})
            put(out, *field);
        out += '\n';
    }
    return out;
}

// The menu as a file holds it: the tree without keys, separators by kind
// only, and the fields of commands as the writer writes them (edited) or as
// the reader gave them.
std::string asWritten(const mv::MenuDocument& doc, bool edited) {
    std::string out;
    const std::string absent(mv::AbsentMarker);
    doc.tree().forEach([&](const mv::MenuNode& n) {
        if (n.isRoot()) return;
        out += std::to_string(depthOf(n)) + ' ';
        put(out, n.tag);
        if (!n.isSeparator()) put(out, n.text);
        if (n.isCommand()) {
            const mv::ItemRow* r = doc.items().find(n.key);
            const mv::ItemRow row =
                r ? *r : mv::ItemRow{n.key, n.text, absent, absent, absent, absent, absent};
            put(out, edited ? mv::WrittenCommand(row.cmd) : row.cmd);
            for (const std::string* field : {&row.param, &row.path, &row.shortcut, &row.iconic})
                put(out, *field);
        }
        out += '\n';
    });
    return out;
}

// Where two texts part, for the report of a failed check.
void reportDifference(const char* what, const std::string& expected, const std::string& actual) {
    if (expected == actual) return;
    const auto [a, b] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const std::size_t at = static_cast<std::size_t>(a - expected.begin());
    const std::size_t from = at > 200 ? at - 200 : 0;
    std::fprintf(stderr, "%s differs at byte %zu\nexpected: ...%s...\nactual:   ...%s...\n", what, at,
                 expected.substr(from, 400).c_str(), actual.substr(from, 400).c_str());
}

// --- the edits -------------------------------------------------------------------

class Editor {
public:
    explicit Editor(mv::MenuDocument& doc) : doc_(doc), current_(snapshot(doc)) {}

    // Applies an edit; when accepted, undoes and redoes it. True when accepted.
    bool edit(mv::MenuEdit edit) {
        const int problem = mv::CheckEdit(doc_, edit);
        std::optional<mv::MenuEdit> inverse = doc_.apply(std::move(edit));
        if (!inverse) {
            // A refused edit changes nothing.
            const std::string unchanged = snapshot(doc_, current_.size() + 64);
            reportDifference("refused edit", current_, unchanged);
            FUZZ_CHECK(unchanged == current_);
            return false;
        }
        FUZZ_CHECK(problem == 0);  // apply refuses what CheckEdit refuses
        const std::string edited = snapshot(doc_, current_.size() + 64);
        FUZZ_CHECK(edited != current_);  // an edit that changes nothing is refused

        const std::string undoKey = mv::keyOf(*inverse);
        const int undoProblem = mv::CheckEdit(doc_, *inverse);
        std::optional<mv::MenuEdit> redo = doc_.apply(std::move(*inverse));
        if (!redo) std::fprintf(stderr, "undo of %s refused (%d)\n", undoKey.c_str(), undoProblem);
        FUZZ_CHECK(redo);
        const std::string undone = snapshot(doc_, current_.size() + 64);
        reportDifference("undone", current_, undone);
        FUZZ_CHECK(undone == current_);

        const std::string redoKey = mv::keyOf(*redo);
        const int redoProblem = mv::CheckEdit(doc_, *redo);
        std::optional<mv::MenuEdit> undo = doc_.apply(std::move(*redo));
        if (!undo) std::fprintf(stderr, "redo of %s refused (%d)\n", redoKey.c_str(), redoProblem);
        FUZZ_CHECK(undo);
        const std::string redone = snapshot(doc_, current_.size() + 64);
        reportDifference("redone", edited, redone);
        FUZZ_CHECK(redone == edited);
        current_ = redone;
        return true;
    }

    mv::MenuNode& pick(Script& script) const {
        std::vector<mv::MenuNode*> nodes;
        doc_.tree().forEach([&](mv::MenuNode& n) { nodes.push_back(&n); });
        return *nodes[script.byte() % nodes.size()];
    }

    // A copy of a subtree under new keys, rows and all.
    std::unique_ptr<mv::MenuNode> copy(const mv::MenuNode& from, bool newKeys,
                                       std::vector<mv::ItemRow>& rows) {
        auto node = std::make_unique<mv::MenuNode>();
        node->key = newKeys ? doc_.nextItemKey() : from.key;
        node->text = from.text;
        node->tag = from.tag;
        node->image = from.image;
        const std::string absent(mv::AbsentMarker);
        const mv::ItemRow* row = doc_.items().find(from.key);
        rows.push_back(row ? *row : mv::ItemRow{{}, from.text, absent, absent, absent, absent, absent});
        rows.back().key = node->key;
        for (const auto& child : from.children) {
            auto c = copy(*child, newKeys, rows);
            c->parent = node.get();
            node->children.push_back(std::move(c));
        }
        return node;
    }

    void insertCopy(Script& script) {
        const mv::MenuNode& from = pick(script);
        const mv::MenuNode& parent = pick(script);
        const std::size_t index = script.byte() % (parent.children.size() + 2);
        const std::uint8_t flags = script.byte();
        std::optional<std::string> caption;
        if (flags & 1) caption = script.text();
        if (from.isRoot()) return;
        std::size_t size = 0;
        from.forEachInSubtree([&](const mv::MenuNode&) { ++size; });
        if (doc_.tree().size() + size > MaxNodes) return;

        mv::InsertItems insert;
        insert.parentKey = parent.key;
        insert.index = index;
        // Under its own keys the copy must be refused: a key is never shared.
        insert.subtree = copy(from, !(flags & 2), insert.rows);
        if (caption) {
            insert.subtree->text = *caption;
            insert.rows.front().menu = insert.subtree->isPopup() ? "-" + *caption : *caption;
        }
        if (flags & 4) insert.rows.clear();  // new rows for every node
        edit(std::move(insert));
    }

    void sort(Script& script) {
        const mv::MenuNode* menu = mv::CurrentMenuOf(&pick(script));
        const std::string key = menu->key;
        for (mv::MoveItem& move : mv::SortMenu(*menu)) FUZZ_CHECK(edit(std::move(move)));
        // Sorted, each run between separators on its own.
        const auto& items = doc_.tree().find(key)->children;
        for (std::size_t i = 1; i < items.size(); ++i) {
            if (items[i]->isSeparator() || items[i - 1]->isSeparator()) continue;
            FUZZ_CHECK(!mv::PlainCaptionLess(items[i]->text, items[i - 1]->text));
        }
    }

    void run(Script& script) {
        for (std::size_t n = 0; n < MaxEdits && !script.empty(); ++n) {
            switch (script.byte() % 12) {
                case 0: {
                    const mv::MenuNode& selected = pick(script);
                    const auto kind = static_cast<mv::NewItemKind>(script.byte() % 4);
                    if (auto insert = mv::NewItem(doc_, kind, &selected)) edit(std::move(*insert));
                    break;
                }
                case 1:
                    insertCopy(script);
                    break;
                case 2:
                    edit(mv::RemoveItems{pick(script).key});
                    break;
                case 3: {
                    const std::string key = pick(script).key;
                    const mv::MenuNode& parent = pick(script);
                    edit(mv::MoveItem{key, parent.key, script.byte() % (parent.children.size() + 2)});
                    break;
                }
                case 4: {
                    const mv::MenuNode& node = pick(script);
                    if (auto move = mv::KeyboardMove(node, static_cast<mv::KeyMove>(script.byte() % 4)))
                        edit(std::move(*move));
                    break;
                }
                case 5: {
                    const mv::MenuNode& dragged = pick(script);
                    if (auto move = mv::DropOnto(dragged, pick(script))) edit(std::move(*move));
                    break;
                }
                case 6: {
                    const mv::MenuNode& dragged = pick(script);
                    const mv::MenuNode& menu = pick(script);
                    if (auto move = mv::DropAt(dragged, menu, script.byte())) edit(std::move(*move));
                    break;
                }
                case 7: {
                    const mv::MenuNode& node = pick(script);
                    int refusal = 0;
                    const std::string text = script.text();
                    if (auto rename = mv::Rename(node, text, &refusal))
                        FUZZ_CHECK(edit(std::move(*rename)));
                    else if (refusal && !text.empty())  // a rename to nothing is refused by Rename alone
                        FUZZ_CHECK(!edit(mv::SetCaption{node.key, text, std::nullopt}));
                    break;
                }
                case 8: {
                    const std::string key = pick(script).key;
                    std::string text = script.text();
                    std::optional<std::string> menu;
                    if (script.byte() & 1) menu = script.text();
                    edit(mv::SetCaption{key, std::move(text), std::move(menu)});
                    break;
                }
                case 9: {
                    const std::string key = pick(script).key;
                    const auto field = static_cast<mv::RowField>(script.byte() % 5);
                    edit(mv::SetField{key, field, script.text()});
                    break;
                }
                case 10:
                    sort(script);
                    break;
                case 11: {
                    const std::string command = script.text();
                    for (mv::InsertItems& insert : mv::AddMeItems(doc_, command)) edit(std::move(insert));
                    break;
                }
            }
        }
    }

private:
    mv::MenuDocument& doc_;
    std::string current_;  // snapshot of the document as it stands
};

}  // namespace

static int runInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const int mode = data[0] & 1;  // Start Menu or Directory Menu
    const std::size_t choice = (data[0] >> 1) & 7;
    std::string file;
    Script script(input.substr(1));
    if (choice < Files.size()) {
        file = Files[choice];
    } else {
        std::size_t length = script.byte();
        length |= static_cast<std::size_t>(script.byte()) << 8;
        file = script.take(std::min(length, MaxFileSize));
    }

    mv::IniFile ini = mv::IniFile::fromBytes(file);
    mv::test::FakeHost host;
    mv::test::FakeLookup lookup({"notepad.exe", "calc.exe"}, {"C:\\"});
    mv::MenuDocument doc(host, lookup);
    doc.setProgramMode(mode);
    // A redirected menu lives in another file, on disk.
    if (mv::RedirectionOf(ini, doc.strSection)) return 0;
    doc.ReadStartMenu(ini, FileName);

    Editor editor(doc);
    editor.run(script);
    if (doc.RootNode()->children.empty()) return 0;  // nothing a save would write

    // The save: what it writes reads back as the menu edited.
    const mv::Status replaced = doc.ReplaceMenuSection(ini, doc.MenuSectionEntries(), FileName);
    if (!replaced) std::fprintf(stderr, "save refused: %s\n", replaced.error.c_str());
    FUZZ_CHECK(replaced);
    const mv::Status checked = doc.CheckWrittenMenu(ini);
    if (!checked) std::fprintf(stderr, "written menu differs: %s\n", checked.error.c_str());
    FUZZ_CHECK(checked);
    const std::string written = ini.toBytes();

    mv::test::FakeHost backHost;
    mv::test::FakeLookup backLookup;
    mv::MenuDocument back(backHost, backLookup);
    back.setProgramMode(mode);
    back.ReadStartMenu(mv::IniFile::fromBytes(written), FileName);
    const std::string expected = asWritten(doc, true);
    const std::string actual = asWritten(back, false);
    reportDifference("menu read back", expected, actual);
    FUZZ_CHECK(actual == expected);

    // The menu read back, saved again, changes nothing.
    mv::IniFile again = mv::IniFile::fromBytes(written);
    FUZZ_CHECK(back.ReplaceMenuSection(again, back.MenuSectionEntries(), FileName));
    const std::string writtenAgain = again.toBytes();
    reportDifference("saved again", written, writtenAgain);
    FUZZ_CHECK(writtenAgain == written);

    // Every line outside the menu section as it was; the section now last.
    std::string before = file;
    std::string after = written;
    switch (ini.encoding()) {
        case mv::IniEncoding::Ansi:
            break;
        case mv::IniEncoding::Utf8Bom:
            FUZZ_CHECK(after.starts_with(mv::encoding::Utf8Bom));
            before.erase(0, mv::encoding::Utf8Bom.size());
            after.erase(0, mv::encoding::Utf8Bom.size());
            break;
        case mv::IniEncoding::Utf16Le:
            FUZZ_CHECK(after.starts_with(mv::encoding::Utf16LeBom));
            // A last odd byte is no character: lines after it are not comparable as text.
            if (before.size() % 2) return 0;
            before = mv::encoding::utf16LeToUtf8(std::string_view(before).substr(2));
            after = mv::encoding::utf16LeToUtf8(std::string_view(after).substr(2));
            break;
    }
    const std::string section = doc.strSection == "user" ? "user" : "dirmenu";
    const std::string outsideBefore = fuzz::linesOutsideSection(before, section);
    const std::string outsideAfter = fuzz::linesOutsideSection(after, section);
    // The last line gets a line end when the new section follows it.
    const bool same = outsideAfter == outsideBefore ||
                      (!outsideBefore.ends_with('\n') &&
                       (outsideAfter == outsideBefore + "\r\n" || outsideAfter == outsideBefore + "\n"));
    if (!same) reportDifference("lines outside the menu", outsideBefore, outsideAfter);
    FUZZ_CHECK(same);
    FUZZ_CHECK(after.starts_with(outsideAfter));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::inEveryCodePage(data, size, runInput);
}
