#include "cli/Utf8Table.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace cli {

const Utf8Table::Unit Utf8Table::kReplacement{3, {'\xEF', '\xBF', '\xBD', 0}};
const Utf8Table::Unit Utf8Table::kNone{};

namespace {

/// Converts exactly the given bytes as one character; length 0 when iconv
/// refuses them, leaves some unconverted, or makes more than one character.
struct OneCharacter {
    explicit OneCharacter(iconv_t cd) : cd_(cd) {}

    std::size_t convert(const char* in, std::size_t n, char (&out)[4]) const
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        std::size_t srcLeft = n;
        char buf[16];
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
            return 0;
        const std::size_t len = static_cast<std::size_t>(dst - buf);
        if (len == 0 || len > 4)
            return 0;
        for (std::size_t k = 0; k < len; ++k)
            out[k] = buf[k];
        return len;
    }

    iconv_t cd_;
};

} // namespace

const Utf8Table& Utf8Table::instance()
{
    static const Utf8Table table;
    return table;
}

Utf8Table::Utf8Table()
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert CP932 to UTF-8");
    const OneCharacter one(cd);
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        single_[b].length = static_cast<std::uint8_t>(one.convert(&c, 1, single_[b].bytes));
    }
    for (int b = 0; b < 256; ++b) {
        if (single_[b].length != 0)
            continue;
        auto row = std::make_unique<std::array<Unit, 256>>();
        bool any = false;
        for (int t = 0; t < 256; ++t) {
            const char pair[2] = {static_cast<char>(b), static_cast<char>(t)};
            Unit& u = (*row)[t];
            u.length = static_cast<std::uint8_t>(one.convert(pair, 2, u.bytes));
            any = any || u.length != 0;
        }
        if (any)
            pairs_[b] = std::move(row);
    }
    iconv_close(cd);
}

} // namespace cli
