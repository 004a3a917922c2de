// The editor's actions on a big Start Menu: the CPU time from a user action
// to the updated model, against the floor of letting the event loop run once.
//
// The main window is built as the UI tests build it (a Wine prefix in a
// temporary folder, the scripted prompt) on the offscreen platform, reading a
// generated wincmd.ini whose [user] section has 5,000 lines: submenus three
// levels deep, programs under %COMMANDER_PATH%, internal cm_ commands, folder
// links, and 1,000 fields naming C:\OldTools. Every submenu is open.
//
// Timing: manual, with the main thread's CPU time (CLOCK_THREAD_CPUTIME_ID)
// from just before the action to the end of one pass of the event loop after
// it (so that what the action queued, such as the tree's layout, counts too).
// The "Time" column is that figure; "CPU" is the whole process over the
// whole loop, the untimed part (undo, redo, selecting the group) included.
//   Empty        - the event loop once, nothing else: the floor;
//   ClickRow     - a mouse click on a row of TreeView1 (selection and panel);
//   SelectItem   - the window's SelectItem on the same rows;
//   DropGroup    - dropMimeData of 50 selected items onto a row of another
//                  submenu (the drag's mimeData is made untimed; undone untimed);
//   UndoSort     - undo of Sort Menu on a submenu of 300 items (redone untimed);
//   PasteRefused - mnuEditPaste with 100 copied items on the clipboard: the
//                  menu is past its 199-line budget, so the paste is refused
//                  with its message, which is what a user of this file gets;
//   Paste100     - the same paste in a menu with room: the paste's own plan
//                  made against an empty menu, put after the selected item and
//                  pushed as one step, as the editor does (undone untimed);
//   Replace1000  - FindReplacements and pushAll of the 1,000 changes, as
//                  Edit > Replace does once its list is confirmed (undone untimed);
//   FilterChar   - one character typed into txtFilter, the filter empty before.
// A summary of each median against the floor and a 16 ms frame comes last.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUndoStack>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FindReplace.h"
#include "core/MenuClipboard.h"
#include "support/MainWindowMachine.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuTreeView.h"

namespace {

using namespace mv;
using namespace mv::ui;
using namespace mv::ui::test;

constexpr int MenuLines = 5000;
constexpr int ReplacedFields = 1000;
const char* const OldTools = "C:\\OldTools";
const char* const NewTools = "D:\\Apps";

// The generated [user] section and the line numbers (item keys) of the items
// the actions work on.
struct BigMenu {
    std::string section;
    int lines = 0;
    int commands = 0;
    int oldToolsFields = 0;
    int clickA = 0, clickB = 0;
    int sortItem = 0;
    std::vector<int> dropGroup;
    int dropTarget = 0;
    std::vector<int> copyGroup;

    int put(const std::string& caption) {
        ++lines;
        section += "menu" + std::to_string(lines) + "=" + caption + "\r\n";
        return lines;
    }
    void field(const char* name, const std::string& value) {
        section += name + std::to_string(lines) + "=" + value + "\r\n";
    }
    void open(const std::string& caption) { put("-" + caption); }
    void close() { put("--"); }

    // A command of one of the kinds real menus hold, taking turns.
    int command(const std::string& caption = {}) {
        static const char* const words[] = {"Editor",   "Viewer",   "Backup", "Compare", "Notes",
                                            "Archiver", "Terminal", "Images", "Sync",    "Hashes"};
        static const char* const internal[] = {
            "cm_CompareFilesByContent", "cm_MultiRenameFiles", "cm_SearchFor",   "cm_DirMatch",
            "cm_SwitchHidSys",          "cm_CopyNamesToClip",  "cm_SrcComments", "cm_Edit"};
        const int k = commands++;
        const std::string word = words[(k * 7) % 10];
        const std::string n = std::to_string(k);
        const int line =
            put(caption.empty() ? word + " " + n + " (&" + std::to_string(k % 10) + ")" : caption);
        switch (k % 5) {
            case 0:
                if (oldToolsFields < ReplacedFields) {
                    field("cmd", std::string(OldTools) + "\\" + word + n + "\\" + word + ".exe");
                    ++oldToolsFields;
                } else {
                    field("cmd", "D:\\Portable\\" + word + n + "\\" + word + ".exe");
                }
                if (oldToolsFields < ReplacedFields) {
                    field("path", std::string(OldTools) + "\\" + word + n + "\\");
                    ++oldToolsFields;
                }
                break;
            case 1:
                field("cmd", "%COMMANDER_PATH%\\Tools\\" + word + n + ".exe");
                field("param", "\"%P%N\" /s");
                break;
            case 2:
                field("cmd", internal[k % 8]);
                break;
            case 3:
                field("cmd", "cd C:\\Projects\\Client " + n + "\\" + word);
                break;
            default:
                field("cmd", "%windir%\\notepad.exe");
                field("param", "%P%N");
                field("path", "c:\\Users\\someone\\Documents\\");
                if (k % 3 == 0) field("key", std::to_string(k % 8));
                if (k % 7 == 0) field("iconic", "1");
        }
        return line;
    }
};

BigMenu makeBigMenu() {
    BigMenu m;
    m.open("&Programs");
    for (int i = 0; i < 12; ++i) {
        const int line = m.command();
        if (i == 0) m.clickA = line;
        if (i == 1) m.clickB = line;
    }
    m.close();
    // Captions out of order, for Sort Menu to put in order.
    m.open("Sort &me");
    for (int i = 0; i < 300; ++i) {
        const int line = m.command("Tool " + std::to_string((i * 7919) % 1000));
        if (i == 0) m.sortItem = line;
    }
    m.close();
    m.open("&Archive");
    for (int i = 0; i < 160; ++i) {
        const int line = m.command();
        if (i < 50)
            m.dropGroup.push_back(line);
        else if (i < 150)
            m.copyGroup.push_back(line);
    }
    m.close();
    // Groups three levels deep, then top-level commands up to the size.
    for (int g = 1; m.lines + 40 < MenuLines; ++g) {
        m.open("Group " + std::to_string(g));
        for (int i = 0; i < 6; ++i) m.command();
        m.put("-");
        m.open("Level 2 of " + std::to_string(g));
        for (int i = 0; i < 8; ++i) {
            const int line = m.command();
            if (g == 3 && i == 4) m.dropTarget = line;
        }
        m.open("Level 3 of " + std::to_string(g));
        for (int i = 0; i < 5; ++i) m.command();
        m.close();
        for (int i = 0; i < 4; ++i) m.command();
        m.close();
        for (int i = 0; i < 6; ++i) m.command();
        m.close();
    }
    while (m.lines < MenuLines) m.command();
    return m;
}

std::string wincmdIni(const BigMenu& menu) {
    return "[Configuration]\r\nInstallDir=C:\\Tools\\TotalCmd\r\nSetEncoding=\xE4\xF6.do.not.remove\r\n"
           "UseIniInProgramDir=7\r\nFirstTime=0\r\n[Layout]\r\nButtonBar=1\r\n[user]\r\n" +
           menu.section + "[left]\r\npath=C:\\\r\n[DirMenu]\r\nmenu1=Tools\r\ncmd1=cd C:\\Tools\r\n";
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The action and one pass of the event loop, in the thread's CPU time.
template <typename Action>
void timed(benchmark::State& state, Action action) {
    const double start = threadSeconds();
    action();
    QCoreApplication::processEvents();
    state.SetIterationTime(threadSeconds() - start);
}

// Lets the window finish what it does after a read (link statuses are worked
// out a few at a time) until a pass costs next to nothing.
void settle() {
    for (int i = 0; i < 1000; ++i) {
        const double start = threadSeconds();
        QTest::qWait(20);
        if (threadSeconds() - start < 0.0005) return;
    }
}

struct Editor {
    BigMenu menu = makeBigMenu();
    Machine machine{true, wincmdIni(menu)};
    std::unique_ptr<frmMain> window;
    MenuTreeView* tree = nullptr;
    MenuTreeModel* model = nullptr;

    Editor() {
        machine.prompt.answerUnexpectedMessages(Answer::Ok);
        window = machine.start();
        tree = window->findChild<MenuTreeView*>("TreeView1");
        model = tree->menuModel();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) std::cerr << "the window did not become active\n";
        window->mnuViewExpandAll_Click();
        settle();
    }
    MenuNode* node(int line) { return window->document().tree().find("Key_" + std::to_string(line)); }
    std::vector<std::string> keys(const std::vector<int>& lines) {
        std::vector<std::string> out;
        for (int line : lines) out.push_back("Key_" + std::to_string(line));
        return out;
    }
    QUndoStack& stack() { return window->editor().stack(); }
    QAction* action(const char* name) { return window->findChild<QAction*>(name); }
};

Editor* editor = nullptr;

void Empty(benchmark::State& state) {
    for (auto _ : state) timed(state, [] {});
}

void ClickRow(benchmark::State& state) {
    Editor& e = *editor;
    e.tree->scrollTo(e.tree->viewIndex(e.node(e.menu.clickA)));
    QCoreApplication::processEvents();
    const QPoint rows[] = {e.tree->visualRect(e.tree->viewIndex(e.node(e.menu.clickA))).center(),
                           e.tree->visualRect(e.tree->viewIndex(e.node(e.menu.clickB))).center()};
    int i = 0;
    for (auto _ : state) {
        const int row = i++ % 2;
        timed(state, [&] { QTest::mouseClick(e.tree->viewport(), Qt::LeftButton, {}, rows[row]); });
        if (e.window->selectedNode() != e.node(row ? e.menu.clickB : e.menu.clickA)) {
            state.SkipWithError("the click did not select the row");
            break;
        }
    }
}

void SelectItem(benchmark::State& state) {
    Editor& e = *editor;
    MenuNode* nodes[] = {e.node(e.menu.clickA), e.node(e.menu.clickB)};
    int i = 0;
    for (auto _ : state) {
        MenuNode& node = *nodes[i++ % 2];
        timed(state, [&] { e.window->SelectItem(node); });
    }
}

void FilterChar(benchmark::State& state) {
    Editor& e = *editor;
    auto* filter = e.window->findChild<QLineEdit*>("txtFilter");
    filter->setFocus();
    for (auto _ : state) {
        timed(state, [&] { QTest::keyClick(filter, 'e'); });
        if (!e.tree->filtering()) {
            state.SkipWithError("typing did not filter the tree");
            break;
        }
        QTest::keyClick(filter, Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }
    e.tree->setFocus();
}

void DropGroup(benchmark::State& state) {
    Editor& e = *editor;
    const std::vector<std::string> group = e.keys(e.menu.dropGroup);
    const QModelIndex target = e.model->indexOf(e.node(e.menu.dropTarget));
    for (auto _ : state) {
        e.tree->selectKeys(group);
        const QModelIndexList rows = e.tree->selectionModel()->selectedRows();
        std::unique_ptr<QMimeData> data(e.model->mimeData(rows));
        const int steps = e.stack().index();
        timed(state, [&] { e.model->dropMimeData(data.get(), Qt::MoveAction, -1, 0, target); });
        if (rows.size() != 50 || e.stack().index() != steps + 1) {
            state.SkipWithError("the group was not dropped");
            break;
        }
        e.stack().undo();
        QCoreApplication::processEvents();
    }
}

void UndoSort(benchmark::State& state) {
    Editor& e = *editor;
    e.window->SelectItem(*e.node(e.menu.sortItem));
    const int steps = e.stack().index();
    e.action("mnuEditSortMenu")->trigger();
    if (e.stack().index() != steps + 1) state.SkipWithError("the menu was not sorted");
    for (auto _ : state) {
        timed(state, [&] { e.stack().undo(); });
        e.stack().redo();
        QCoreApplication::processEvents();
    }
    e.stack().undo();
    QCoreApplication::processEvents();
}

// 100 items copied with Edit > Copy; the item after which they go, selected.
void copyForPaste(Editor& e) {
    e.tree->selectKeys(e.keys(e.menu.copyGroup));
    e.action("mnuEditCopy")->trigger();
    e.window->SelectItem(*e.node(e.menu.clickA));
    QCoreApplication::processEvents();
}

void PasteRefused(benchmark::State& state) {
    Editor& e = *editor;
    copyForPaste(e);
    const int steps = e.stack().index();
    for (auto _ : state) {
        const auto said = e.machine.prompt.records().size();
        timed(state, [&] { e.action("mnuEditPaste")->trigger(); });
        const auto& records = e.machine.prompt.records();
        if (records.size() != said + 1 ||
            records.back().message.number != textNumber(TextId::StartMenuFull) ||
            e.stack().index() != steps) {
            state.SkipWithError("the paste was not refused for the budget");
            break;
        }
    }
}

void Paste100(benchmark::State& state) {
    Editor& e = *editor;
    copyForPaste(e);
    MenuDocument& doc = e.window->document();
    const QString type = QString::fromLatin1(MenuItemsMimeType.data(), MenuItemsMimeType.size());
    for (auto _ : state) {
        MenuNode* after = e.node(e.menu.clickA);
        const int steps = e.stack().index();
        timed(state, [&] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            const std::string own = data->data(type).toStdString();
            const std::string text = data->text().toStdString();
            MenuDocument room(doc.host(), doc.lookup());
            room.lngKeyCounter = doc.lngKeyCounter;
            PastePlan plan = PlanPaste(room, &own, &text, nullptr);
            doc.lngKeyCounter = room.lngKeyCounter;
            std::vector<std::string> keys;
            std::size_t index = static_cast<std::size_t>(after->indexInParent()) + 1;
            for (MenuEdit& edit : plan.edits) {
                auto& insert = std::get<InsertItems>(edit);
                insert.parentKey = after->parent->key;
                insert.index = index++;
                keys.push_back(insert.subtree->key);
            }
            if (!e.window->editor().pushAll(std::move(plan.edits), QStringLiteral("Paste 100 items"),
                                            plan.selectKey, keys))
                return;
            e.window->SelectItem(*doc.tree().find(plan.selectKey));
            e.tree->selectKeys(keys);
        });
        if (e.stack().index() != steps + 1 || after->parent->children.size() != 12 + 100) {
            state.SkipWithError("the items were not pasted");
            break;
        }
        e.stack().undo();
        e.window->SelectItem(*after);
        QCoreApplication::processEvents();
    }
}

void Replace1000(benchmark::State& state) {
    Editor& e = *editor;
    MenuDocument& doc = e.window->document();
    e.window->SelectItem(*e.node(e.menu.clickA));
    for (auto _ : state) {
        std::size_t changes = 0;
        const int steps = e.stack().index();
        timed(state, [&] {
            const std::vector<ReplaceChange> chosen =
                FindReplacements(doc, OldTools, NewTools, ReplaceOptions{});
            changes = chosen.size();
            std::vector<MenuEdit> edits;
            for (const ReplaceChange& change : chosen) edits.push_back(EditOf(change));
            const MenuNode* selected = e.window->selectedNode();
            e.window->editor().pushAll(std::move(edits), QStringLiteral("Replace \"C:\\OldTools\""),
                                       selected ? selected->key : chosen.front().key);
        });
        if (changes != ReplacedFields || e.stack().index() != steps + 1) {
            state.SkipWithError("the replace did not change the 1,000 fields");
            break;
        }
        e.stack().undo();
        QCoreApplication::processEvents();
    }
}

// Keeps the median time of each benchmark for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            if (run.error_occurred) continue;
            times[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // milliseconds
};

}  // namespace

int main(int argc, char** argv) {
    // Before the application exists, or it looks for a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    auto owned = std::make_unique<Editor>();
    editor = owned.get();
    const std::size_t items = editor->window->document().items().rows().size();
    std::cout << "Start Menu of " << editor->menu.lines << " lines (" << items << " items, "
              << editor->menu.commands << " commands), " << editor->menu.oldToolsFields << " fields naming "
              << OldTools << "\n";
    if (editor->menu.lines != MenuLines || !editor->node(MenuLines)) {
        std::cerr << "the menu was not read whole\n";
        return 1;
    }

    // The machine may be busy with other work: five repetitions, and the median counts.
    // The filter last: once used, it leaves the moves slower (see README).
    const std::pair<const char*, void (*)(benchmark::State&)> actions[] = {
        {"Empty", Empty},         {"ClickRow", ClickRow},       {"SelectItem", SelectItem},
        {"DropGroup", DropGroup}, {"UndoSort", UndoSort},       {"PasteRefused", PasteRefused},
        {"Paste100", Paste100},   {"Replace1000", Replace1000}, {"FilterChar", FilterChar}};
    for (const auto& [name, function] : actions)
        benchmark::RegisterBenchmark(name, function)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.2)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double floor = reporter.times.count("Empty") ? reporter.times["Empty"] : 0;
    std::cout << "\nMedian CPU time from the action to the updated model (ms), against the empty action\n"
                 "and a frame of 16 ms:\n";
    for (const auto& [name, function] : actions) {
        const auto it = reporter.times.find(name);
        if (it == reporter.times.end()) continue;
        std::cout << "  " << std::left << std::setw(13) << name << std::right << std::fixed
                  << std::setprecision(3) << std::setw(9) << it->second;
        if (floor > 0) std::cout << std::setprecision(0) << std::setw(9) << it->second / floor << "x";
        if (it->second > 16) std::cout << "   over a frame";
        std::cout << "\n";
    }
    if (!editor->machine.prompt.failures().isEmpty())
        std::cerr << qPrintable(editor->machine.prompt.problems()) << "\n";
    owned.reset();
    return 0;
}
