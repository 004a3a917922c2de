#pragma once
// Small executables made byte by byte for the tests of the icon reader: an
// MS-DOS program, and Windows (PE) programs whose resources hold one icon
// group with the given images. Standard library only.
#include <cstdint>
#include <string>
#include <vector>

namespace mv::test {

using ByteVector = std::vector<std::uint8_t>;

inline void put16(ByteVector& b, std::size_t at, std::uint32_t v) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
inline void put32(ByteVector& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// An icon image as an executable stores it: a bitmap header (height doubled
// for the mask), 32-bit pixels of one colour (blue, green, red, alpha), then
// the AND mask.
inline ByteVector dibIconImage(int size, std::uint32_t bgra) {
    ByteVector b;
    put32(b, 0, 40);
    put32(b, 4, static_cast<std::uint32_t>(size));
    put32(b, 8, static_cast<std::uint32_t>(size * 2));
    put16(b, 12, 1);
    put16(b, 14, 32);
    put32(b, 20, static_cast<std::uint32_t>(size * size * 4));
    b.resize(40);
    for (int i = 0; i < size * size; ++i)
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>((bgra >> (8 * k)) & 0xFF));
    const int maskRow = ((size + 31) / 32) * 4;
    b.resize(b.size() + static_cast<std::size_t>(maskRow * size), 0);
    return b;
}

struct PeIcon {
    int size = 16;
    ByteVector image;  // the RT_ICON data
};

// A PE program (32-bit, or 64-bit with pe32plus) with one ".rsrc" section
// holding RT_ICON entries 1..n and one RT_GROUP_ICON naming them all.
// Without icons the program has an empty resource directory.
inline ByteVector buildPe(const std::vector<PeIcon>& icons, bool pe32plus = false, bool gui = true) {
    ByteVector b(0x200, 0);
    b[0] = 'M';
    b[1] = 'Z';
    put32(b, 0x3C, 0x80);
    b[0x80] = 'P';
    b[0x81] = 'E';
    const std::size_t coff = 0x84;
    put16(b, coff, pe32plus ? 0x8664 : 0x14C);
    put16(b, coff + 2, 1);  // one section
    const std::uint32_t optionalSize = pe32plus ? 240 : 224;
    put16(b, coff + 16, optionalSize);
    put16(b, coff + 18, 0x0102);
    const std::size_t opt = coff + 20;
    put16(b, opt, pe32plus ? 0x20B : 0x10B);
    const std::size_t dirs = opt + (pe32plus ? 112 : 96);
    put16(b, opt + (pe32plus ? 68 : 68), gui ? 2 : 3);  // subsystem
    put32(b, dirs - 4, 16);                             // number of data directories

    // The resource section, offsets relative to its start.
    const std::uint32_t rva = 0x1000;
    const std::size_t n = icons.size();
    ByteVector r;
    auto dir = [&r](std::size_t at, std::uint16_t ids) {
        put16(r, at + 14, ids);
        if (r.size() < at + 16) r.resize(at + 16);
    };
    const std::size_t root = 0;
    const std::size_t iconType = 16 + 2 * 8;
    const std::size_t groupType = iconType + 16 + n * 8;
    const std::size_t iconLangs = groupType + 16 + 8;
    const std::size_t groupLang = iconLangs + n * 24;
    const std::size_t dataEntries = groupLang + 24;
    std::size_t data = dataEntries + (n + 1) * 16;
    const std::uint32_t sub = 0x80000000u;
    if (n == 0) {
        dir(root, 0);
    } else {
        dir(root, 2);
        put32(r, root + 16, 3);
        put32(r, root + 20, sub | static_cast<std::uint32_t>(iconType));
        put32(r, root + 24, 14);
        put32(r, root + 28, sub | static_cast<std::uint32_t>(groupType));
        dir(iconType, static_cast<std::uint16_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            put32(r, iconType + 16 + i * 8, static_cast<std::uint32_t>(i + 1));
            put32(r, iconType + 20 + i * 8, sub | static_cast<std::uint32_t>(iconLangs + i * 24));
            dir(iconLangs + i * 24, 1);
            put32(r, iconLangs + i * 24 + 16, 1033);
            put32(r, iconLangs + i * 24 + 20, static_cast<std::uint32_t>(dataEntries + (i + 1) * 16));
        }
        dir(groupType, 1);
        put32(r, groupType + 16, 1);
        put32(r, groupType + 20, sub | static_cast<std::uint32_t>(groupLang));
        dir(groupLang, 1);
        put32(r, groupLang + 16, 1033);
        put32(r, groupLang + 20, static_cast<std::uint32_t>(dataEntries));
        // The group: header and one 14-byte entry per image.
        ByteVector group;
        put16(group, 0, 0);
        put16(group, 2, 1);
        put16(group, 4, static_cast<std::uint32_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = 6 + i * 14;
            group.resize(at + 14, 0);
            group[at] = static_cast<std::uint8_t>(icons[i].size >= 256 ? 0 : icons[i].size);
            group[at + 1] = group[at];
            put16(group, at + 4, 1);
            put16(group, at + 6, 32);
            put32(group, at + 8, static_cast<std::uint32_t>(icons[i].image.size()));
            put16(group, at + 12, static_cast<std::uint32_t>(i + 1));
        }
        auto placeData = [&](std::size_t entry, const ByteVector& bytes) {
            put32(r, entry, rva + static_cast<std::uint32_t>(data));
            put32(r, entry + 4, static_cast<std::uint32_t>(bytes.size()));
            if (r.size() < data) r.resize(data);
            r.insert(r.begin() + static_cast<std::ptrdiff_t>(data), bytes.begin(), bytes.end());
            r.resize(data + bytes.size());
            data += bytes.size();
        };
        placeData(dataEntries, group);
        for (std::size_t i = 0; i < n; ++i) placeData(dataEntries + (i + 1) * 16, icons[i].image);
    }
    r.resize((r.size() + 0x1FF) & ~std::size_t(0x1FF));
    put32(b, dirs + 2 * 8, rva);
    put32(b, dirs + 2 * 8 + 4, static_cast<std::uint32_t>(r.size()));
    const std::size_t section = opt + optionalSize;
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    for (int i = 0; i < 8; ++i) b[section + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(name[i]);
    put32(b, section + 8, static_cast<std::uint32_t>(r.size()));
    put32(b, section + 12, rva);
    put32(b, section + 16, static_cast<std::uint32_t>(r.size()));
    put32(b, section + 20, 0x200);
    b.resize(0x200);
    b.insert(b.end(), r.begin(), r.end());
    return b;
}

// An MS-DOS program: an "MZ" header with no Windows header after it.
inline ByteVector buildDosProgram() {
    ByteVector b(0x80, 0);
    b[0] = 'M';
    b[1] = 'Z';
    put16(b, 0x18, 0x40);  // relocation table where DOS programs keep it
    b[0x40] = 0xB4;        // mov ah, 4Ch ; int 21h
    b[0x41] = 0x4C;
    b[0x42] = 0xCD;
    b[0x43] = 0x21;
    return b;
}

}  // namespace mv::test
