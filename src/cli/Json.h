/*
 * Turns text into a quoted JSON literal, byte by byte, for the output of the subcommands.
 */
#pragma once
#include <string>
#include <string_view>

namespace mv::cli {

// A JSON string literal for UTF-8 text.
inline std::string jsonString(std::string_view s) {
    std::string out = "\"";
    // Unsigned, because a signed char from 0x80 up would be negative and pass the control
    // character test below.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace mv::cli
