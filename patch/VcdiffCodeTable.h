#pragma once

// --- System ----------------------------------------------------------------
#include <array>
#include <cstdint>

namespace patch {

/// VCDIFF's default code table (RFC 3284 section 5.6): what each of the 256
/// instruction numbers stands for, one or two instructions with their size
/// (0: the size follows in the instructions section) and copy mode.
class VcdiffCodeTable {
public:
    enum Type : std::uint8_t { Noop = 0, Add = 1, Run = 2, Copy = 3 };
    struct Half {
        Type type = Noop;
        std::uint8_t size = 0;
        std::uint8_t mode = 0;
    };
    struct Entry {
        Half first;
        Half second;
    };

    /// The default table, built once.
    static const VcdiffCodeTable& standard();

    const Entry& operator[](std::uint8_t index) const { return entries_[index]; }

private:
    VcdiffCodeTable();
    std::array<Entry, 256> entries_{};
};

} // namespace patch
