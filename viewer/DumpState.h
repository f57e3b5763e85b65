#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/Display.h"
#include "viewer/Cursor.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <cstdint>
#include <string>

namespace viewer {

class AlignedView;

/// What a slot keeps besides its panel.
struct Slot {
    std::string fileName;      ///< the path as handed to the last open (native bytes)
    std::int64_t offset = 0;   ///< current offset; in comparison mode slot 0's is shared
};

/// The main window's state for the program's lifetime. Slot 0 is the upper
/// panel (file 1), slot 1 the lower one (file 2).
struct DumpState : dump::DisplayState {
    std::int32_t fileFlags = 0;        ///< bit 1: slot 0 opened once; bit 2: slot 1
    std::array<Slot, 2> slot;
    std::uint8_t dropToggle = 0;       ///< flipped by each drop; 1 sends it to slot 0
    /// Comparison mode: the lower panel shows slot 1 at slot 0's offset plus
    /// this (negative: slot 1 lags behind); 0 after every open.
    std::int64_t shift = 0;
    /// Where the selection started (the bytes first pressed, or a match
    /// found): a drag or Shift+click selects from it. Only meaningful while
    /// a panel's mark (the selection) is set.
    dump::ByteSpan anchor;
    /// The byte the values panel reads, and its panel's frame.
    Cursor cursor;
    /// The viewer's aligned comparison: while it is on, it and not the
    /// shift says which byte of one file faces a byte of the other.
    const AlignedView* alignedView = nullptr;

    bool loaded(int s) const { return (fileFlags & (1 << s)) != 0; }
    bool comparing() const { return (fileFlags & 3) == 3; }
    /// Slot 1's offset in comparison mode.
    std::int64_t lowerOffset() const { return slot[0].offset + shift; }
    /// The least shared offset: slot 1 never starts before its file.
    std::int64_t sharedFloor() const { return shift < 0 ? -shift : 0; }
};

} // namespace viewer
