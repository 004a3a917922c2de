// Language files: every text number the program asks for, from any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/IniFile.h"
#include "settings/Language.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto texts = mv::settings::LanguageTexts::fromIni(mv::IniFile::fromBytes(bytes));
    // Asks for 0 to 100 one by one, then for every seventh number: 107, 114 and so on below 4000.
    for (int number = 0; number < 4000; number += (number < 100 ? 1 : 7))
        (void)texts.GetLanguageText(std::to_string(number), number);
    // The steps of seven leave gaps here, so 3000 to 3199 are asked for one by one.
    for (int number = 3000; number < 3200; ++number)
        (void)texts.GetLanguageText(std::to_string(number), number);
    return 0;
}
