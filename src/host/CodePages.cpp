/*
 * Chooses an 8-bit code page from a locale name, a character set or the running system, and builds
 * its conversion tables with the system's own converters. useCodePage ties this together: it takes
 * an id or asks systemCodePage, fetches the tables through loadCodePage and passes them to
 * encoding::setActiveCodePage. systemTables has one body per platform; each hands CodePage::build
 * a decode and an encode callback that return nullopt for what the code page cannot express.
 * Results are kept in a map behind a mutex, so later requests for an id reuse the first answer.
 */
#include "host/CodePages.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "core/Text.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <iconv.h>
#include <locale.h>

#include <clocale>
#include <cstring>
#endif

namespace mv::host {
namespace {

std::string lower(std::string_view s) {
    return toLowerAscii(s);
}

#ifdef _WIN32

encoding::CodePageRef systemTables(unsigned id) {
    CPINFO info;
    // Only success matters here, the contents of info are not used: the call fails for a code page
    // that is invalid or not installed.
    if (!::GetCPInfo(id, &info)) return nullptr;
    auto decode = [id](std::string_view bytes) -> std::optional<char32_t> {
        wchar_t wide[4];
        // MB_ERR_INVALID_CHARS makes undefined bytes fail with n = 0 instead of turning into a
        // substitute character, so they end in nullopt below.
        const int n = ::MultiByteToWideChar(id, MB_ERR_INVALID_CHARS, bytes.data(),
                                            static_cast<int>(bytes.size()), wide, 4);
        if (n == 1 && (wide[0] < 0xD800 || wide[0] > 0xDFFF)) return static_cast<char32_t>(wide[0]);
        // Two units count only as a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600. Two separate characters are refused, since the callback can return just one
        // code point.
        if (n == 2 && wide[0] >= 0xD800 && wide[0] <= 0xDBFF && wide[1] >= 0xDC00 && wide[1] <= 0xDFFF)
            return 0x10000 + ((static_cast<char32_t>(wide[0]) - 0xD800) << 10) + (wide[1] - 0xDC00);
        return std::nullopt;
    };
    auto encode = [id](char32_t cp) -> std::optional<std::string> {
        wchar_t wide[2];
        int units = 1;
        if (cp >= 0x10000) {
            // The reverse of the arithmetic in decode: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
            wide[0] = static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
            wide[1] = static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            units = 2;
        } else {
            wide[0] = static_cast<wchar_t>(cp);
        }
        char bytes[8];
        BOOL usedDefault = FALSE;
        // Without WC_NO_BEST_FIT_CHARS the system may put in a lookalike letter, and usedDefault
        // would not tell. With it, a character the page lacks sets usedDefault and is reported as
        // nullopt.
        const int n = ::WideCharToMultiByte(id, WC_NO_BEST_FIT_CHARS, wide, units, bytes, sizeof bytes,
                                            nullptr, &usedDefault);
        if (n <= 0 || usedDefault) return std::nullopt;
        return std::string(bytes, static_cast<std::size_t>(n));
    };
    return encoding::CodePage::build(id, decode, encode);
}

#else

// One iconv conversion of a whole input, with the converter's state flushed
// (glibc's CP1258 holds a letter back until it knows no accent follows).
std::optional<std::string> convert(iconv_t cd, std::string_view in) {
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Room for four UTF-32 characters. The inputs are single characters, and output that does not
    // fit makes iconv fail, which becomes nullopt.
    char out[16];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    // iconv moves inPtr and outPtr forward as it works, so the flush below appends after what is
    // already written, and outPtr - out is the total length.
    if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    if (::iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(out, static_cast<std::size_t>(outPtr - out));
}

encoding::CodePageRef systemTables(unsigned id) {
    const std::string name = "CP" + std::to_string(id);
    // iconv_open takes the target first, then the source. Naming the byte order keeps a byte order
    // mark out of the output, so one character is exactly four bytes.
    const iconv_t toWide = ::iconv_open("UTF-32LE", name.c_str());
    if (toWide == reinterpret_cast<iconv_t>(-1)) return nullptr;
    const iconv_t fromWide = ::iconv_open(name.c_str(), "UTF-32LE");
    if (fromWide == reinterpret_cast<iconv_t>(-1)) {
        ::iconv_close(toWide);
        return nullptr;
    }
    auto decode = [toWide](std::string_view bytes) -> std::optional<char32_t> {
        const auto out = convert(toWide, bytes);
        // Any size but four means that the bytes gave no character or several.
        if (!out || out->size() != 4) return std::nullopt;
        char32_t cp = 0;
        // Goes from the last byte, the highest, down to the first: 16 04 00 00 becomes 0x0416.
        for (int i = 3; i >= 0; --i)
            cp = (cp << 8) | static_cast<unsigned char>((*out)[static_cast<std::size_t>(i)]);
        return cp;
    };
    auto encode = [fromWide](char32_t cp) -> std::optional<std::string> {
        const char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                            static_cast<char>((cp >> 16) & 0xFF), static_cast<char>(cp >> 24)};
        auto out = convert(fromWide, std::string_view(in, 4));
        if (!out || out->empty()) return std::nullopt;
        return out;
    };
    // The callbacks hold both descriptors, which are closed right after this, so they may be
    // called only while build runs.
    encoding::CodePageRef page = encoding::CodePage::build(id, decode, encode);
    ::iconv_close(toWide);
    ::iconv_close(fromWide);
    return page;
}

// The locale name the C library takes for text: LC_ALL, else LC_CTYPE, else LANG.
std::string localeFromEnvironment() {
    // A variable that is set but empty is passed over like an unset one, so LC_ALL="" still lets
    // LANG decide.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

#endif

}  // namespace

const std::vector<CodePageName>& knownCodePages() {
    static const std::vector<CodePageName> list = {
        {1252, "Western European"},
        {1250, "Central European"},
        {1251, "Cyrillic"},
        {1253, "Greek"},
        {1254, "Turkish"},
        {1255, "Hebrew"},
        {1256, "Arabic"},
        {1257, "Baltic"},
        {1258, "Vietnamese"},
        {874, "Thai"},
        {932, "Japanese (Shift-JIS)"},
        {936, "Chinese Simplified (GBK)"},
        {949, "Korean"},
        {950, "Chinese Traditional (Big5)"},
    };
    return list;
}

std::string codePageTitle(unsigned id) {
    for (const CodePageName& page : knownCodePages())
        if (page.id == id) return std::string(page.name) + " (" + std::to_string(id) + ")";
    return "Code page " + std::to_string(id);
}

unsigned codePageForLocale(std::string_view locale) {
    // "language_COUNTRY.codeset@modifier"; only the language, the country and
    // the modifier matter.
    std::string_view modifier;
    // The modifier has to be cut off before the codeset. In "sr_RS.UTF-8@latin" it stands behind
    // the dot, and cutting at the dot first would lose "latin".
    if (const auto at = locale.find('@'); at != locale.npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    if (const auto dot = locale.find('.'); dot != locale.npos) locale = locale.substr(0, dot);
    const auto underscore = locale.find('_');
    // Without an underscore the position is npos, and substr then takes the whole text as the
    // language.
    const std::string language = lower(locale.substr(0, underscore));
    const std::string country =
        underscore == locale.npos ? std::string() : lower(locale.substr(underscore + 1));
    const bool latin = lower(modifier) == "latin";

    // Chinese is split by country: "zh_TW" gives 950, while "zh_CN" and a bare "zh" give 936.
    if (language == "zh") return (country == "tw" || country == "hk" || country == "mo") ? 950 : 936;
    if (language == "sr") return latin ? 1250 : 1251;
    struct Group {
        unsigned codePage;
        std::vector<std::string_view> languages;
    };
    // Names are compared whole and in lower case, so a new entry must be written in lower case to
    // be found.
    static const std::vector<Group> groups = {
        {1250, {"cs", "hu", "pl", "ro", "sk", "sl", "hr", "sq", "bs", "hsb", "dsb", "tk"}},
        {1251, {"ru", "uk", "be", "bg", "mk", "kk", "ky", "mn", "tt", "tg", "ba", "sah"}},
        {1253, {"el"}},
        {1254, {"tr", "az", "uz"}},
        {1255, {"he", "iw"}},
        {1256, {"ar", "fa", "ur", "ug"}},
        {1257, {"et", "lv", "lt"}},
        {1258, {"vi"}},
        {874, {"th"}},
        {932, {"ja"}},
        {949, {"ko"}},
    };
    for (const Group& group : groups)
        for (std::string_view name : group.languages)
            if (language == name) return group.codePage;
    return 1252;
}

unsigned systemCodePage() {
#ifdef _WIN32
    return ::GetACP();
#else
    const std::string name = localeFromEnvironment();
    if (name.empty()) return 1252;
    // Wine stays in the "C" locale when the system cannot load the one named.
    if (locale_t loaded = ::newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr))) {
        ::freelocale(loaded);
        // Loading the locale only tested that the system has it; the page follows from the name
        // alone, so "ru_RU.UTF-8" gives 1251.
        return codePageForLocale(name);
    }
    return 1252;
#endif
}

std::optional<unsigned> codePageForCharset(int charset) {
    static const std::map<int, unsigned> table = {
        {0, 1252},   {204, 1251}, {238, 1250}, {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256},
        {186, 1257}, {163, 1258}, {222, 874},  {128, 932},  {134, 936},  {129, 949},  {136, 950},
    };
    const auto it = table.find(charset);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

encoding::CodePageRef loadCodePage(unsigned id) {
    static std::mutex mutex;
    static std::map<unsigned, encoding::CodePageRef> loaded;
    // Held while the tables are built too, so two threads asking for the same id do not both build
    // them.
    std::lock_guard lock(mutex);
    if (const auto it = loaded.find(id); it != loaded.end()) return it->second;
    encoding::CodePageRef page = systemTables(id);
    // A nullptr is stored as well, so a missing converter is not looked for again.
    loaded.emplace(id, page);
    return page;
}

unsigned useCodePage(unsigned id) {
    encoding::CodePageRef page = id != 0 ? loadCodePage(id) : nullptr;
    // Reached both for id 0 and for a page that did not load.
    if (!page) page = loadCodePage(systemCodePage());
    encoding::setActiveCodePage(page);
    // Asks the active page for its id because the local page can still be null when the system's
    // page did not load either.
    return encoding::activeCodePage()->id();
}

}  // namespace mv::host
