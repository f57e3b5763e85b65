#pragma once

// --- Project ---------------------------------------------------------------
#include "text/UnicodeColumnCodec.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace text {

/// A codec whose characters are at most three bytes long (EUC-JP,
/// Windows-1252, ASCII), decoded through a table that iconv fills the
/// first time the codec decodes: each byte alone, then the pairs that
/// begin with a byte iconv calls the start of a character, then the
/// triples that begin with such a pair. So a character is the shortest run
/// of bytes that iconv converts to exactly one code point.
class IconvTableCodec final : public UnicodeColumnCodec {
public:
    /// encoding is iconv's name for it.
    explicit IconvTableCodec(const char* encoding) : encoding_(encoding) {}

    Decoded decode(const std::uint8_t* p, std::int64_t avail) const override;

private:
    /// A table entry is a code point, or one of these.
    static constexpr char32_t kInvalid = 0xFFFFFFFF;
    static constexpr char32_t kIncomplete = 0xFFFFFFFE;
    using Row = std::array<char32_t, 256>;

    struct Table {
        Row single{};
        /// Index into rows of the pairs that begin with a byte, -1 for none.
        std::array<std::int16_t, 256> pairRow{};
        /// Index into rows of the triples that begin with a pair (first << 8
        /// | second), -1 for none.
        std::vector<std::int16_t> tripleRow;
        std::vector<Row> rows;
    };

    const Table& table() const;
    static Table build(const char* encoding);

    const char* encoding_;
    mutable std::once_flag built_;
    mutable std::unique_ptr<Table> table_;
    /// table_ once built, so a decode costs one load, not a call.
    mutable std::atomic<const Table*> ready_{nullptr};
};

} // namespace text
