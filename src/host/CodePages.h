#pragma once
// The 8-bit code page the file manager's process works in, and the system's
// converters for each code page the program offers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CodePage.h"

namespace mv::host {

struct CodePageName {
    unsigned id;
    const char* name;  // "Cyrillic"
};

// The code pages the program offers, by name, in the order a list shows them.
const std::vector<CodePageName>& knownCodePages();
// "Cyrillic (1251)"; "Code page N" for one the list does not hold.
std::string codePageTitle(unsigned id);

// The ANSI code page Wine gives a program for a locale name such as
// "ru_RU.UTF-8" or "sr_RS@latin": by language (and, for Chinese, country);
// 1252 for "C", "POSIX", an empty name and every language without one.
unsigned codePageForLocale(std::string_view locale);

// The code page of the system: GetACP() on Windows; on Linux the one Wine
// takes from LC_ALL, else LC_CTYPE, else LANG, or 1252 where the system
// cannot load that locale (Wine then runs in the "C" locale).
unsigned systemCodePage();

// The code page of a Windows character set (FontScript: 0 is Western, 204
// Cyrillic); nullopt for the default set (1) and those that name none.
std::optional<unsigned> codePageForCharset(int charset);

// The code page's tables from the system's converters (Windows' own
// functions; glibc's iconv on Linux), made once and kept; nullptr when the
// system has no converter for it.
encoding::CodePageRef loadCodePage(unsigned id);

// Makes a code page the active one (see encoding::activeCodePage): id, or
// the system's when id is 0 or cannot be loaded. Returns the one in use.
unsigned useCodePage(unsigned id);

}  // namespace mv::host
