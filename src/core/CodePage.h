#pragma once
// An 8-bit Windows code page, single-byte (1250-1258, 874) or double-byte
// (932, 936, 949, 950), as tables built from the system's own converters.
//
// Decoding never fails and never loses a byte: a byte the code page does not
// define, and each byte of a pair the system would write otherwise (a
// duplicate of another pair), becomes a private-use code point that stands
// for that byte, and is written back as it. So text read and written unchanged gives
// the same bytes. Undefined bytes 0x80-0x9F read as the C1 control of the
// same value where the code page does not use it, as Windows reads them.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mv::encoding {

class CodePage;
using CodePageRef = std::shared_ptr<const CodePage>;

class CodePage {
public:
    // What the system's converter gives for one character: the code point of
    // a byte sequence (nullopt when it is not exactly one character), and the
    // bytes it writes for a code point (nullopt when it has none).
    using DecodeProbe = std::function<std::optional<char32_t>(std::string_view bytes)>;
    using EncodeProbe = std::function<std::optional<std::string>(char32_t cp)>;

    static CodePageRef build(unsigned id, const DecodeProbe& decode, const EncodeProbe& encode);
    // Windows-1252, built in: the code page of a process that was given none.
    static const CodePageRef& windows1252();

    unsigned id() const { return id_; }
    bool doubleByte() const { return doubleByte_; }
    bool isLeadByte(unsigned char b) const { return lead_[b]; }

    std::string toUtf8(std::string_view bytes) const;
    // false when a character has no bytes in the code page or the text is not
    // valid UTF-8; out is unspecified then.
    bool fromUtf8(std::string_view utf8, std::string& out) const;

    // The first byte c at or after pos that is a character of its own, not
    // the second byte of a double-byte character (npos when there is none).
    std::size_t find(std::string_view bytes, char c, std::size_t pos = 0) const;

    // The code point that stands for a byte no character covers.
    static constexpr char32_t escapeOf(unsigned char b) { return 0x10FF00 + b; }

private:
    CodePage() = default;
    static constexpr char32_t kNone = 0xFFFFFFFF;
    static constexpr char32_t kDuplicate = 0xFFFFFFFE;

    unsigned id_ = 0;
    bool doubleByte_ = false;
    std::array<char32_t, 256> single_{};
    std::array<bool, 256> lead_{};
    // Per lead byte, the code points of its 256 possible second bytes.
    std::vector<std::array<char32_t, 256>> pairs_;
    std::array<std::uint8_t, 256> pairRow_{};             // lead byte -> row in pairs_ + 1
    std::unordered_map<char32_t, std::uint16_t> encode_;  // code point -> one byte, or lead << 8 | trail
};

// The code page 8-bit files are read in when no other is named: set once at
// start from the system (or the user's choice); Windows-1252 until then.
CodePageRef activeCodePage();
void setActiveCodePage(CodePageRef codePage);

}  // namespace mv::encoding
