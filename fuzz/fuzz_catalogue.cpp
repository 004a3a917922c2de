// The command catalogue (Totalcmd.inc): any bytes give a catalogue or a
// reported stop, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tc/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)mv::tc::DecodeIncBytes(bytes);
    (void)mv::tc::ParseTCinternalCommands(bytes);
    return 0;
}
