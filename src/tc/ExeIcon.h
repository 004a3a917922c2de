#pragma once
// A program's own icon, read from the resources of a Windows executable
// (the Portable Executable format), and the kind of an executable file.
//
// The reader touches nothing outside the bytes it is given: every offset,
// count and size in the file is checked before use, the resource tree is
// walked to a fixed depth, and the assembled icon is never larger than the
// images it copies. Anything it does not understand gives "no icon".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mv::tc {

enum class ExecutableKind {
    NotExecutable,  // no "MZ" header
    Dos,            // "MZ" header without a Windows header after it
    Windows,        // "MZ" header leading to a "PE", "NE", "LE" or "LX" header
};

// The kind of an executable image, from its first bytes (a few hundred suffice).
ExecutableKind ClassifyExecutable(std::span<const std::uint8_t> bytes);

// The first icon group of a PE image (32- or 64-bit), assembled into the
// bytes of an ".ico" file: header, one directory entry per image of the
// group, then the images. nullopt when the image is not a PE file, has no
// icon group, or any part of the way there lies outside the bytes.
std::optional<std::vector<std::uint8_t>> ExtractExeIcon(std::span<const std::uint8_t> image);

// Files: at most maxBytes are read; a file that cannot be read is
// NotExecutable / has no icon.
inline constexpr std::size_t MaxExeBytes = 64u * 1024u * 1024u;
ExecutableKind ClassifyExecutableFile(const std::string& hostPath);
std::optional<std::vector<std::uint8_t>> ReadExeIcon(const std::string& hostPath,
                                                     std::size_t maxBytes = MaxExeBytes);

}  // namespace mv::tc
