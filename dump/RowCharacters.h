#pragma once

// --- Project ---------------------------------------------------------------
#include "text/RowLayout.h"
#include "text/TextCodec.h"

// --- System ----------------------------------------------------------------
#include <vector>

namespace dump {

/// One character of a row's text column, tied to the bytes it reads.
struct RowCharacter {
    int cell = 0;   ///< its first byte: a cell of the row, 0-15
    int bytes = 1;  ///< the bytes it reads, those it takes from the next row included
    text::TextChar text;  ///< where it stands in the row's text and on the text grid
};

/// The characters of a laid-out row's text column in order, each with the
/// cells it reads: one for every cell that does not continue a character.
/// This is what ties the text grid (where a character stands, which need
/// not be its cell: UTF-8 and UTF-16 take more bytes than cells) to the
/// file's bytes, for highlighting and for hit-testing alike.
std::vector<RowCharacter> rowCharacters(const text::TextCodec& codec, const text::RowLayout& row);

} // namespace dump
