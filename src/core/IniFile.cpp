#include "core/IniFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/CodePage.h"
#include "core/Encoding.h"
#include "core/FilePath.h"
#include "core/ReasonText.h"
#include "core/Text.h"

namespace mv {

namespace {

// A line whose first non-blank character is "[" opens a section. The name is
// the text up to the first "]" (text after it is ignored); a header missing
// its "]" is named by the rest of the line, so that it still ends the section
// before it.
// In a double-byte code page the "]" is looked for among whole characters:
// the second byte of a character may be 0x5D.
bool parseHeader(std::string_view line, std::string_view& name,
                 const encoding::CodePage* codePage = nullptr) {
    const std::string_view text = trimBlanks(line);
    if (text.empty() || text.front() != '[') return false;
    const std::string_view inside = text.substr(1);
    name = trimBlanks(inside.substr(0, codePage ? codePage->find(inside, ']') : inside.find(']')));
    return true;
}

// Whether the first non-blank character is "[" (a quick test before parseHeader).
bool startsHeader(std::string_view line) {
    for (char c : line)
        if (c != ' ') return c == '[';
    return false;
}

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// FNV-1a of a name in ASCII lower case.
std::uint32_t nameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        const unsigned char b = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
        hash = (hash ^ b) * 16777619u;
    }
    return hash;
}

void lowerAsciiInPlace(std::string& s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// A key line holds a name (not empty), "=" and a value. Comments (";" or "#"
// first), headers and lines without "=" are not keys.
bool parseKey(std::string_view line, std::string_view& name, std::string_view& value) {
    const std::string_view text = trimBlanks(line);
    if (text.empty() || text.front() == ';' || text.front() == '#' || text.front() == '[') return false;
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    name = trimBlanks(text.substr(0, eq));
    value = trimBlanks(text.substr(eq + 1));
    return !name.empty();
}

// One pair of double or single quotes around the whole value is removed.
std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        return value.substr(1, value.size() - 2);
    return value;
}

// Whether a read would not give the value back as it stands: it takes the
// blanks off both ends, and then one pair of quotes off a whole value. Such
// values are written in one more pair of double quotes (users double the
// quotes of parameters such as ""%L" "%T"" for the same reason).
bool needsQuotes(std::string_view value) {
    if (value.empty()) return false;
    if (value.front() == ' ' || value.back() == ' ') return true;
    return unquote(value).size() != value.size();
}

// In an 8-bit file a value that starts with the UTF-8 mark followed by valid
// UTF-8 is UTF-8 text; returns that text.
std::optional<std::string_view> markedUtf8(std::string_view value) {
    if (!value.starts_with(encoding::Utf8Bom)) return std::nullopt;
    const std::string_view rest = trimBlanks(value.substr(encoding::Utf8Bom.size()));
    if (!encoding::isValidUtf8(rest)) return std::nullopt;
    return rest;
}

// Splits bytes[begin, end) at LF (CRLF and LF both end a line; a lone CR does
// not) and calls emit(pos, size, eolSize) for each line.
template <typename Emit>
void splitLines8(std::string_view bytes, std::size_t begin, Emit emit) {
    std::size_t pos = begin;
    while (pos < bytes.size()) {
        const void* hit = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
        if (!hit) {
            emit(pos, bytes.size() - pos, 0);
            return;
        }
        const auto lf = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data());
        const bool crlf = lf > pos && bytes[lf - 1] == '\r';
        emit(pos, lf - pos - (crlf ? 1 : 0), crlf ? 2 : 1);
        pos = lf + 1;
    }
}

// The same for UTF-16 LE: line ends are the code units 000D 000A or 000A.
template <typename Emit>
void splitLines16(std::string_view bytes, std::size_t begin, Emit emit) {
    std::size_t lineStart = begin;
    std::size_t pos = begin;
    for (; pos + 1 < bytes.size(); pos += 2) {
        if (bytes[pos] != '\n' || bytes[pos + 1] != '\0') continue;
        const bool crlf = pos >= lineStart + 2 && bytes[pos - 2] == '\r' && bytes[pos - 1] == '\0';
        emit(lineStart, pos - lineStart - (crlf ? 2 : 0), crlf ? 4 : 2);
        lineStart = pos + 2;
    }
    if (lineStart < bytes.size()) emit(lineStart, bytes.size() - lineStart, 0);
}

}  // namespace

Status validateIniWrite(std::string_view section, std::string_view key,
                        std::optional<std::string_view> value) {
    auto breaksLines = [](std::string_view s) {
        for (char c : s)
            if (c == '\r' || c == '\n' || c == '\0') return true;
        return false;
    };
    auto refuse = [](std::string_view what, std::string_view text, std::string_view why) {
        return Status::failure("Cannot write " + std::string(what) + " \"" + std::string(text) +
                               "\": " + std::string(why));
    };
    if (breaksLines(section)) return refuse("section", section, "it holds a line break or a NUL character");
    if (section.find(']') != section.npos) return refuse("section", section, "it holds \"]\"");
    if (breaksLines(key)) return refuse("key", key, "it holds a line break or a NUL character");
    const std::string_view name = trimBlanks(key);
    if (name.empty()) return refuse("key", key, "the key name is empty");
    if (key.find('=') != key.npos) return refuse("key", key, "it holds \"=\"");
    if (name.front() == '[') return refuse("key", key, "it starts with \"[\"");
    if (name.front() == ';' || name.front() == '#')
        return refuse("key", key, "it would be read as a comment");
    if (value && breaksLines(*value))
        return refuse("the value of key", key, "the value holds a line break or a NUL character");
    if (!encoding::isValidUtf8(section) || !encoding::isValidUtf8(key) ||
        (value && !encoding::isValidUtf8(*value)))
        return refuse("key", key, "the text is not valid UTF-8");
    return Status::success();
}

IniFile::IniFile() = default;

IniFile IniFile::fromBytes(std::string_view bytes, encoding::CodePageRef codePage) {
    return parse(LargeString(bytes), std::move(codePage));
}

IniFile IniFile::parse(LargeString bytes, encoding::CodePageRef codePage) {
    IniFile file;
    if (codePage) file.codePage_ = std::move(codePage);
    file.exists_ = true;
    file.bytes_ = std::move(bytes);
    const std::string_view all = file.bytes_;
    if (all.starts_with(encoding::Utf16LeBom)) {
        file.encoding_ = IniEncoding::Utf16Le;
        file.bomSize_ = encoding::Utf16LeBom.size();
    } else if (all.starts_with(encoding::Utf8Bom)) {
        file.encoding_ = IniEncoding::Utf8Bom;
        file.bomSize_ = encoding::Utf8Bom.size();
    }
    const bool wide = file.encoding_ == IniEncoding::Utf16Le;
    std::size_t crlf = 0, lf = 0;
    std::vector<std::size_t> headers;
    auto emit = [&](std::size_t pos, std::size_t size, std::size_t eolSize) {
        // Headers of 8-bit and UTF-8 files are found here, while the line is at hand.
        if (!wide && startsHeader(all.substr(pos, size))) headers.push_back(file.lines_.size());
        file.lines_.push_back({pos, size, 0, static_cast<std::uint8_t>(eolSize)});
        if (eolSize == (wide ? 4u : 2u))
            ++crlf;
        else if (eolSize != 0)
            ++lf;
    };
    file.lines_.reserve(all.size() / 32 + 1);
    if (wide)
        splitLines16(all, file.bomSize_, emit);
    else
        splitLines8(all, file.bomSize_, emit);
    if (!wide) file.buildIndex(std::move(headers));
    // New lines take the ending most lines have; CRLF when there is none or a tie.
    const std::string_view newline = lf > crlf ? "\n" : "\r\n";
    file.newline_ = wide ? encoding::utf8ToUtf16Le(newline) : std::string(newline);
    return file;
}

template <typename Emit>
void IniFile::forEachRun(Emit emit) const {
    // Lines that follow each other in the same buffer make one run.
    std::uint32_t runBuffer = 0;
    std::size_t runStart = 0, runEnd = 0;
    for (const Line& line : lines_) {
        if (line.buffer != runBuffer || line.pos != runEnd) {
            if (runEnd > runStart) emit(buffer(runBuffer).substr(runStart, runEnd - runStart));
            runBuffer = line.buffer;
            runStart = line.pos;
        }
        runEnd = line.pos + line.size + line.eolSize;
    }
    if (runEnd > runStart) emit(buffer(runBuffer).substr(runStart, runEnd - runStart));
}

std::string IniFile::toBytes() const {
    std::string out;
    std::size_t total = bomSize_;
    for (const Line& line : lines_) total += line.size + line.eolSize;
    out.reserve(total);
    out.append(bytes_, 0, bomSize_);
    forEachRun([&](std::string_view run) { out.append(run); });
    return out;
}

std::pair<IniFile, Status> IniFile::load(const std::string& hostPath, encoding::CodePageRef codePage) {
    std::error_code ec;
    const auto status = std::filesystem::status(pathFromUtf8(hostPath), ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        IniFile none;
        if (codePage) none.codePage_ = std::move(codePage);
        return {std::move(none), Status::success()};
    }
    if (std::filesystem::is_directory(status))
        return {IniFile{},
                Status::failure(ReasonText(TextId::CannotReadFile, "Cannot read \"%1\": %2",
                                           {hostPath, ReasonText(TextId::ReasonFolder, "it is a folder")}))};
    LargeString bytes;
    if (Status read = readWholeFile(hostPath, bytes); !read) return {IniFile{}, read};
    // Read as 8-bit text, every other byte would be a NUL, and a save would
    // add 8-bit lines to 16-bit ones.
    if (std::string_view(bytes).starts_with("\xFE\xFF"))
        return {IniFile{},
                Status::failure(ReasonText(
                    TextId::CannotReadFile, "Cannot read \"%1\": %2",
                    {hostPath, ReasonText(TextId::ReasonUtf16BigEndian,
                                          "it is in UTF-16 big-endian, which this program does not read or "
                                          "write. Save it as UTF-16 little-endian or as 8-bit text.")}))};
    return {parse(std::move(bytes), std::move(codePage)), Status::success()};
}

Status IniFile::save(const std::string& hostPath) const {
    // Written as the runs of lines that follow each other in one buffer: a
    // changed section in a large file is a few pieces, not a copy of it all.
    std::vector<std::string_view> pieces;
    pieces.push_back(std::string_view(bytes_).substr(0, bomSize_));
    forEachRun([&](std::string_view run) { pieces.push_back(run); });
    return writeFileAtomically(hostPath, pieces);
}

bool IniFile::exists() const {
    return exists_;
}
IniEncoding IniFile::encoding() const {
    return encoding_;
}
bool IniFile::modified() const {
    return modified_;
}

// --- lines and encodings ---------------------------------------------------

std::string_view IniFile::buffer(std::uint32_t id) const {
    return id == 0 ? std::string_view(bytes_) : std::string_view(owned_[id - 1]);
}

std::string_view IniFile::bufferOf(const Line& line) const {
    return buffer(line.buffer);
}

std::string_view IniFile::raw(const Line& line) const {
    return bufferOf(line).substr(line.pos, line.size);
}

std::string_view IniFile::eol(const Line& line) const {
    return bufferOf(line).substr(line.pos + line.size, line.eolSize);
}

// The line in a form where "[", "]", "=", ";" and blanks are single ASCII
// bytes: the bytes themselves in 8-bit and UTF-8 files, UTF-8 for UTF-16.
std::string_view IniFile::structural(std::size_t line, std::string& scratch) const {
    const std::string_view bytes = raw(lines_[line]);
    if (encoding_ != IniEncoding::Utf16Le) return bytes;
    scratch = encoding::utf16LeToUtf8(bytes);
    return scratch;
}

// The code page whose characters a header's "]" must not be split from.
const encoding::CodePage* IniFile::headerCodePage() const {
    return encoding_ == IniEncoding::Ansi && codePage_->doubleByte() ? codePage_.get() : nullptr;
}

std::string IniFile::decodeName(std::string_view text) const {
    switch (encoding_) {
        case IniEncoding::Ansi:
            return isAscii(text) ? std::string(text) : codePage_->toUtf8(text);
        case IniEncoding::Utf8Bom:
            return encoding::sanitizeUtf8(text);
        case IniEncoding::Utf16Le:
            break;
    }
    return std::string(text);
}

std::string IniFile::decodeValue(std::string_view text) const {
    if (encoding_ == IniEncoding::Ansi)
        if (const auto utf8 = markedUtf8(text)) return std::string(*utf8);
    return decodeName(text);
}

Status IniFile::encodeName(std::string_view utf8, std::string_view what, std::string& out) const {
    if (encoding_ == IniEncoding::Ansi && !codePage_->fromUtf8(utf8, out))
        return Status::failure("Cannot write " + std::string(what) + " \"" + std::string(utf8) +
                               "\": the file's code page cannot hold its characters");
    if (encoding_ != IniEncoding::Ansi) out.assign(utf8);
    return Status::success();
}

// Plain 8-bit text when the code page holds the value (and the bytes would not
// read back as a marked value); otherwise the UTF-8 mark and UTF-8 bytes.
// A value a read would not give back as it stands gets one pair of quotes.
std::string IniFile::encodeValue(std::string_view utf8) const {
    std::string quoted;
    if (needsQuotes(utf8)) utf8 = quoted = "\"" + std::string(utf8) + "\"";
    std::string out;
    if (encoding_ != IniEncoding::Ansi) return std::string(utf8);
    if (codePage_->fromUtf8(utf8, out) && !markedUtf8(trimBlanks(out))) return out;
    return std::string(encoding::Utf8Bom) + std::string(utf8);
}

void IniFile::appendValue(std::string& out, std::string_view utf8) const {
    if (isAscii(utf8) && !needsQuotes(utf8))
        out += utf8;
    else
        out += encodeValue(utf8);
}

// Structural bytes (see structural) as bytes in the file's encoding.
std::string IniFile::encodedLine(std::string_view bytes) const {
    return encoding_ == IniEncoding::Utf16Le ? encoding::utf8ToUtf16Le(bytes) : std::string(bytes);
}

IniFile::Line IniFile::ownedLine(std::string bytes, std::size_t eolSize) {
    const std::size_t size = bytes.size() - eolSize;
    owned_.push_back(std::move(bytes));
    return {0, size, static_cast<std::uint32_t>(owned_.size()), static_cast<std::uint8_t>(eolSize)};
}

// Gives the last line of a file without a final line break its line break
// before anything is added after it.
void IniFile::ensureLineEnd(std::size_t line) {
    if (lines_[line].eolSize != 0) return;
    // A line ending in a CR that is text gets CRLF, so that an LF alone would
    // not turn that CR into part of its line break.
    const std::string crlf = encodedLine("\r\n");
    const std::string cr = crlf.substr(0, crlf.size() / 2);
    std::string text(raw(lines_[line]));
    // A UTF-16 file cut after half a character gets the other half, so that
    // what follows starts on a character boundary.
    if (encoding_ == IniEncoding::Utf16Le && text.size() % 2 != 0) text += '\0';
    const std::string& end = std::string_view(text).ends_with(cr) ? crlf : newline_;
    lines_[line] = ownedLine(text + end, end.size());
}

// Appends whole lines, each ending with the file's line break, kept as one buffer.
void IniFile::appendLines(std::string block) {
    if (!lines_.empty()) ensureLineEnd(lines_.size() - 1);
    owned_.push_back(std::move(block));
    const auto id = static_cast<std::uint32_t>(owned_.size());
    auto emit = [&](std::size_t pos, std::size_t size, std::size_t eolSize) {
        lines_.push_back({pos, size, id, static_cast<std::uint8_t>(eolSize)});
    };
    if (encoding_ == IniEncoding::Utf16Le)
        splitLines16(owned_.back(), 0, emit);
    else
        splitLines8(owned_.back(), 0, emit);
}

// --- lookups -----------------------------------------------------------------

// Index names are lower case; ASCII names (the usual case) need no decoding.
std::string IniFile::indexName(std::string_view text) const {
    std::string name = isAscii(text) ? std::string(text) : decodeName(text);
    lowerAsciiInPlace(name);
    return name;
}

void IniFile::buildIndex(std::vector<std::size_t> headers) const {
    // Assigned rather than emplaced: clang cannot default-construct a nested
    // struct with member initialisers through std::optional's constructor.
    index_ = Index{};
    Index& idx = *index_;
    std::string scratch;
    idx.names.reserve(headers.size());
    for (std::size_t slot = 0; slot < headers.size(); ++slot) {
        std::string_view name;
        parseHeader(structural(headers[slot], scratch), name, headerCodePage());
        idx.names.push_back(indexName(name));
        idx.first.emplace(idx.names.back(), slot);
    }
    idx.keys.resize(headers.size());
    idx.headers = std::move(headers);
}

const IniFile::Index& IniFile::index() const {
    if (index_) return *index_;
    std::vector<std::size_t> headers;
    std::string scratch;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (parseHeader(structural(i, scratch), name, headerCodePage())) headers.push_back(i);
    }
    buildIndex(std::move(headers));
    return *index_;
}

void IniFile::invalidate() {
    index_.reset();
}

// Slot (in Index::headers) of the first section of that name. The menu reader
// asks for one section many times, so the last answer is kept.
std::optional<std::size_t> IniFile::findSection(std::string_view section) const {
    index();
    Index& idx = *index_;
    section = trimBlanks(section);
    if (idx.lastValid && equalsIgnoreCase(section, idx.lastSection)) return idx.lastSlot;
    idx.scratch.assign(section);
    lowerAsciiInPlace(idx.scratch);
    const auto it = idx.first.find(idx.scratch);
    idx.lastSection = idx.scratch;
    idx.lastSlot = it == idx.first.end() ? std::nullopt : std::optional<std::size_t>(it->second);
    idx.lastValid = true;
    return idx.lastSlot;
}

// The line after the last line of the section in that slot.
std::size_t IniFile::sectionEnd(std::size_t slot) const {
    const Index& idx = index();
    return slot + 1 < idx.headers.size() ? idx.headers[slot + 1] : lines_.size();
}

// Whether the key line's name is key (UTF-8), without regard to ASCII case.
bool IniFile::keyNameIs(std::size_t line, std::string_view key) const {
    std::string scratch;
    std::string_view name, value;
    if (!parseKey(structural(line, scratch), name, value)) return false;
    return isAscii(name) ? equalsIgnoreCase(name, key) : equalsIgnoreCase(decodeName(name), key);
}

// The keys of a section: an open-addressing table of name hashes, holding
// the first line of each name. Names are checked against the lines
// themselves, so building it copies no text.
const IniFile::KeyTable& IniFile::keysOf(std::size_t slot) const {
    index();
    Index& idx = *index_;
    if (idx.keys[slot]) return *idx.keys[slot];
    KeyTable& table = idx.keys[slot].emplace();
    const std::size_t begin = idx.headers[slot] + 1, end = sectionEnd(slot);
    std::size_t capacity = 8;
    while (capacity < 2 * (end - begin)) capacity *= 2;
    table.buckets.resize(capacity);
    std::string scratch, decoded;
    for (std::size_t i = begin; i < end; ++i) {
        std::string_view name, value;
        if (!parseKey(structural(i, scratch), name, value)) continue;
        if (!isAscii(name)) name = decoded = decodeName(name);
        const std::uint32_t hash = nameHash(name);
        for (std::size_t at = hash & (capacity - 1);; at = (at + 1) & (capacity - 1)) {
            KeyTable::Slot& entry = table.buckets[at];
            if (entry.line == 0) {
                entry = {i + 1, hash};
                break;
            }
            if (entry.hash == hash && keyNameIs(entry.line - 1, name)) break;  // a later duplicate
        }
    }
    return table;
}

std::optional<std::size_t> IniFile::keyLine(std::size_t slot, std::string_view key) const {
    const KeyTable& table = keysOf(slot);
    key = trimBlanks(key);
    const std::uint32_t hash = nameHash(key);
    const std::size_t mask = table.buckets.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const KeyTable::Slot& entry = table.buckets[at];
        if (entry.line == 0) return std::nullopt;
        if (entry.hash == hash && keyNameIs(entry.line - 1, key)) return entry.line - 1;
    }
}

std::optional<std::size_t> IniFile::findKey(std::string_view section, std::string_view key) const {
    const auto slot = findSection(section);
    if (!slot) return std::nullopt;
    return keyLine(*slot, key);
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const auto line = findKey(section, key);
    if (!line) return std::nullopt;
    std::string scratch;
    std::string_view name, text;
    parseKey(structural(*line, scratch), name, text);
    // A value ends at a NUL byte, as C strings do: the rest of the line is not
    // read, so that the value can be written back.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = trimBlanks(text.substr(0, nul));
    // Plain ASCII needs no decoding in any encoding (UTF-16 is UTF-8 here already).
    if (isAscii(text)) return std::string(encoding::firstCodePoints(unquote(text), MaxIniValueLength));
    const std::string decoded = decodeValue(text);
    return std::string(encoding::firstCodePoints(unquote(decoded), MaxIniValueLength));
}

std::string IniFile::read(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const {
    if (auto found = value(section, key)) return std::move(*found);
    return std::string(encoding::firstCodePoints(trimRightBlanks(defaultValue), MaxIniValueLength));
}

bool IniFile::looksLikeSettings() const {
    if (!exists_ || lines_.empty()) return true;
    std::size_t text = 0, binary = 0;
    std::string scratch;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = structural(i, scratch);
        if (trimBlanks(line).empty()) continue;
        const bool control = std::any_of(line.begin(), line.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b < 0x20 && b != '\t' && b != '\r';
        });
        ++(control ? binary : text);
    }
    if (text + binary == 0) return true;
    // A stray NUL in a value is a settings file still; a file of them is not.
    return !index().headers.empty() && binary * 2 <= text + binary;
}

bool IniFile::hasSection(std::string_view section) const {
    return findSection(section).has_value();
}

std::size_t IniFile::sectionCount(std::string_view section) const {
    const Index& idx = index();
    const std::string name = toLowerAscii(trimBlanks(section));
    return static_cast<std::size_t>(std::count(idx.names.begin(), idx.names.end(), name));
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    const auto slot = findSection(section);
    if (!slot) return names;
    std::string scratch;
    for (std::size_t i = index().headers[*slot] + 1, end = sectionEnd(*slot); i < end; ++i) {
        std::string_view name, value;
        if (parseKey(structural(i, scratch), name, value))
            names.push_back(isAscii(name) ? std::string(name) : decodeName(name));
    }
    return names;
}

IniFile::SectionLeftovers IniFile::leftovers(std::string_view section) const {
    SectionLeftovers found;
    const auto slot = findSection(section);
    if (!slot) return found;
    std::string scratch;
    const std::size_t header = index().headers[*slot];
    const std::string_view headerText = trimBlanks(structural(header, scratch));
    const auto close = headerText.find(']');
    found.textAfterHeader = close != std::string_view::npos && close + 1 < headerText.size();
    for (std::size_t i = header + 1, end = sectionEnd(*slot); i < end; ++i) {
        std::string_view name, text;
        const std::string_view line = structural(i, scratch);
        if (!parseKey(line, name, text)) {
            if (!trimBlanks(line).empty()) ++found.otherLines;
            continue;
        }
        const std::string key = isAscii(name) ? std::string(name) : decodeName(name);
        if (text.find('\0') != std::string_view::npos) {
            found.cutAtNul.push_back(key);
        } else if (text.size() > MaxIniValueLength) {
            // Bytes never fall short of characters: only a long line is decoded.
            const std::string decoded = isAscii(text) ? std::string(text) : decodeValue(text);
            if (encoding::firstCodePoints(unquote(decoded), MaxIniValueLength).size() <
                unquote(decoded).size())
                found.tooLong.push_back(key);
        }
    }
    return found;
}

IniFile IniFile::sectionCopy(std::string_view section) const {
    LargeString bytes;
    bytes.append(bytes_.data(), bomSize_);
    if (const auto slot = findSection(section)) {
        for (std::size_t i = index().headers[*slot], end = sectionEnd(*slot); i < end; ++i)
            bytes.append(bufferOf(lines_[i]).substr(lines_[i].pos, lines_[i].size + lines_[i].eolSize));
    }
    return parse(std::move(bytes), codePage_);
}

// --- changes -------------------------------------------------------------------

Status IniFile::write(std::string_view section, std::string_view key, std::optional<std::string_view> value) {
    if (Status valid = validateIniWrite(section, key, value); !valid) return valid;
    std::string sectionBytes, keyBytes;
    if (Status s = encodeName(section, "section", sectionBytes); !s) return s;
    if (Status s = encodeName(key, "key", keyBytes); !s) return s;

    const auto slot = findSection(section);
    if (!slot) {
        if (!value) return Status::success();
        appendLines(encodedLine("[" + sectionBytes + "]") + newline_ +
                    encodedLine(keyBytes + "=" + encodeValue(*value)) + newline_);
        invalidate();
        modified_ = true;
        return Status::success();
    }

    if (const auto found = keyLine(*slot, key)) {
        const std::size_t line = *found;
        if (!value) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
            invalidate();
        } else {
            // The key keeps the spelling it has in the file, and its line end.
            std::string scratch;
            std::string_view name, old;
            parseKey(structural(line, scratch), name, old);
            std::string bytes = encodedLine(std::string(name) + "=" + encodeValue(*value));
            const std::size_t eolSize = lines_[line].eolSize;
            bytes += eol(lines_[line]);
            lines_[line] = ownedLine(std::move(bytes), eolSize);
        }
        modified_ = true;
        return Status::success();
    }
    if (!value) return Status::success();

    // A new key goes after the section's last non-blank line, so that blank
    // lines separating it from the next section stay where they are.
    const Index& idx = index();
    std::size_t last = idx.headers[*slot];
    std::string scratch;
    for (std::size_t i = last + 1, end = sectionEnd(*slot); i < end; ++i)
        if (!trimBlanks(structural(i, scratch)).empty()) last = i;
    ensureLineEnd(last);
    const Line added =
        ownedLine(encodedLine(keyBytes + "=" + encodeValue(*value)) + newline_, newline_.size());
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), added);
    invalidate();
    modified_ = true;
    return Status::success();
}

// The line end most lines of the section have (the file's when it has none,
// or as many of each). Taken from the whole file, it would change as the
// section grows or shrinks, and the same menu saved twice would differ.
std::string IniFile::sectionNewline(std::string_view section) const {
    const auto slot = findSection(section);
    if (!slot) return newline_;
    const std::size_t wideEol = encoding_ == IniEncoding::Utf16Le ? 4 : 2;
    std::size_t crlf = 0, lf = 0;
    for (std::size_t i = index().headers[*slot], end = sectionEnd(*slot); i < end; ++i) {
        if (lines_[i].eolSize == wideEol)
            ++crlf;
        else if (lines_[i].eolSize != 0)
            ++lf;
    }
    if (crlf == lf) return newline_;
    return crlf > lf ? encodedLine("\r\n") : encodedLine("\n");
}

void IniFile::deleteSection(std::string_view section) {
    const Index& idx = index();
    const std::string name = toLowerAscii(trimBlanks(section));
    // Lines outside the deleted sections move up in place.
    std::size_t kept = 0, from = 0;
    bool removed = false;
    for (std::size_t slot = 0; slot < idx.headers.size(); ++slot) {
        if (idx.names[slot] != name) continue;
        std::move(lines_.begin() + static_cast<std::ptrdiff_t>(from),
                  lines_.begin() + static_cast<std::ptrdiff_t>(idx.headers[slot]),
                  lines_.begin() + static_cast<std::ptrdiff_t>(kept));
        kept += idx.headers[slot] - from;
        from = sectionEnd(slot);
        removed = true;
    }
    if (!removed) return;
    std::move(lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.end(),
              lines_.begin() + static_cast<std::ptrdiff_t>(kept));
    lines_.resize(kept + (lines_.size() - from));
    invalidate();
    modified_ = true;
}

Status IniFile::replaceSection(std::string_view section,
                               const std::vector<std::pair<std::string, std::string>>& entries) {
    // Everything is checked first, so that a refused entry leaves the file as it was.
    std::string sectionBytes, keyBytes;
    if (Status valid = validateIniWrite(section, "key", std::nullopt); !valid) return valid;
    if (Status s = encodeName(section, "section", sectionBytes); !s) return s;
    // A key given twice is written once, where it first came, with the last
    // value, as a second write of the same key would do.
    std::vector<std::size_t> firstEntry, lastEntry;  // per line to write
    firstEntry.reserve(entries.size());
    lastEntry.reserve(entries.size());
    std::size_t capacity = 8;
    while (capacity < 2 * entries.size()) capacity *= 2;
    LargeVector<KeyTable::Slot> lineOfKey(capacity);  // name hash -> line to write + 1
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [key, value] = entries[i];
        if (Status valid = validateIniWrite(section, key, value); !valid) return valid;
        if (Status s = encodeName(key, "key", keyBytes); !s) return s;
        const std::string_view name = trimBlanks(key);
        const std::uint32_t hash = nameHash(name);
        for (std::size_t at = hash & (capacity - 1);; at = (at + 1) & (capacity - 1)) {
            KeyTable::Slot& entry = lineOfKey[at];
            if (entry.line == 0) {
                entry = {firstEntry.size() + 1, hash};
                firstEntry.push_back(i);
                lastEntry.push_back(i);
                break;
            }
            if (entry.hash == hash &&
                equalsIgnoreCase(trimBlanks(entries[firstEntry[entry.line - 1]].first), name)) {
                lastEntry[entry.line - 1] = i;
                break;
            }
        }
    }

    const std::string newline = sectionNewline(section);
    deleteSection(section);
    if (firstEntry.empty()) return Status::success();
    std::string block = encodedLine("[" + sectionBytes + "]") + newline;
    std::string line;
    for (std::size_t k = 0; k < firstEntry.size(); ++k) {
        encodeName(entries[firstEntry[k]].first, "key", keyBytes);
        // A rewritten key line loses the blanks around its name.
        line.assign(lastEntry[k] == firstEntry[k] ? std::string_view(keyBytes) : trimBlanks(keyBytes));
        line += '=';
        appendValue(line, entries[lastEntry[k]].second);
        if (encoding_ == IniEncoding::Utf16Le)
            block += encoding::utf8ToUtf16Le(line);
        else
            block += line;
        block += newline;
    }
    appendLines(std::move(block));
    invalidate();
    modified_ = true;
    return Status::success();
}

}  // namespace mv
