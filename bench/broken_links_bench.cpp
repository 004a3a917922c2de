// Link statuses of a large menu on a Wine prefix: a generated 5,000-line
// Start Menu (CRLF, in a wincmd.ini) whose commands name 1,000 distinct
// programs and folders, half of them there. Measured:
//   ReadOnDemand - what the editor does before it shows the menu: the read,
//            every status that needs the disk left for later;
//   Scan   - then the editor's background scan (LinkStatusScan on its own
//            thread), from its start until every status is back and applied
//            on the calling thread, as the window applies them;
//   CliCheck - what `menuvane-cli check FILE` does, in process: the read with
//            every status looked up as it goes, then the broken-link report.
// Each iteration starts with a fresh platform, so no folder listing is kept
// from the one before (the system's own file cache stays warm).
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/LinkStatusScan.h"
#include "core/MenuDocument.h"
#include "support/WinePrefix.h"
#include "tc/BrokenLinks.h"
#include "tc/TargetResolver.h"

namespace {

class QuietHost : public mv::DocumentHost {
public:
    std::string text(int) const override { return {}; }
    mv::Answer message(const mv::MessageRequest&) override { return mv::Answer::Ok; }
};

constexpr int MenuLines = 5000;
constexpr int Targets = 1000;

// Target i as a command names it; even ones exist in the prefix.
std::string commandFor(int i, int line) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
        case 0:  // a program by its full path, with the file manager's switches
            return "C:\\Program Files\\Vendor" + std::to_string(i % 40) + "\\App" + n + "\\app" + n + ".exe" +
                   (line % 3 == 0 ? " /S" : "");
        case 1:  // a folder link
            return "cd C:\\Users\\me\\Projects\\project" + n;
        case 2:  // a program found along the search path
            return "tool" + n;
        case 3:  // under a variable
            return "%windir%\\system32\\util" + n + ".exe";
        default:  // quoted, on a second drive that the prefix lacks for odd ones
            return "\"" + std::string(i % 2 ? "D" : "C") + ":\\Portable\\Kit " + n + "\\kit.exe\"";
    }
}

void createTarget(const mv::test::WinePrefix& wine, int i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
        case 0:
            wine.writeFile(
                "C:\\Program Files\\Vendor" + std::to_string(i % 40) + "\\App" + n + "\\app" + n + ".exe",
                "MZ");
            break;
        case 1:
            wine.makeFolder("C:\\Users\\me\\Projects\\project" + n);
            break;
        case 2:
            wine.writeFile("C:\\windows\\system32\\tool" + n + ".exe", "MZ");
            break;
        case 3:
            wine.writeFile("C:\\windows\\system32\\util" + n + ".exe", "MZ");
            break;
        default:
            wine.writeFile("C:\\Portable\\Kit " + n + "\\kit.exe", "MZ");
            break;
    }
}

// Submenus of 49 commands each, a few internal commands among them.
std::string makeWincmdIni() {
    std::string ini = "[Configuration]\r\nInstallDir=C:\\totalcmd\r\nUseIniInProgramDir=0\r\n[user]\r\n";
    int line = 0;
    int group = 0;
    auto add = [&](const std::string& key, const std::string& value) {
        ini += key + std::to_string(line) + "=" + value + "\r\n";
    };
    while (line < MenuLines) {
        if (line % 50 == 0) {
            ++line;
            add("menu", "-Group " + std::to_string(++group));
            continue;
        }
        if (line % 50 == 49) {
            ++line;
            add("menu", "--");
            continue;
        }
        ++line;
        if (line % 10 == 7) {
            add("menu", "Copy names " + std::to_string(line));
            add("cmd", "cm_CopyNamesToClip");
            continue;
        }
        const int target = (line * 7) % Targets;
        add("menu", "Item " + std::to_string(line));
        add("cmd", commandFor(target, line));
        if (line % 4 == 0) add("param", "%P%N");
    }
    ini += "[left]\r\npath=C:\\\r\n";
    return ini;
}

// The prefix and the file, made once for every benchmark.
struct Machine {
    mv::test::WinePrefix wine;
    std::string ini;
    Machine() {
        for (int i = 0; i < Targets; i += 2) createTarget(wine, i);
        ini = wine.hostPath("C:\\totalcmd\\wincmd.ini").string();
        wine.writeFile("C:\\totalcmd\\wincmd.ini", makeWincmdIni());
    }
};

Machine& machine() {
    static Machine m;
    return m;
}

struct Editor {
    QuietHost host;
    std::unique_ptr<mv::host::WinePlatform> platform = machine().wine.platform();
    mv::tc::TargetResolver resolver{*platform};
    mv::MenuDocument doc{host, resolver};
    explicit Editor(bool onDemand) {
        doc.setLinkStatusOnDemand(onDemand);
        resolver.setCommanderContext("C:\\totalcmd", "C:\\totalcmd\\wincmd.ini");
    }
    bool read() { return bool(doc.ReadStartMenu(machine().ini)); }
};

void ReadOnDemand(benchmark::State& state) {
    for (auto _ : state) {
        Editor e(true);
        if (!e.read()) state.SkipWithError("cannot read the menu");
        benchmark::DoNotOptimize(e.doc.pendingLinkStatusCount());
    }
}

void Scan(benchmark::State& state) {
    std::size_t looked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Editor e(true);
        if (!e.read()) state.SkipWithError("cannot read the menu");
        state.ResumeTiming();

        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<mv::FoundLinkStatus> inbox;
        bool done = false;
        mv::LinkStatusScan scan(e.doc.pendingLinkScan(), e.doc.lookup(),
                                [&](std::vector<mv::FoundLinkStatus> found, bool last) {
                                    std::lock_guard lock(mutex);
                                    for (auto& f : found) inbox.push_back(std::move(f));
                                    done = done || last;
                                    arrived.notify_all();
                                });
        // Batches applied here as they come, as the window's event loop does.
        for (bool finished = false; !finished;) {
            std::vector<mv::FoundLinkStatus> batch;
            {
                std::unique_lock lock(mutex);
                arrived.wait(lock, [&] { return done || !inbox.empty(); });
                batch.swap(inbox);
                finished = done;
            }
            for (const auto& f : batch) e.doc.applyFoundLinkStatus(f);
            looked += batch.size();
        }
        if (e.doc.hasPendingLinkStatus()) state.SkipWithError("statuses left waiting");
    }
    state.counters["statuses"] =
        benchmark::Counter(static_cast<double>(looked), benchmark::Counter::kAvgIterations);
}

void CliCheck(benchmark::State& state) {
    std::size_t broken = 0;
    for (auto _ : state) {
        Editor e(false);
        if (!e.read()) state.SkipWithError("cannot read the menu");
        broken = mv::tc::FindBrokenLinks(e.doc, *e.platform).size();
    }
    state.counters["broken"] = static_cast<double>(broken);
}

// Registered before main runs; the program's main (ini_bench.cpp) runs them with the others.
[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark("BrokenLinks/ReadOnDemand", ReadOnDemand)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    // The scan's work is on its own thread: the time that counts is the wall clock's.
    benchmark::RegisterBenchmark("BrokenLinks/Scan", Scan)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BrokenLinks/CliCheck", CliCheck)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    return true;
}();

}  // namespace
