#pragma once
// The words of the reasons the file layers give when a file cannot be read or
// written. The editor puts in the texts of its language; without them (the
// command-line tool, tests of these layers) each call's English is used.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/TextId.h"

namespace mv {

// nullopt or an empty text: the call's English.
using ReasonTextLookup = std::function<std::optional<std::string>(TextId)>;

// An empty lookup goes back to English.
void SetReasonTexts(ReasonTextLookup lookup);

// The text of `id` with %1, %2, ... replaced by `args` in order.
std::string ReasonText(TextId id, std::string_view english,
                       std::initializer_list<std::string_view> args = {});

}  // namespace mv
