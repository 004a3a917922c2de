// The executable-icon reader: any bytes give a kind and an icon or none,
// never a read outside them; an icon it gives is a well-formed ".ico" file
// whose images lie inside it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "tc/ExeIcon.h"

namespace {
std::uint32_t get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return get16(b, at) | (get16(b, at + 2) << 16);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const mv::tc::ExecutableKind kind = mv::tc::ClassifyExecutable(bytes);
    const auto icon = mv::tc::ExtractExeIcon(bytes);
    if (!icon) return 0;
    FUZZ_CHECK(kind == mv::tc::ExecutableKind::Windows);
    const std::vector<std::uint8_t>& ico = *icon;
    FUZZ_CHECK(ico.size() >= 6 && get16(ico, 0) == 0 && get16(ico, 2) == 1);
    const std::size_t count = get16(ico, 4);
    FUZZ_CHECK(count > 0 && ico.size() >= 6 + 16 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16 * i;
        const std::uint64_t length = get32(ico, entry + 8);
        const std::uint64_t offset = get32(ico, entry + 12);
        FUZZ_CHECK(offset >= 6 + 16 * count && offset + length <= ico.size());
    }
    return 0;
}
