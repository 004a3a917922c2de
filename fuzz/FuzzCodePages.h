#pragma once
// The code pages each input is tried in: Western (single-byte), Cyrillic
// (single-byte, other letters) and Japanese Shift-JIS (double-byte, whose
// second bytes include "\", "[", "]" and "|").
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/CodePage.h"
#include "host/CodePages.h"

namespace fuzz {

inline const std::vector<mv::encoding::CodePageRef>& codePages() {
    static const std::vector<mv::encoding::CodePageRef> pages = {
        mv::encoding::CodePage::windows1252(), mv::host::loadCodePage(1251), mv::host::loadCodePage(932)};
    return pages;
}

// Runs one input once in each of those code pages.
template <typename Run>
int inEveryCodePage(const std::uint8_t* data, std::size_t size, Run run) {
    for (const mv::encoding::CodePageRef& page : codePages()) {
        mv::encoding::setActiveCodePage(page);
        run(data, size);
    }
    mv::encoding::setActiveCodePage(nullptr);
    return 0;
}

}  // namespace fuzz
