#pragma once
// Lines of a profile file read independently of the parser, so that the
// fuzz targets can check the parser's work against them.
#include <string>
#include <string_view>

namespace fuzz {

// The lines outside every section of that (lower-case) name, each with its
// line end: lines end at LF, a header is a line whose first non-blank
// character is "[", named up to "]" or the line end.
inline std::string linesOutsideSection(std::string_view bytes, std::string_view section) {
    std::string kept;
    bool inside = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        const std::string_view line = bytes.substr(start, end - start);
        std::string_view body = line;
        if (body.ends_with('\n')) body.remove_suffix(1);
        if (body.ends_with('\r') && line.ends_with('\n')) body.remove_suffix(1);
        const std::size_t first = body.find_first_not_of(' ');
        if (first != std::string_view::npos && body[first] == '[') {
            std::string_view name = body.substr(first + 1);
            name = name.substr(0, name.find(']'));
            while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
            while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
            std::string lower(name);
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            inside = lower == section;
        }
        if (!inside) kept.append(line);
        start = end;
    }
    return kept;
}

}  // namespace fuzz
