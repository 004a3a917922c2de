#pragma once
// Conversions between the program's UTF-8 text and the encodings profile
// files use.
#include <cstddef>
#include <string>
#include <string_view>

namespace mv::encoding {

// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);
// Decodes the UTF-8 character at text[pos]; returns its length in bytes, or 0
// when the bytes there are not a valid sequence.
std::size_t decodeUtf8At(std::string_view text, std::size_t pos, char32_t& cp);

// 8-bit text in the active code page (see CodePage.h) to UTF-8; every byte
// round-trips.
std::string ansiToUtf8(std::string_view bytes);

// UTF-8 to the active code page; false when a character has no bytes in it
// (or the text is not valid UTF-8). out is unspecified on failure.
bool utf8ToAnsi(std::string_view utf8, std::string& out);

// UTF-16 LE bytes (no byte-order mark) to UTF-8; unpaired surrogates and an
// odd last byte become U+FFFD.
std::string utf16LeToUtf8(std::string_view bytes);
// UTF-8 to UTF-16 LE bytes (no byte-order mark); invalid sequences become U+FFFD.
std::string utf8ToUtf16Le(std::string_view utf8);

// Strict UTF-8 check (no overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::string_view text);

// Valid UTF-8 kept as it is; otherwise each byte that is not part of a valid
// sequence is taken as Windows-1252, so any bytes give valid UTF-8.
std::string sanitizeUtf8(std::string_view bytes);

// The first maxChars code points of UTF-8 text (all of it when shorter).
std::string_view firstCodePoints(std::string_view utf8, std::size_t maxChars);

inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
inline constexpr std::string_view Utf16LeBom = "\xFF\xFE";

}  // namespace mv::encoding
