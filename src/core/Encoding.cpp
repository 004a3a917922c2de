/*
 * Decodes and encodes UTF-8 and UTF-16 LE by hand and leaves other 8-bit text to a code page.
 * decodeUtf8At is the one strict judge of a UTF-8 sequence: conversion, validation and repair step
 * through the text with it and take a length of 0 as a bad byte at that place. The Unicode
 * converters put U+FFFD for what they cannot read, while sanitizeUtf8 keeps the byte's
 * Windows-1252 character.
 */
#include "core/Encoding.h"

#include <array>
#include <cstdint>

#include "core/CodePage.h"

namespace mv::encoding {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

// pos must lie inside text. The bytes C3 A9 give 0x03, then 0x03 << 6 | 0x29 = 0xE9, with length
// 2. After a return of 0, cp may be unset or half built, so callers must not use it.
std::size_t decodeUtf8At(std::string_view text, std::size_t pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (pos + len > text.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min is the smallest value that needs this many bytes, so C0 80, which decodes to 0, is
    // refused as an overlong form.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

namespace {

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

void appendUtf16(std::string& out, char32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

}  // namespace

std::string ansiToUtf8(std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);
    return activeCodePage()->toUtf8(bytes);
}

bool utf8ToAnsi(std::string_view utf8, std::string& out) {
    if (isAscii(utf8)) {
        out.assign(utf8);
        return true;
    }
    return activeCodePage()->fromUtf8(utf8, out);
}

std::string utf16LeToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unitAt(i);
        // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the second
        // unit is skipped. A high surrogate without its partner falls through to the replacement,
        // and the next unit is read on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    if (bytes.size() % 2 != 0) appendUtf8(out, kReplacement);
    return out;
}

std::string utf8ToUtf16Le(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp;
        std::size_t len = decodeUtf8At(utf8, pos, cp);
        // One byte is given up, not the whole broken sequence, so reading picks up again at the
        // next valid character.
        if (len == 0) {
            cp = kReplacement;
            len = 1;
        }
        pos += len;
        if (cp >= 0x10000) {
            appendUtf16(out, 0xD800 + ((cp - 0x10000) >> 10));
            appendUtf16(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            appendUtf16(out, cp);
        }
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        char32_t cp;
        const std::size_t len = decodeUtf8At(text, pos, cp);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

std::string sanitizeUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    // A fixed code page, not the active one, so the same bytes are repaired the same way whatever
    // is active. "caf" followed by a lone E9 becomes "café".
    const CodePageRef& codePage = CodePage::windows1252();
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t cp;
        const std::size_t len = decodeUtf8At(bytes, pos, cp);
        if (len == 0) {
            out += codePage->toUtf8(bytes.substr(pos, 1));
            ++pos;
        } else {
            out.append(bytes.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

std::string_view firstCodePoints(std::string_view utf8, std::size_t maxChars) {
    if (utf8.size() <= maxChars) return utf8;  // never more code points than bytes
    std::size_t count = 0;
    // The cut falls in front of the first character too many, so no character is split: "héllo"
    // with maxChars 2 stops at the first l, byte 3, and gives "hé".
    for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
        // Each byte that is not a continuation byte starts a character.
        if ((static_cast<unsigned char>(utf8[pos]) & 0xC0) != 0x80 && count++ == maxChars)
            return utf8.substr(0, pos);
    }
    return utf8;
}

// Does no checking of its own: cp must be a code point that UTF-8 can carry, which is why
// utf16LeToUtf8 swaps lone surrogates first. 0x20AC makes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace mv::encoding
