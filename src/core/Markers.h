#pragma once
#include <string_view>

namespace mv {

// Stands in a field for a key the menu section does not have; also the
// default the reader passes so that an absent key can be told from an empty one.
inline constexpr std::string_view AbsentMarker = "xxxx_xx_xxxx";

// Result of target resolution when nothing was found; can never be a real path.
inline constexpr std::string_view NotFoundMarker = "//:::\\\\";

}  // namespace mv
