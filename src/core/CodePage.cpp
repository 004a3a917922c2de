#include "core/CodePage.h"

#include <mutex>

#include "core/Encoding.h"

namespace mv::encoding {
namespace {

// Windows-1252's bytes 0x80-0x9F; the five it leaves undefined read as C1
// controls by the general rule.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

std::optional<char32_t> windows1252Decode(std::string_view bytes) {
    if (bytes.size() != 1) return std::nullopt;
    const auto b = static_cast<unsigned char>(bytes[0]);
    if (b < 0x80 || b >= 0xA0) return b;
    if (const char32_t cp = kWindows1252High[b - 0x80]) return cp;
    return std::nullopt;
}

std::optional<std::string> windows1252Encode(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return std::string(1, static_cast<char>(cp));
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i)
        if (kWindows1252High[i] == cp) return std::string(1, static_cast<char>(0x80 + i));
    return std::nullopt;
}

std::mutex& activeMutex() {
    static std::mutex mutex;
    return mutex;
}

CodePageRef& activeSlot() {
    static CodePageRef active = CodePage::windows1252();
    return active;
}

}  // namespace

CodePageRef CodePage::build(unsigned id, const DecodeProbe& decode, const EncodeProbe& encode) {
    std::shared_ptr<CodePage> page(new CodePage());
    page->id_ = id;
    page->single_.fill(kNone);
    std::string bytes;
    // A sequence counts only where the system writes its character back as
    // the same bytes: a duplicate would not survive being read and written.
    auto canonical = [&](char32_t cp, std::string_view seq) {
        const auto back = encode(cp);
        return back && *back == seq;
    };
    std::array<bool, 256> undecoded{};
    for (unsigned b = 0; b < 256; ++b) {
        if (b < 0x80) {
            page->single_[b] = b;
            page->encode_.emplace(b, static_cast<std::uint16_t>(b));
            continue;
        }
        bytes.assign(1, static_cast<char>(b));
        const auto cp = decode(bytes);
        if (!cp) {
            undecoded[b] = true;
        } else if (canonical(*cp, bytes)) {
            page->single_[b] = *cp;
            page->encode_.emplace(*cp, static_cast<std::uint16_t>(b));
        }
    }
    // A byte that is no character alone but starts two-byte ones is a lead byte.
    for (unsigned lead = 0x81; lead < 0xFF; ++lead) {
        if (!undecoded[lead]) continue;
        std::array<char32_t, 256> row;
        row.fill(kNone);
        bool starts = false;
        for (unsigned trail = 0x21; trail < 0xFF; ++trail) {
            bytes.assign({static_cast<char>(lead), static_cast<char>(trail)});
            const auto cp = decode(bytes);
            if (!cp) continue;
            starts = true;
            if (!canonical(*cp, bytes)) {
                row[trail] = kDuplicate;
                continue;
            }
            row[trail] = *cp;
            page->encode_.emplace(*cp, static_cast<std::uint16_t>(lead << 8 | trail));
        }
        if (!starts) continue;
        page->lead_[lead] = true;
        page->pairs_.push_back(row);
        page->pairRow_[lead] = static_cast<std::uint8_t>(page->pairs_.size());
        page->doubleByte_ = true;
    }
    for (unsigned b = 0x80; b < 0xA0; ++b) {
        if (page->single_[b] != kNone || page->lead_[b] || page->encode_.count(b)) continue;
        page->single_[b] = b;
        page->encode_.emplace(b, static_cast<std::uint16_t>(b));
    }
    return page;
}

const CodePageRef& CodePage::windows1252() {
    static const CodePageRef page = build(1252, windows1252Decode, windows1252Encode);
    return page;
}

std::string CodePage::toUtf8(std::string_view bytes) const {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[pos]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++pos;
            continue;
        }
        if (lead_[b] && pos + 1 < bytes.size()) {
            const auto trail = static_cast<unsigned char>(bytes[pos + 1]);
            const char32_t cp = pairs_[pairRow_[b] - 1][trail];
            if (cp != kNone) {
                // A pair the system would write otherwise stays two bytes,
                // neither of them read as a character of its own.
                appendUtf8(out, cp == kDuplicate ? escapeOf(b) : cp);
                if (cp == kDuplicate) appendUtf8(out, escapeOf(trail));
                pos += 2;
                continue;
            }
        }
        appendUtf8(out, single_[b] != kNone ? single_[b] : escapeOf(b));
        ++pos;
    }
    return out;
}

bool CodePage::fromUtf8(std::string_view utf8, std::string& out) const {
    out.clear();
    out.reserve(utf8.size());
    bool escaped = false;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp;
        const std::size_t len = decodeUtf8At(utf8, pos, cp);
        if (len == 0) return false;
        pos += len;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp >= escapeOf(0) && cp <= escapeOf(0xFF)) {
            out += static_cast<char>(cp - escapeOf(0));
            escaped = true;
        } else {
            const auto it = encode_.find(cp);
            if (it == encode_.end()) return false;
            if (it->second > 0xFF) out += static_cast<char>(it->second >> 8);
            out += static_cast<char>(it->second & 0xFF);
        }
    }
    // A byte that stood alone may pair with the text put after it: such text
    // has no bytes that read back as it.
    return !(escaped && doubleByte_) || toUtf8(out) == utf8;
}

std::size_t CodePage::find(std::string_view bytes, char c, std::size_t pos) const {
    if (!doubleByte_) return bytes.find(c, pos);
    while (pos < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[pos]);
        if (bytes[pos] == c) return pos;
        // Stepped as toUtf8 reads: a lead byte takes its second byte only
        // where the pair is a character.
        if (lead_[b] && pos + 1 < bytes.size() &&
            pairs_[pairRow_[b] - 1][static_cast<unsigned char>(bytes[pos + 1])] != kNone)
            pos += 2;
        else
            ++pos;
    }
    return std::string_view::npos;
}

CodePageRef activeCodePage() {
    std::lock_guard lock(activeMutex());
    return activeSlot();
}

void setActiveCodePage(CodePageRef codePage) {
    std::lock_guard lock(activeMutex());
    activeSlot() = codePage ? std::move(codePage) : CodePage::windows1252();
}

}  // namespace mv::encoding
