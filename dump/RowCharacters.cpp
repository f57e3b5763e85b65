/*
 * Pairs the codec's decoded characters, in order, with the runs of cells they read, found from the
 * row's bit masks.
 */
#include "dump/RowCharacters.h"

// --- System ----------------------------------------------------------------
#include <string_view>

namespace dump {

std::vector<RowCharacter> rowCharacters(const text::TextCodec& codec, const text::RowLayout& row)
{
    std::vector<text::TextChar> chars;
    codec.characters(std::string_view(reinterpret_cast<const char*>(row.text), static_cast<std::size_t>(row.textLength)),
                     chars);
    std::vector<RowCharacter> out;
    out.reserve(chars.size());
    std::size_t k = 0;
    for (int p = 0; p < row.cells && k < chars.size(); ++p) {
        // Cells continuing a character from the row before take no entry of chars, so k stays in
        // step.
        if ((row.follows >> p) & 1u)
            continue;
        int end = p + 1;
        while (end < row.cells && ((row.follows >> end) & 1u))
            ++end;
        // A three-byte character starting in cell 15 has one cell here and a spill of 2, giving 3.
        int bytes = end - p;
        // Only the character started in the last cells reads on into the next row.
        if (end == row.cells && ((row.starts >> p) & 1u))
            bytes += row.spill;
        out.push_back({p, bytes, chars[k++]});
    }
    return out;
}

} // namespace dump
