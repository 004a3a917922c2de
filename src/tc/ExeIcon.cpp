/*
 * Tells the kind of an executable from its headers and rebuilds the icon of a PE image as the
 * bytes of an .ico file. readFile loads a limited part of the file; the rest works in memory
 * through Bytes, whose number reads give nullopt past the end. For an icon, parsePe locates the
 * sections and the resource directory, entriesAt lists one directory, and dataOf follows an entry
 * to its bytes. ExtractExeIcon matches the group's images to icon resources by id and writes them
 * out. Spans passed along the way point into the caller's bytes, which must stay alive until the
 * icon is built.
 */
#include "tc/ExeIcon.h"

#include <fstream>

namespace mv::tc {

namespace {

// Bounds-checked little-endian reads; a read outside the bytes fails.
class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
    std::size_t size() const { return data_.size(); }
    bool has(std::size_t offset, std::size_t count) const {
        // Written as a subtraction because offset + count could wrap around. An offset equal to
        // the size passes with a count of 0.
        return offset <= data_.size() && count <= data_.size() - offset;
    }
    std::optional<std::uint16_t> u16(std::size_t offset) const {
        if (!has(offset, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
    }
    std::optional<std::uint32_t> u32(std::size_t offset) const {
        if (!has(offset, 4)) return std::nullopt;
        return static_cast<std::uint32_t>(data_[offset]) |
               (static_cast<std::uint32_t>(data_[offset + 1]) << 8) |
               (static_cast<std::uint32_t>(data_[offset + 2]) << 16) |
               (static_cast<std::uint32_t>(data_[offset + 3]) << 24);
    }
    // Does not check its range: callers must have asked has() first.
    std::span<const std::uint8_t> slice(std::size_t offset, std::size_t count) const {
        return data_.subspan(offset, count);
    }

private:
    std::span<const std::uint8_t> data_;
};

constexpr std::uint32_t RtIcon = 3;
constexpr std::uint32_t RtGroupIcon = 14;
// In an entry's target this bit means that another directory follows, and the remaining bits are
// its offset from the start of the resources.
constexpr std::uint32_t SubdirectoryBit = 0x80000000u;

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

// The parts of a PE image the resource walk needs.
struct PeImage {
    std::vector<Section> sections;
    std::size_t resourceOffset = 0;  // file offset of the resource directory
    std::uint32_t resourceRva = 0;
    std::uint32_t resourceSize = 0;
};

std::optional<std::size_t> windowsHeaderOffset(const Bytes& b) {
    if (!b.has(0, 0x40) || b.u16(0) != 0x5A4D) return std::nullopt;  // "MZ"
    const auto lfanew = b.u32(0x3C);
    // The field at 0x3C points to the newer header. A value below 0x40 would place it inside the
    // DOS header itself.
    if (!lfanew || *lfanew < 0x40 || !b.has(*lfanew, 4)) return std::nullopt;
    return *lfanew;
}

std::optional<std::size_t> fileOffsetOf(const PeImage& pe, std::uint32_t rva, std::uint32_t size) {
    for (const Section& s : pe.sections) {
        // A section's size in memory and in the file may differ, so the larger one decides whether
        // the address belongs to it.
        const std::uint64_t span = std::max(s.virtualSize, s.rawSize);
        if (rva < s.virtualAddress || rva - static_cast<std::uint64_t>(s.virtualAddress) >= span) continue;
        const std::uint64_t within = rva - s.virtualAddress;
        // With a section at 0x1000, raw size 0x200 and raw offset 0x400, address 0x1010 gives file
        // offset 0x410. Address 0x11F0 with size 0x20 ends at 0x210 and is refused. The 64-bit sum
        // cannot wrap.
        if (within + size > s.rawSize) return std::nullopt;  // not all of it is in the file
        return static_cast<std::size_t>(s.rawOffset + within);
    }
    return std::nullopt;
}

std::optional<PeImage> parsePe(const Bytes& b) {
    const auto header = windowsHeaderOffset(b);
    if (!header || b.u32(*header) != 0x00004550u) return std::nullopt;  // "PE\0\0"
    // The 4-byte signature is followed by the 20-byte COFF header, then by the optional header,
    // whose size the COFF header states.
    const std::size_t coff = *header + 4;
    const auto sectionCount = b.u16(coff + 2);
    const auto optionalSize = b.u16(coff + 16);
    if (!sectionCount || !optionalSize) return std::nullopt;
    const std::size_t optional = coff + 20;
    const auto magic = b.u16(optional);
    if (!magic) return std::nullopt;
    std::size_t directoryCountAt = 0;
    // 0x10B marks a 32-bit image and 0x20B a 64-bit one, whose wider fields push the directory
    // count 16 bytes further on.
    if (*magic == 0x10B)
        directoryCountAt = optional + 92;
    else if (*magic == 0x20B)
        directoryCountAt = optional + 108;
    else
        return std::nullopt;
    const auto directoryCount = b.u32(directoryCountAt);
    if (!directoryCount || *directoryCount < 3) return std::nullopt;
    // Resources are the third data directory: past the 4-byte count come two entries of 8 bytes,
    // hence also the minimum count of 3.
    const std::size_t resourceEntry = directoryCountAt + 4 + 2 * 8;
    if (resourceEntry + 8 > optional + *optionalSize) return std::nullopt;
    PeImage pe;
    // A failed read becomes 0 and is turned away by the test below.
    pe.resourceRva = b.u32(resourceEntry).value_or(0);
    pe.resourceSize = b.u32(resourceEntry + 4).value_or(0);
    if (pe.resourceRva == 0 || pe.resourceSize < 16) return std::nullopt;
    const std::size_t table = optional + *optionalSize;
    for (std::size_t i = 0; i < *sectionCount; ++i) {
        const std::size_t at = table + i * 40;
        // A section table cut short rejects the whole image, whereas a section whose data starts
        // past the end is merely left out below.
        if (!b.has(at, 40)) return std::nullopt;
        // The file stores the virtual size before the virtual address, the reverse of the struct's
        // order.
        Section s{*b.u32(at + 12), *b.u32(at + 8), *b.u32(at + 16), *b.u32(at + 20)};
        if (!b.has(s.rawOffset, 0)) continue;
        // Cut to what the bytes really hold, so that offsets from fileOffsetOf stay inside them.
        // The has() test above keeps the subtraction from going negative.
        s.rawSize = static_cast<std::uint32_t>(std::min<std::size_t>(s.rawSize, b.size() - s.rawOffset));
        pe.sections.push_back(s);
    }
    const auto offset = fileOffsetOf(pe, pe.resourceRva, 16);
    if (!offset) return std::nullopt;
    pe.resourceOffset = *offset;
    return pe;
}

struct Entry {
    std::uint32_t name;  // an id, or a name offset with the top bit set
    std::uint32_t target;
};

// The entries of the resource directory at `dirOffset` (relative to the start
// of the resources); entries pointing outside the resources are dropped.
std::vector<Entry> entriesAt(const Bytes& b, const PeImage& pe, std::uint32_t dirOffset) {
    std::vector<Entry> entries;
    const std::size_t at = pe.resourceOffset + dirOffset;
    const auto named = b.u16(at + 12);
    const auto ids = b.u16(at + 14);
    if (!named || !ids) return entries;
    // Named entries and id entries lie in one run after the 16-byte header, 8 bytes each, so the
    // two counts are added.
    const std::size_t count = static_cast<std::size_t>(*named) + *ids;
    for (std::size_t i = 0; i < count; ++i) {
        const auto name = b.u32(at + 16 + i * 8);
        const auto target = b.u32(at + 16 + i * 8 + 4);
        if (!name || !target) break;  // the directory runs off the end of the file
        entries.push_back({*name, *target});
    }
    return entries;
}

// Named entries are passed over, since their name field is an offset and not an id.
std::optional<Entry> findId(const std::vector<Entry>& entries, std::uint32_t id) {
    for (const Entry& e : entries)
        if ((e.name & SubdirectoryBit) == 0 && e.name == id) return e;
    return std::nullopt;
}

// Follows an entry down to the data of its first language: the bytes of the resource.
std::optional<std::span<const std::uint8_t>> dataOf(const Bytes& b, const PeImage& pe, Entry e,
                                                    int levelsLeft) {
    while (e.target & SubdirectoryBit) {
        // Bounds the walk even if directories point back at each other. With levelsLeft at 1, one
        // directory is opened and a second one gives nullopt.
        if (levelsLeft-- <= 0) return std::nullopt;
        const auto inner = entriesAt(b, pe, e.target & ~SubdirectoryBit);
        if (inner.empty()) return std::nullopt;
        e = inner.front();
    }
    // The data entry's own position counts from the start of the resources, but the address stored
    // in it is relative to the image and has to go through fileOffsetOf.
    const std::size_t dataEntry = pe.resourceOffset + e.target;
    const auto rva = b.u32(dataEntry);
    const auto size = b.u32(dataEntry + 4);
    if (!rva || !size || *size == 0) return std::nullopt;
    const auto offset = fileOffsetOf(pe, *rva, *size);
    if (!offset || !b.has(*offset, *size)) return std::nullopt;
    return b.slice(*offset, *size);
}

// Writes the low byte first by shifting, so the result does not depend on the host's byte order.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& hostPath, std::size_t maxBytes) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::vector<char> chunk(64 * 1024);
    while (in && bytes.size() < maxBytes) {
        // The last read is shortened to the room left, so a longer file is cut at maxBytes and not
        // refused. A short read at the end still delivers its bytes through gcount.
        in.read(chunk.data(), static_cast<std::streamsize>(std::min(chunk.size(), maxBytes - bytes.size())));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return bytes;
}

}  // namespace

ExecutableKind ClassifyExecutable(std::span<const std::uint8_t> bytes) {
    const Bytes b(bytes);
    // Fewer than two bytes give nullopt, which also differs from the signature.
    if (b.u16(0) != 0x5A4D) return ExecutableKind::NotExecutable;
    const auto header = windowsHeaderOffset(b);
    if (!header) return ExecutableKind::Dos;
    const auto sig = b.u16(*header);
    // "PE" needs two zero bytes after it; the older signatures are told by their two letters
    // alone.
    if (sig == 0x4550 && b.u16(*header + 2) == 0) return ExecutableKind::Windows;         // "PE\0\0"
    if (sig == 0x454E || sig == 0x454C || sig == 0x584C) return ExecutableKind::Windows;  // "NE", "LE", "LX"
    return ExecutableKind::Dos;
}

std::optional<std::vector<std::uint8_t>> ExtractExeIcon(std::span<const std::uint8_t> image) {
    const Bytes b(image);
    const auto pe = parsePe(b);
    if (!pe) return std::nullopt;
    // The root directory lists the resource types. Groups and images are separate types, and both
    // must lead to a directory of their own.
    const auto types = entriesAt(b, *pe, 0);
    const auto groupType = findId(types, RtGroupIcon);
    const auto iconType = findId(types, RtIcon);
    if (!groupType || !iconType || !(groupType->target & SubdirectoryBit) ||
        !(iconType->target & SubdirectoryBit))
        return std::nullopt;
    const auto groups = entriesAt(b, *pe, groupType->target & ~SubdirectoryBit);
    if (groups.empty()) return std::nullopt;
    // The group entry usually leads to a directory of languages, which uses up the one level
    // allowed.
    const auto group = dataOf(b, *pe, groups.front(), 1);
    if (!group) return std::nullopt;
    const Bytes g(*group);
    // An icon group starts with a zero word and type 1.
    if (g.u16(0) != 0 || g.u16(2) != 1) return std::nullopt;
    const std::size_t count = g.u16(4).value_or(0);
    const auto icons = entriesAt(b, *pe, iconType->target & ~SubdirectoryBit);

    struct Picked {
        std::span<const std::uint8_t> header;  // the first 12 bytes of the group entry
        std::span<const std::uint8_t> data;
    };
    std::vector<Picked> picked;
    for (std::size_t i = 0; i < count; ++i) {
        // Group entries take 14 bytes and end in a 2-byte resource id, where an .ico entry takes
        // 16 and ends in a 4-byte file offset.
        const std::size_t at = 6 + i * 14;
        if (!g.has(at, 14)) break;
        const auto id = g.u16(at + 12);
        const auto icon = findId(icons, *id);
        // An image that is missing or too short drops only its own entry; the others still make an
        // icon.
        if (!icon) continue;
        const auto data = dataOf(b, *pe, *icon, 1);
        if (!data || data->size() < 40) continue;
        picked.push_back({g.slice(at, 12), *data});
    }
    if (picked.empty()) return std::nullopt;

    std::vector<std::uint8_t> ico;
    put16(ico, 0);
    put16(ico, 1);
    // Counts the images found, not the number the group claims, so the directory matches what
    // follows.
    put16(ico, static_cast<std::uint16_t>(picked.size()));
    // Image data starts after the 6-byte header and 16 bytes per entry. For two images the first
    // lies at 38, and if it has 1000 bytes the second lies at 1038.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * picked.size());
    for (const Picked& p : picked) {
        ico.insert(ico.end(), p.header.begin(), p.header.begin() + 8);  // size, colours, planes, bits
        put32(ico, static_cast<std::uint32_t>(p.data.size()));          // the real size, not the claimed one
        put32(ico, offset);
        offset += static_cast<std::uint32_t>(p.data.size());
    }
    // Must follow the order of the directory loop, because the offsets written there were added up
    // in that order.
    for (const Picked& p : picked) ico.insert(ico.end(), p.data.begin(), p.data.end());
    return ico;
}

ExecutableKind ClassifyExecutableFile(const std::string& hostPath) {
    // A Windows header beyond the first 4096 bytes is not seen, and the file then counts as Dos.
    const auto bytes = readFile(hostPath, 4096);
    return bytes ? ClassifyExecutable(*bytes) : ExecutableKind::NotExecutable;
}

std::optional<std::vector<std::uint8_t>> ReadExeIcon(const std::string& hostPath, std::size_t maxBytes) {
    const auto bytes = readFile(hostPath, maxBytes);
    if (!bytes) return std::nullopt;
    // When the file was cut at maxBytes, resources past the cut are out of reach and may leave it
    // without an icon.
    return ExtractExeIcon(*bytes);
}

}  // namespace mv::tc
