/*
 * Turns the text of Wine's registry files into nested maps of string values and looks values up in
 * them. parseWineRegistry walks the text line by line, has decodeEscaped undo the escapes in key
 * names, value names and values, and stores both kinds of name folded. findWineRegistryValue folds
 * its arguments the same way, so the two must change together. WineRegistryFile::data puts a cache
 * in front of the parser that compares time stamp and size, then the text itself, before parsing
 * again.
 */
#include "host/WineRegistry.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "core/Encoding.h"
#include "core/Text.h"

namespace fs = std::filesystem;

namespace mv::host {
namespace {

using encoding::appendUtf8;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes Wine's escaped text from pos up to the unescaped terminator.
// Wine writes characters above 127 as \x followed by up to four hex digits of
// a UTF-16 unit, control characters as C or octal escapes, and puts "\"
// before "\" and the terminator. Returns the position after the terminator,
// or npos when the text ends first.
std::size_t decodeEscaped(std::string_view s, std::size_t pos, char terminator, std::string& out) {
    char16_t highSurrogate = 0;
    // Joins UTF-16 units into code points: a high surrogate is held back until the next unit shows
    // whether it has a partner. D83D then DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in hex.
    // A high surrogate left without a partner comes out as U+FFFD.
    auto emitUnit = [&](char32_t unit) {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (highSurrogate) appendUtf8(out, 0xFFFD);
            highSurrogate = static_cast<char16_t>(unit);
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate) {
            appendUtf8(out, 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
            highSurrogate = 0;
            return;
        }
        if (highSurrogate) appendUtf8(out, 0xFFFD);
        highSurrogate = 0;
        appendUtf8(out, unit);
    };
    // Must run before anything but a UTF-16 unit is appended, and at both exits; otherwise a
    // pending high surrogate would be lost or come out after later text.
    auto flush = [&] {
        if (highSurrogate) appendUtf8(out, 0xFFFD);
        highSurrogate = 0;
    };
    while (pos < s.size()) {
        const char c = s[pos];
        if (c == terminator) {
            flush();
            return pos + 1;
        }
        if (c != '\\' || pos + 1 >= s.size()) {
            flush();
            out += c;  // plain byte (UTF-8 passes through)
            ++pos;
            continue;
        }
        const char e = s[pos + 1];
        pos += 2;
        if (e == 'x') {
            char32_t unit = 0;
            int digits = 0;
            // Stops at four digits, so in \x00e9a the unit is 00E9 and the last a is plain text.
            while (digits < 4 && pos < s.size() && hexDigit(s[pos]) >= 0) {
                unit = unit * 16 + static_cast<char32_t>(hexDigit(s[pos++]));
                ++digits;
            }
            if (digits == 0) {
                flush();
                out += 'x';
            } else {
                emitUnit(unit);
            }
            continue;
        }
        if (e >= '0' && e <= '7') {
            char32_t unit = static_cast<char32_t>(e - '0');
            for (int digits = 1; digits < 3 && pos < s.size() && s[pos] >= '0' && s[pos] <= '7'; ++digits)
                unit = unit * 8 + static_cast<char32_t>(s[pos++] - '0');
            emitUnit(unit);
            continue;
        }
        flush();
        switch (e) {
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'v':
                out += '\v';
                break;
            case 'f':
                out += '\f';
                break;
            case 'r':
                out += '\r';
                break;
            case 'e':
                out += '\x1b';
                break;
            default:
                out += e;
                break;
        }
    }
    flush();
    return std::string_view::npos;
}

// Key name without leading or trailing separators, folded for lookups.
std::string keyId(std::string_view key) {
    while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    return toLowerAscii(key);
}

}  // namespace

WineRegistryData parseWineRegistry(std::string_view text) {
    WineRegistryData data;
    // The map of the key whose header was read last; value lines go there until the next header.
    // std::map does not move its nodes, so the pointer stays valid while further keys are added.
    std::map<std::string, std::string>* current = nullptr;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        if (line.front() == '[') {
            std::string key;
            // Whatever follows the closing bracket is ignored. A header that never closes clears
            // current, so that the values below it are not filed under the previous key.
            if (decodeEscaped(line, 1, ']', key) == std::string_view::npos) {
                current = nullptr;
                continue;
            }
            current = &data[keyId(key)];
            continue;
        }
        if (!current || (line.front() != '"' && line.front() != '@')) continue;

        std::string name;
        std::size_t pos = 1;
        if (line.front() == '"') {
            pos = decodeEscaped(line, 1, '"', name);
            if (pos == std::string_view::npos) continue;
        }
        if (pos >= line.size() || line[pos] != '=') continue;
        std::string_view rest = line.substr(pos + 1);
        // The type prefix of a string is dropped; variables such as %PATH% inside the value stay
        // unexpanded.
        if (rest.substr(0, 7) == "str(1):" || rest.substr(0, 7) == "str(2):") rest.remove_prefix(7);
        if (rest.empty() || rest.front() != '"') continue;  // dword:, hex:, multi-strings ...
        std::string value;
        if (decodeEscaped(rest, 1, '"', value) == std::string_view::npos) continue;
        // emplace keeps the first value when a name repeats within a key, also when the key's
        // header appears twice.
        current->emplace(toLowerAscii(name), std::move(value));
    }
    return data;
}

std::optional<std::string> findWineRegistryValue(const WineRegistryData& data, const std::string& key,
                                                 const std::string& valueName) {
    const auto k = data.find(keyId(key));
    if (k == data.end()) return std::nullopt;
    // The parser files the default value under the empty name, so "@" has to be mapped to it.
    const auto v = k->second.find(valueName == "@" ? std::string() : toLowerAscii(valueName));
    if (v == k->second.end()) return std::nullopt;
    return v->second;
}

std::optional<std::string> readWineRegistryValue(const std::string& regFileText, const std::string& key,
                                                 const std::string& valueName) {
    return findWineRegistryValue(parseWineRegistry(regFileText), key, valueName);
}

// The reference points into the cache, whose contents a later call may replace; copy out whatever
// has to last longer.
const WineRegistryData& WineRegistryFile::data() {
    using namespace std::chrono_literals;
    std::error_code ec;
    const auto stamp = fs::last_write_time(file_, ec);
    const auto size = ec ? std::uintmax_t(0) : fs::file_size(file_, ec);
    if (ec) {
        last_ = Snapshot{};
        return last_.data;
    }
    if (last_.trusted && last_.stamp == stamp && last_.size == size) return last_.data;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Equal text keeps the parsed map, so a rewrite with the same content costs a read but no
    // parse.
    if (!in.bad() && (text.str() != last_.text || last_.text.empty())) {
        last_.text = text.str();
        last_.data = parseWineRegistry(last_.text);
    }
    last_.stamp = stamp;
    last_.size = size;
    // A second write within the resolution of the file's clock could leave the stamp as it was, so
    // a file changed in the last two seconds is read again on the next call.
    last_.trusted = fs::file_time_type::clock::now() - stamp > 2s;
    return last_.data;
}

}  // namespace mv::host
