// Reading and saving a menu section of wincmd.ini, against the floor of only
// reading the file's bytes and splitting them into lines.
//
// Two generated files: a 200 KB wincmd.ini with a 199-line Start Menu, and a
// 5 MB one with a 5,000-line menu. Each is measured four ways:
//   Floor  - read the bytes, split into lines;
//   Read   - IniFile::load once, then every key the menu reader asks for;
//   Save   - load, replaceSection with the same entries, save to a file;
//            Compose is the same without writing the file, WriteOnly the
//            writing alone (temporary file, flush to disk, rename);
//   Naive  - a fresh load and parse for every key read (on the 5 MB file only
//            the first keys are timed and the figure scaled to all of them);
//   CopyMenu - what `menuvane-cli copy-menu FILE FILE` does, in process: the
//            document reads the menu, then writes it back over the file,
//            taking a backup first.
// A summary of the ratios is printed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Backup.h"
#include "core/IniFile.h"
#include "core/MenuDocument.h"

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

const char* const kMenuFields[] = {"menu", "cmd", "param", "path", "key", "iconic"};

// The entries of a menu section of menuLines lines: submenus, separators and
// commands with the fields real menus have.
Entries makeMenu(int menuLines) {
    Entries e;
    bool inSubmenu = false;
    for (int n = 1; n <= menuLines; ++n) {
        const std::string num = std::to_string(n);
        if (n % 25 == 1 && !inSubmenu && n + 1 < menuLines) {
            e.emplace_back("menu" + num, "-Tools &" + num);
            inSubmenu = true;
        } else if (inSubmenu && (n % 25 == 0 || n == menuLines)) {
            e.emplace_back("menu" + num, "--");
            inSubmenu = false;
        } else if (n % 9 == 0) {
            e.emplace_back("menu" + num, "-");
        } else {
            e.emplace_back("menu" + num, "Program " + num + " (&" + std::to_string(n % 10) + ")");
            e.emplace_back("cmd" + num,
                           "\"%COMMANDER_PATH%\\Tools\\Program" + num + "\\program" + num + ".exe\"");
            if (n % 2 == 0) e.emplace_back("param" + num, "\"\"%P%N\"\" /option=" + num);
            if (n % 3 == 0) e.emplace_back("path" + num, "c:\\Users\\someone\\Documents\\Work " + num + "\\");
            if (n % 11 == 0) e.emplace_back("key" + num, std::to_string(n % 8));
            if (n % 13 == 0) e.emplace_back("iconic" + num, "1");
        }
    }
    return e;
}

void appendSection(std::string& out, const std::string& name, const Entries& entries) {
    out += "[" + name + "]\r\n";
    for (const auto& [k, v] : entries) out += k + "=" + v + "\r\n";
}

// Sections like the history and settings sections of a real file, until out
// reaches target bytes.
void fillWithOtherSections(std::string& out, std::size_t target, int& serial) {
    static const char* const names[] = {"LeftHistory", "RightHistory", "SearchName",   "Command line history",
                                        "Selection",   "Packer",       "CustomFields", "lister"};
    while (out.size() < target) {
        const std::string name = names[serial % 8] + std::string(serial < 8 ? "" : std::to_string(serial));
        out += "[" + name + "]\r\n";
        for (int k = 0; k < 60 && out.size() < target; ++k)
            out += std::to_string(k) + "=d:\\Projects\\Client " + std::to_string(serial) + "\\Folder " +
                   std::to_string(k) + "\\\t;note\r\n";
        ++serial;
    }
}

std::string makeWincmdIni(std::size_t targetBytes, const Entries& menu) {
    std::string out =
        "[Configuration]\r\nInstallDir=C:\\totalcmd\r\nSetEncoding=\xE4\xF6.do.not.remove\r\n"
        "UseIniInProgramDir=7\r\nFirstTime=0\r\n; mine\r\n\r\n[Layout]\r\nButtonBar=1\r\nDriveBar1=1\r\n"
        "[Colors]\r\nBackColor=16777215\r\n[DirMenu]\r\nmenu1=Home\r\ncmd1=cd %USERPROFILE%\r\n";
    std::string menuText;
    appendSection(menuText, "user", menu);
    int serial = 0;
    const std::size_t rest = targetBytes > out.size() + menuText.size() ? targetBytes - menuText.size() : 0;
    fillWithOtherSections(out, rest / 2, serial);
    out += menuText;
    fillWithOtherSections(out, targetBytes, serial);
    return out;
}

struct Case {
    std::string label;
    std::string path;
    Entries menu;
    std::size_t keyReads = 0;  // reads the menu reader makes on this file
};

std::map<std::string, Case> cases;
fs::path workFolder;

// The reads of the menu reader: six fields per line until menuN is absent.
template <typename ReadKey>
std::size_t readMenu(ReadKey read, std::size_t maxReads = SIZE_MAX) {
    std::size_t reads = 0;
    for (int n = 1; reads < maxReads; ++n) {
        const std::string num = std::to_string(n);
        ++reads;
        if (read("menu" + num) == "xxxx_xx_xxxx") break;
        for (int f = 1; f < 6 && reads < maxReads; ++f, ++reads)
            benchmark::DoNotOptimize(read(kMenuFields[f] + num));
    }
    return reads;
}

void Floor(benchmark::State& state, const Case* c) {
    for (auto _ : state) {
        std::string bytes;
        if (!mv::readWholeFile(c->path, bytes)) state.SkipWithError("cannot read");
        std::vector<std::string_view> lines;
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            const void* hit = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
            const std::size_t end =
                hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data()) : bytes.size();
            lines.emplace_back(bytes.data() + pos, end - pos);
            pos = end + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
}

void Read(benchmark::State& state, const Case* c) {
    for (auto _ : state) {
        auto [ini, status] = mv::IniFile::load(c->path);
        const std::size_t reads =
            readMenu([&](const std::string& key) { return ini.read("user", key, "xxxx_xx_xxxx"); });
        if (reads != c->keyReads) state.SkipWithError("menu read wrongly");
    }
    state.counters["keys"] = static_cast<double>(c->keyReads);
}

void Save(benchmark::State& state, const Case* c) {
    const std::string target = (workFolder / ("saved-" + c->label + ".ini")).string();
    for (auto _ : state) {
        auto [ini, status] = mv::IniFile::load(c->path);
        if (!ini.replaceSection("user", c->menu) || !ini.save(target)) state.SkipWithError("cannot save");
    }
}

// The program's own share of a save: everything but writing the file.
void Compose(benchmark::State& state, const Case* c) {
    for (auto _ : state) {
        auto [ini, status] = mv::IniFile::load(c->path);
        if (!ini.replaceSection("user", c->menu)) state.SkipWithError("cannot replace");
        benchmark::DoNotOptimize(ini.toBytes());
    }
}

// The system's share: replacing a file of that size atomically (temporary
// file, flush to disk, rename), with nothing else.
void WriteOnly(benchmark::State& state, const Case* c) {
    std::string bytes;
    mv::readWholeFile(c->path, bytes);
    const std::string target = (workFolder / ("written-" + c->label + ".ini")).string();
    for (auto _ : state)
        if (!mv::writeFileAtomically(target, bytes)) state.SkipWithError("cannot write");
}

// A document with nobody to ask and every target found, as the tool's copy has.
class QuietHost : public mv::DocumentHost {
public:
    std::string text(int) const override { return {}; }
    mv::Answer message(const mv::MessageRequest&) override { return mv::Answer::Ok; }
};

class EveryTargetFound : public mv::TargetLookup {
public:
    std::string resolveCommandTarget(const std::string& target, bool) override { return target; }
};

void CopyMenu(benchmark::State& state, const Case* c) {
    const fs::path target = workFolder / ("copied-" + c->label + ".ini");
    fs::copy_file(c->path, target, fs::copy_options::overwrite_existing);
    const std::string backups = (workFolder / ("backups-" + c->label)).string();
    for (auto _ : state) {
        QuietHost host;
        EveryTargetFound lookup;
        mv::BackupStore store(backups);
        mv::MenuDocument doc(host, lookup);
        doc.backups = &store;
        if (!doc.ReadStartMenu(target.string()) || !doc.WriteMenuTo(target.string()))
            state.SkipWithError("cannot copy the menu");
    }
}

// One load and parse per key, as a profile function without a parsed file
// does it; timed on the first maxReads keys only.
void Naive(benchmark::State& state, const Case* c, std::size_t maxReads) {
    std::size_t reads = 0;
    for (auto _ : state) {
        reads = readMenu(
            [&](const std::string& key) {
                auto [ini, status] = mv::IniFile::load(c->path);
                return ini.read("user", key, "xxxx_xx_xxxx");
            },
            maxReads);
    }
    state.counters["keys"] = static_cast<double>(reads);
    state.counters["scale"] = static_cast<double>(c->keyReads) / static_cast<double>(reads);
}

// Keeps the real time of each benchmark for the summary: the median of its
// repetitions, or its one run.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            double ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            if (const auto it = run.counters.find("scale"); it != run.counters.end()) ns *= it->second.value;
            times[run.run_name.function_name] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // --write-files DIR: only write the generated files there (for the
    // whole-process measurements of scripts/bench.sh) and stop.
    const bool writeOnly = argc == 3 && std::string_view(argv[1]) == "--write-files";
    workFolder = writeOnly ? fs::path(argv[2])
                           : fs::temp_directory_path() / ("menuvane-bench-" + std::to_string(::getpid()));
    fs::create_directories(workFolder);

    const std::pair<std::string, std::pair<std::size_t, int>> sizes[] = {{"200KB", {200 * 1024, 199}},
                                                                         {"5MB", {5 * 1024 * 1024, 5000}}};
    for (const auto& [label, shape] : sizes) {
        Case& c = cases[label];
        c.label = label;
        c.menu = makeMenu(shape.second);
        c.path = (workFolder / ("wincmd-" + label + ".ini")).string();
        std::ofstream(c.path, std::ios::binary) << makeWincmdIni(shape.first, c.menu);
        if (writeOnly) continue;
        auto [ini, status] = mv::IniFile::load(c.path);
        c.keyReads = readMenu([&](const std::string& key) { return ini.read("user", key, "xxxx_xx_xxxx"); });
        std::cout << label << ": " << fs::file_size(c.path) << " bytes, " << shape.second << " menu lines, "
                  << c.keyReads << " key reads\n";
    }

    if (writeOnly) return 0;

    for (auto& [label, c] : cases) {
        const Case* p = &c;
        // The machine may be busy with other work: five repetitions, and the median counts.
        auto add = [&](const char* name, auto function) {
            benchmark::RegisterBenchmark((name + ("/" + label)).c_str(), function, p)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        };
        add("Floor", Floor);
        add("Read", Read);
        add("Save", Save);
        add("Compose", Compose);
        add("WriteOnly", WriteOnly);
        add("CopyMenu", CopyMenu);
        const bool big = c.keyReads > 5000;
        auto* naive =
            benchmark::RegisterBenchmark(("Naive/" + label).c_str(), Naive, p, big ? 200 : SIZE_MAX);
        naive->Unit(benchmark::kMillisecond)->Iterations(big ? 2 : 3);
    }

    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::cout
        << "\nRatios to the floor (median real time; Naive on the 5MB file scaled from its first 200 keys).\n"
           "Save includes WriteOnly, the system's cost of replacing the file and flushing it to disk;\n"
           "Compose is the rest of the save (load, replaceSection, toBytes):\n";
    for (const auto& [label, c] : cases) {
        auto& t = reporter.times;
        auto time = [&](const std::string& name) {
            const auto it = t.find(name + "/" + label);
            return it == t.end() ? 0.0 : it->second;
        };
        const double floor = time("Floor");
        if (floor == 0) continue;
        std::cout << std::fixed << std::setprecision(2) << "  " << label << ": read/floor "
                  << time("Read") / floor << ", save/floor " << time("Save") / floor << ", compose/floor "
                  << time("Compose") / floor << ", writeonly/floor " << time("WriteOnly") / floor;
        if (time("Read") > 0)
            std::cout << ", naive/read " << std::setprecision(0) << time("Naive") / time("Read");
        std::cout << "\n";
    }
    std::error_code ec;
    fs::remove_all(workFolder, ec);
    return 0;
}
