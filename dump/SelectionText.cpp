#include "dump/SelectionText.h"

// --- Project ---------------------------------------------------------------
#include "dump/HexCells.h"
#include "text/RowLayout.h"

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace dump {

namespace {

std::string joined(std::string_view bytes, std::string_view before, std::string_view between)
{
    std::string out;
    out.reserve(bytes.size() * (before.size() + 2 + between.size()));
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (k > 0)
            out += between;
        out += before;
        out.append(hex::digitPair(static_cast<std::uint8_t>(bytes[k])), 2);
    }
    return out;
}

std::string decoded(std::string_view bytes, const text::TextCodec& codec)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto count = static_cast<std::int64_t>(bytes.size());
    std::string out;
    char utf8[text::TextCodec::kMaxRowUtf8 + text::TextCodec::kUtf8Slack];
    text::RowLayout row;
    // A row at a time. A character the row's last cells start is read
    // whole and the next row starts after it, so none is cut at a row's
    // edge or read twice; bytes that run over without making a character
    // (half a UTF-16 unit) are handed on as the carry, each a ".".
    int carry = 0;
    auto put = [&out](const char* from, const char* to) { out.append(from, static_cast<std::size_t>(to - from)); };
    for (std::int64_t i = 0; i < count;) {
        codec.layoutRow(data, i, count, carry, row);
        const char* end = codec.rowUtf8(row, utf8);
        if (carry == 0 && row.text[0] == '.' && data[i] != '.' && (row.starts & 1u) == 0) {
            // A row's first byte may show as "." as the possible end of a
            // character begun before the row (Shift_JIS); here a character
            // begins there, so the byte is read as it would be on its own.
            text::RowLayout alone;
            codec.layoutRow(data, i, i + 1, 0, alone);
            char first[sizeof utf8];
            put(first, codec.rowUtf8(alone, first));
            put(utf8 + 1, end);
        } else {
            put(utf8, end);
        }
        int last = row.cells - 1;
        while (last > 0 && ((row.follows >> last) & 1u))
            --last;
        const bool whole = ((row.starts >> last) & 1u) != 0;
        i += row.cells + (whole ? row.spill : 0);
        carry = whole ? 0 : row.spill;
    }
    return out;
}

} // namespace

std::string selectionText(CopyFormat format, std::string_view bytes, const text::TextCodec& codec)
{
    switch (format) {
    case CopyFormat::Hex:
        return joined(bytes, "", " ");
    case CopyFormat::CArray:
        return joined(bytes, "0x", ", ");
    case CopyFormat::Text:
        return decoded(bytes, codec);
    }
    return {};
}

} // namespace dump
