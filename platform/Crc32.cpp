/*
 * Folds bytes into a running CRC-32 whose register stays uninverted between calls, so a buffer may
 * be split over several add calls at any point with the same result. The lookup tables are built
 * on first use and shared by later calls.
 */
#include "platform/Crc32.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <bit>
#include <cstring>

namespace platform {

namespace {

/// Eight tables, so eight bytes are folded in per step instead of one
/// (checksums run over whole files beside a scan that reads at memory speed).
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

Tables makeTables()
{
    Tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    // Row k holds the effect of a byte followed by k zero bytes: row k - 1 pushed through one more
    // step, so t[0] must be complete first.
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t k = 1; k < 8; ++k)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

const Tables& tables()
{
    static const Tables t = makeTables();
    return t;
}

} // namespace

void Crc32::add(const void* data, std::size_t n)
{
    const Tables& t = tables();
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint32_t c = state_;
    for (; n >= 8; n -= 8, p += 8) {
        std::uint32_t lo = 0, hi = 0;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        if constexpr (std::endian::native == std::endian::big) {
            lo = __builtin_bswap32(lo);
            hi = __builtin_bswap32(hi);
        }
        // The old state overlaps only the first four bytes. The first byte has seven behind it and
        // takes t[7]; the eighth takes t[0].
        lo ^= c;
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    for (; n > 0; --n, ++p)
        c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    state_ = c;
}

std::uint32_t Crc32::of(const void* data, std::size_t n)
{
    Crc32 crc;
    crc.add(data, n);
    return crc.value();
}

} // namespace platform
