#include "core/MenuClipboard.h"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "core/EditRules.h"
#include "core/Encoding.h"
#include "core/IniFile.h"
#include "core/ItemGroup.h"
#include "core/Markers.h"

namespace mv {

namespace {

// The private form, one element a line:
//   menuvane-items 1            (the form's version)
//   mode M                      (1 Start Menu, 0 Directory Menu)
//   items N
// then N items in menu order, each as
//   D KIND                      (depth below the copied level; command, separator or popup)
//   L:BYTES                     (seven times: caption, then the row's menu, cmd, param, path, key, iconic)
// and "end". Every field is counted, not delimited, so any text comes back
// as it was; the reader takes nothing it has not checked.
constexpr std::string_view DataHeader = "menuvane-items 1\n";
constexpr std::size_t MaxDataItems = 100000;
// A value of 4095 characters of up to four bytes, and the "-" of a submenu's line.
constexpr std::size_t MaxFieldBytes = 4 * MaxIniValueLength + 1;

std::string_view KindName(const MenuNode& node) {
    if (node.isPopup()) return "popup";
    if (node.isSeparator()) return "separator";
    return "command";
}

void appendField(std::string& out, std::string_view value) {
    out += std::to_string(value.size());
    out += ':';
    out += value;
    out += '\n';
}

// A row with every field absent, as a new item of that kind gets.
ItemRow absentRow(const MenuNode& node) {
    const std::string absent(AbsentMarker);
    const std::string menu = node.isSeparator() ? "-" : node.isPopup() ? "-" + node.text : node.text;
    return ItemRow{node.key, menu, absent, absent, absent, absent, absent};
}

ItemRow rowOf(const MenuDocument& doc, const MenuNode& node) {
    const ItemRow* row = doc.items().find(node.key);
    return row ? *row : absentRow(node);
}

std::string privateForm(const MenuDocument& doc, const std::vector<MenuNode*>& roots) {
    std::size_t count = 0;
    for (const MenuNode* root : roots) root->forEachInSubtree([&](const MenuNode&) { ++count; });
    std::string out(DataHeader);
    out += "mode " + std::to_string(doc.intProgramMode) + "\nitems " + std::to_string(count) + "\n";
    for (const MenuNode* root : roots) {
        std::vector<std::pair<const MenuNode*, int>> stack{{root, 0}};
        while (!stack.empty()) {
            auto [node, depth] = stack.back();
            stack.pop_back();
            out += std::to_string(depth) + " " + std::string(KindName(*node)) + "\n";
            const ItemRow row = rowOf(doc, *node);
            for (const std::string* field :
                 {&node->text, &row.menu, &row.cmd, &row.param, &row.path, &row.shortcut, &row.iconic})
                appendField(out, *field);
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
                stack.emplace_back(it->get(), depth + 1);
        }
    }
    out += "end\n";
    return out;
}

// The items as Export writes them into a file of their own, in UTF-8.
std::string exchangeText(const MenuDocument& doc, const std::vector<MenuNode*>& roots) {
    const std::vector<const MenuNode*> items(roots.begin(), roots.end());
    IniFile file = IniFile::fromBytes(encoding::Utf8Bom);
    if (!file.replaceSection(doc.strSection, doc.ItemEntries(items))) return {};
    std::string bytes = file.toBytes();
    if (std::string_view(bytes).starts_with(encoding::Utf8Bom)) bytes.erase(0, encoding::Utf8Bom.size());
    return bytes;
}

// Items taken from the clipboard, not yet part of any menu: top-level
// subtrees and the rows of their nodes by key.
struct Pasted {
    int mode = StartMenuMode;
    std::vector<std::unique_ptr<MenuNode>> items;
    std::unordered_map<std::string, ItemRow> rows;
};

// Reads the private form element by element; any element out of place ends it.
class DataReader {
public:
    explicit DataReader(std::string_view in) : in_(in) {}
    bool literal(std::string_view text) {
        if (!in_.starts_with(text)) return false;
        in_.remove_prefix(text.size());
        return true;
    }
    // Decimal digits, no leading zero, no more than `max`.
    std::optional<std::size_t> number(std::size_t max) {
        std::size_t digits = 0;
        std::size_t value = 0;
        while (digits < in_.size() && in_[digits] >= '0' && in_[digits] <= '9') {
            if (digits == 9) return std::nullopt;
            value = value * 10 + static_cast<std::size_t>(in_[digits] - '0');
            ++digits;
        }
        if (digits == 0 || (digits > 1 && in_[0] == '0') || value > max) return std::nullopt;
        in_.remove_prefix(digits);
        return value;
    }
    std::optional<std::string> field() {
        const auto size = number(MaxFieldBytes);
        if (!size || !literal(":") || in_.size() < *size) return std::nullopt;
        std::string value(in_.substr(0, *size));
        in_.remove_prefix(*size);
        if (!literal("\n")) return std::nullopt;
        if (!encoding::isValidUtf8(value) ||
            value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return std::nullopt;
        return value;
    }
    bool atEnd() const { return in_.empty(); }

private:
    std::string_view in_;
};

bool readPrivateForm(std::string_view data, Pasted& out) {
    if (data.size() > MaxClipboardBytes) return false;
    // A clipboard may hand back its block padded with zeros.
    while (!data.empty() && data.back() == '\0') data.remove_suffix(1);
    DataReader in(data);
    if (!in.literal(DataHeader) || !in.literal("mode ")) return false;
    const auto mode = in.number(1);
    if (!mode || !in.literal("\nitems ")) return false;
    const auto count = in.number(MaxDataItems);
    if (!count || *count == 0 || !in.literal("\n")) return false;

    Pasted pasted;
    pasted.mode = static_cast<int>(*mode);
    // The submenus open at each depth, the top level's included.
    std::vector<MenuNode*> open;
    for (std::size_t i = 0; i < *count; ++i) {
        const auto depth = in.number(MaxMenuDepth);
        if (!depth || *depth > open.size() || !in.literal(" ")) return false;
        auto node = std::make_unique<MenuNode>();
        if (in.literal("command\n")) {
            node->tag = std::string(tags::Command);
        } else if (in.literal("separator\n")) {
            node->tag = std::string(tags::Separator);
            node->image = std::string(images::Separator);
        } else if (in.literal("popup\n")) {
            node->tag = std::string(tags::Popup);
            node->image = std::string(images::ClosedMenu);
        } else {
            return false;
        }
        node->key = itemKey(static_cast<long>(i) + 1);
        ItemRow row;
        row.key = node->key;
        for (std::string* value :
             {&node->text, &row.menu, &row.cmd, &row.param, &row.path, &row.shortcut, &row.iconic}) {
            auto read = in.field();
            if (!read) return false;
            *value = std::move(*read);
        }
        if (CaptionProblem(node->tag, node->text)) return false;
        for (RowField f :
             {RowField::Cmd, RowField::Param, RowField::Path, RowField::Shortcut, RowField::Iconic})
            if (FieldProblem(f, fieldOf(row, f))) return false;
        pasted.rows.emplace(node->key, std::move(row));

        open.resize(*depth);
        MenuNode* added = node.get();
        if (open.empty()) {
            pasted.items.push_back(std::move(node));
        } else {
            node->parent = open.back();
            open.back()->children.push_back(std::move(node));
        }
        if (added->isPopup()) open.push_back(added);
    }
    if (!in.literal("end\n") || !in.atEnd()) return false;
    out = std::move(pasted);
    return true;
}

// A host for reading the clipboard's text: it shows nothing and remembers
// what it was told.
class ScratchHost : public DocumentHost {
public:
    std::vector<int> messages;
    std::string text(int) const override { return {}; }
    Answer message(const MessageRequest& request) override {
        messages.push_back(request.number);
        return DecliningAnswer(request.buttons);
    }
};

enum class TextRead { Menu, NoMenu, TooDeep };

// The menu of an exchange file's text, read by the menu reader: the current
// mode's section when it holds one, else the other mode's.
TextRead readExchangeText(const MenuDocument& doc, std::string_view text, Pasted& out) {
    if (text.size() > MaxClipboardBytes) return TextRead::NoMenu;
    if (text.starts_with(encoding::Utf8Bom)) text.remove_prefix(encoding::Utf8Bom.size());
    const IniFile ini = IniFile::fromBytes(std::string(encoding::Utf8Bom) + encoding::sanitizeUtf8(text));
    TextRead result = TextRead::NoMenu;
    for (const int mode : {doc.intProgramMode, 1 - doc.intProgramMode}) {
        const std::string section = menuSectionOf(mode);
        if (!ini.hasSection(section)) continue;
        // Text from the clipboard is never followed to a file: every such line goes.
        IniFile own = ini.sectionCopy(section);
        bool dropped = true;
        while (dropped && own.value(section, "RedirectSection"))
            dropped = own.write(section, "RedirectSection", std::nullopt).ok;
        if (!dropped) continue;
        ScratchHost quiet;
        MenuDocument scratch(quiet, doc.lookup());
        scratch.setProgramMode(mode);
        scratch.setLinkStatusOnDemand(true);
        scratch.resetCounters();
        if (!scratch.ReadStartMenu(own, {})) {
            if (std::count(quiet.messages.begin(), quiet.messages.end(), textNumber(TextId::MenuTooDeep)))
                result = TextRead::TooDeep;
            continue;
        }
        MenuNode& root = *scratch.RootNode();
        if (root.children.empty()) continue;  // closing lines only
        Pasted pasted;
        pasted.mode = mode;
        while (!root.children.empty()) pasted.items.push_back(scratch.tree().detach(*root.children.front()));
        for (const ItemRow& row : scratch.items().rows()) pasted.rows.emplace(row.key, row);
        out = std::move(pasted);
        return TextRead::Menu;
    }
    return result;
}

// Fields the Directory Menu does not keep; the path is a start path in the
// Start Menu and a folder to open in the other panel in the Directory Menu:
// it goes both ways.
constexpr RowField StartMenuOnly[] = {RowField::Param, RowField::Path, RowField::Shortcut, RowField::Iconic};
constexpr RowField DirectoryMenuOnly[] = {RowField::Path};

TextId fieldText(RowField field, int intoMode) {
    switch (field) {
        case RowField::Param:
            return TextId::PasteFieldParameters;
        case RowField::Path:
            return intoMode == DirectoryMenuMode ? TextId::PasteFieldStartPath : TextId::PasteFieldTargetPath;
        case RowField::Shortcut:
            return TextId::PasteFieldShortcut;
        default:
            return TextId::PasteFieldWindowState;
    }
}

}  // namespace

ClipboardItems CopyItems(const MenuDocument& doc, const std::vector<std::string>& keys) {
    const std::vector<MenuNode*> roots = GroupRoots(doc.tree(), keys);
    if (roots.empty()) return {};
    return ClipboardItems{exchangeText(doc, roots), privateForm(doc, roots)};
}

PastePlan PlanPaste(MenuDocument& doc, const std::string* data, const std::string* text,
                    const MenuNode* current) {
    PastePlan plan;
    Pasted pasted;
    bool found = data && readPrivateForm(*data, pasted);
    if (!found && text) {
        const TextRead read = readExchangeText(doc, *text, pasted);
        if (read == TextRead::TooDeep) {
            plan.problem = PasteProblem::TooDeep;
            plan.message = textNumber(TextId::NestedTooDeep);
            return plan;
        }
        found = read == TextRead::Menu;
    }
    if (!found) {
        plan.problem = PasteProblem::NotAMenu;
        plan.message = textNumber(TextId::ClipboardNoMenu);
        return plan;
    }

    // All or nothing: the budget holds for the whole paste.
    int lines = LinesOf(doc.tree());
    for (const auto& item : pasted.items) lines += LinesOf(*item);
    if (lines > MenuLineBudget) {
        plan.problem = PasteProblem::MenuFull;
        plan.message = textNumber(TextId::DirectoryMenuFull) + doc.intProgramMode;
        return plan;
    }

    const MenuNode* at = current && doc.tree().contains(current) ? current : nullptr;
    const MenuNode* parent = doc.RootNode();
    std::size_t index = parent->children.size();
    if (at && at->isPopup() && at->children.empty()) {
        parent = at;
        index = 0;
    } else if (at && !at->isRoot()) {
        parent = at->parent;
        index = static_cast<std::size_t>(at->indexInParent()) + 1;
    }

    std::span<const RowField> dropFields;
    if (pasted.mode != doc.intProgramMode)
        dropFields = doc.intProgramMode == DirectoryMenuMode ? std::span<const RowField>(StartMenuOnly)
                                                             : std::span<const RowField>(DirectoryMenuOnly);
    const long keysBefore = doc.lngKeyCounter;
    for (auto& item : pasted.items) {
        InsertItems insert;
        insert.parentKey = parent->key;
        insert.index = index++;
        insert.subtree = std::move(item);
        std::vector<MenuNode*> stack{insert.subtree.get()};
        while (!stack.empty()) {
            MenuNode* n = stack.back();
            stack.pop_back();
            const auto given = pasted.rows.find(n->key);
            ItemRow row = given != pasted.rows.end() ? given->second : absentRow(*n);
            const std::string key = doc.nextItemKey();
            n->key = key;
            row.key = key;
            for (RowField f : dropFields) {
                std::string& value = fieldOf(row, f);
                if (value == AbsentMarker) continue;
                if (n->isCommand() &&
                    std::find(plan.dropped.begin(), plan.dropped.end(), f) == plan.dropped.end())
                    plan.dropped.push_back(f);
                value = std::string(AbsentMarker);
            }
            if (n->isCommand()) LeaveLinkStatusPending(*n, row.cmd);
            insert.rows.push_back(std::move(row));
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
        }
        if (plan.selectKey.empty()) plan.selectKey = insert.subtree->key;
        MenuEdit edit(std::move(insert));
        if (const int problem = CheckEdit(doc, edit)) {
            doc.lngKeyCounter = keysBefore;
            PastePlan refused;
            refused.problem =
                problem == textNumber(TextId::NestedTooDeep) ? PasteProblem::TooDeep : PasteProblem::NotAMenu;
            refused.message = problem;
            return refused;
        }
        plan.edits.push_back(std::move(edit));
    }
    std::sort(plan.dropped.begin(), plan.dropped.end());
    return plan;
}

std::string DroppedFieldsText(const Feedback& texts, const std::vector<RowField>& dropped, int intoMode) {
    if (dropped.empty()) return {};
    std::string text =
        texts.text(intoMode == DirectoryMenuMode ? TextId::PasteLeftOut : TextId::PasteLeftOutOfStartMenu);
    for (RowField f : dropped) text += "\n  " + texts.text(fieldText(f, intoMode));
    return text;
}

std::vector<RemoveItems> CutEdits(const MenuDocument& doc, const std::vector<std::string>& keys) {
    std::vector<RemoveItems> edits;
    const std::vector<MenuNode*> roots = GroupRoots(doc.tree(), keys);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) edits.push_back(RemoveItems{(*it)->key});
    return edits;
}

}  // namespace mv
