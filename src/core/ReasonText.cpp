/*
 * Builds messages by picking a translated pattern, or the caller's English, and filling in its
 * numbered places. One lookup shared by the whole process, replaced through SetReasonTexts, serves
 * the ReasonText calls that follow.
 */
#include "core/ReasonText.h"

#include <vector>

namespace mv {

namespace {
ReasonTextLookup& lookup() {
    static ReasonTextLookup current;
    return current;
}
}  // namespace

void SetReasonTexts(ReasonTextLookup texts) {
    lookup() = std::move(texts);
}

std::string ReasonText(TextId id, std::string_view english, std::initializer_list<std::string_view> args) {
    // Must outlive the loop below, since pattern may be a view into it.
    std::optional<std::string> translated;
    if (lookup()) translated = lookup()(id);
    const std::string_view pattern =
        translated && !translated->empty() ? std::string_view(*translated) : english;
    const std::vector<std::string_view> values(args);
    // One pass: a value that holds "%2" stays as it is.
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // With two args, "%2" takes values[1], while "%3" fails this test and is copied as
            // written.
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace mv
