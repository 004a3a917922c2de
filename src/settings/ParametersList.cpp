/*
 * Keeps the numbered placeholder list in the settings file and converts entries between stored
 * value, caption and editor text. Reading walks Parameter1, Parameter2 and so on until the end
 * marker, and puts the default list in place first when there is no first entry. Writing renumbers
 * the editor's lines from 1, which the reader relies on because it stops at the first gap. The
 * conversions share one helper that splits at a single character and joins the trimmed halves.
 */
#include "settings/ParametersList.h"

#include "core/Text.h"

namespace mv::settings {

namespace {

constexpr std::string_view kDefaults[] = {
    "?  as the first parameter: invokes dialog to enter parameters.",
    "%P  inserts actual source path.",
    "%N  inserts file name under the cursor.",
    "%T  inserts the actual target path.",
    "%M  inserts the current filename in the target directory.",
    "%O  inserts the current filename without extension.",
    "%E  inserts the current extension (without leading period).",
    "%%  inserts the percent-sign.",
    "-",
    "%p  inserts actual source path. (short)",
    "%n  inserts file name under the cursor. (short)",
    "%t  inserts the actual target path. (short)",
    "%m  inserts the current filename in the target directory. (short)",
    "%o  inserts the current filename without extension. (short)",
    "%e  inserts the current extension (without leading period). (short)",
    "-",
    "-",
    "%L  long file names including the complete path",
    "%l  short file names including the complete path",
    "-",
    "%F  long file names without path, e.g. Long name.exe",
    "%f  short file names without path, e.g. LONGNA~1.EXE",
    "-",
    "%D  short file names including the complete path, ( DOS chr set ).",
    "%d  short file names without path, ( DOS chr set ).",
};

// Trimmed text before the first `ch`, `joiner`, trimmed text after it.
std::string splitAndJoin(std::string_view text, char ch, std::string_view joiner) {
    // Without `ch` the whole text is the first half and the joiner is still appended: "%P" becomes
    // "%P" and a TAB. With "%P  inserts" the split is at index 2, and trimming the rest removes
    // the second blank.
    const auto at = text.find(ch);
    const std::string_view before = at == std::string_view::npos ? text : text.substr(0, at);
    const std::string_view after = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    std::string out(trimBlanks(before));
    out += joiner;
    out += trimBlanks(after);
    return out;
}

}  // namespace

std::string ParameterKey(int number) {
    return "Parameter" + std::to_string(number);
}

std::span<const std::string_view> DefaultParametersList() {
    return kDefaults;
}

Status WriteDefaultParametersList(IniFile& ini) {
    Status result;
    int number = 0;
    for (std::string_view value : kDefaults) {
        Status s = ini.write(ParametersListSection, ParameterKey(++number), value);
        // The first failure is kept and the loop goes on, so one refused key does not stop the
        // remaining ones.
        if (!s && result) result = s;
    }
    return result;
}

Status WriteDefaultParametersList(const std::string& settingsFile) {
    auto [ini, status] = IniFile::load(settingsFile);
    if (!status) return status;
    Status written = WriteDefaultParametersList(ini);
    Status saved = ini.save(settingsFile);
    // The save is attempted even after a failed write; the write's error then takes precedence
    // over the save's result.
    return written ? saved : written;
}

std::vector<std::string> ReadParameterEntries(const IniFile& ini) {
    std::vector<std::string> entries;
    for (int i = 1;; ++i) {
        std::string value = ini.read(ParametersListSection, ParameterKey(i), EndOfParametersList);
        // An empty value does not end the list. With Parameter1, Parameter2 and Parameter4
        // present, two entries are returned and Parameter4 is not reached.
        if (value == EndOfParametersList) break;
        entries.push_back(std::move(value));
    }
    return entries;
}

std::vector<std::string> ReadParametersList(IniFile& ini, bool* wroteDefaults) {
    bool wrote = false;
    // The first key alone decides. If Parameter1 is missing, the defaults are written over
    // Parameter1 to Parameter25 even where later keys exist.
    if (ini.read(ParametersListSection, ParameterKey(1), EndOfParametersList) == EndOfParametersList) {
        WriteDefaultParametersList(ini);
        wrote = true;
    }
    if (wroteDefaults) *wroteDefaults = wrote;
    std::vector<std::string> captions;
    for (const auto& entry : ReadParameterEntries(ini)) captions.push_back(ParameterCaption(entry));
    return captions;
}

std::vector<std::string> ReadParametersList(const std::string& settingsFile, Status* status) {
    auto [ini, loaded] = IniFile::load(settingsFile);
    Status result = loaded;
    bool wroteDefaults = false;
    // The captions come from the loaded copy, before anything is saved, which is why they may have
    // to be cleared below.
    std::vector<std::string> captions = ReadParametersList(ini, &wroteDefaults);
    if (wroteDefaults) {
        // Never write over a file that could not be read; and a list that
        // could not be stored is not shown as if it had been (the file had
        // no list, so there is none).
        Status saved = loaded ? ini.save(settingsFile) : loaded;
        if (!saved) {
            result = saved;
            captions.clear();
        }
    }
    if (status) *status = result;
    return captions;
}

bool IsParameterSeparator(std::string_view stored) {
    const std::string_view t = trimBlanks(stored);
    return t == "-" || equalsIgnoreCase(t, "separator");
}

std::string ParameterCaption(std::string_view stored) {
    // Tested before splitting, because splitAndJoin would turn "-" into "-" plus a TAB, and
    // "separator" would stay a word.
    if (IsParameterSeparator(stored)) return "-";
    return splitAndJoin(stored, ' ', "\t");
}

std::string DefaultListLine(std::string_view stored) {
    // Unlike ParameterCaption, a separator keeps the TAB here, the same line that ListLineFromText
    // makes of "-".
    return IsParameterSeparator(stored) ? std::string("-\t") : splitAndJoin(stored, ' ', "\t");
}

std::string ListLineFromText(std::string_view text) {
    return splitAndJoin(text, ' ', "\t");
}

std::string TextFromListLine(std::string_view line) {
    return splitAndJoin(line, '\t', " ");
}

std::string StoredValueFromListLine(std::string_view line) {
    // A separator line "-" plus TAB is stored as "- "; IsParameterSeparator trims it, so it reads
    // back as a separator.
    return splitAndJoin(line, '\t', " ");
}

std::string PlaceholderOfCaption(std::string_view caption) {
    // Without a TAB, find gives npos and the whole caption is returned, so a separator yields "-".
    return std::string(caption.substr(0, caption.find('\t')));
}

Status WriteParametersList(const std::string& settingsFile, const std::vector<std::string>& listLines) {
    auto [ini, status] = IniFile::load(settingsFile);
    // Returning here keeps a file that could not be read from being overwritten by the save below.
    if (!status) return status;
    std::vector<std::pair<std::string, std::string>> entries;
    int number = 0;
    // Numbers run from 1 without gaps, in the order of the lines.
    for (const auto& line : listLines)
        entries.emplace_back(ParameterKey(++number), StoredValueFromListLine(line));
    Status written;
    if (entries.empty())
        ini.deleteSection(ParametersListSection);  // read back as no list: the defaults return
    else
        written = ini.replaceSection(ParametersListSection, entries);
    Status saved = ini.save(settingsFile);
    return written ? saved : written;
}

}  // namespace mv::settings
