#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/ByteClass.h"
#include "dump/CellMatch.h"
#include "dump/CursorFrame.h"
#include "dump/Panel.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace dump {

/// How one hex cell is drawn: the colour of its digits, and whether it lies
/// in the selection (drawn on the Found ground).
struct CellStyle {
    Colour font = Colour::Black;
    bool selected = false;
    Colour ground = Colour::White; ///< in the aligned comparison: a byte only this file holds, or not yet aligned
    int frame = 0; ///< pixels of the cursor's frame around it: none, or the cursor's or its counterpart's
    bool differs = false; ///< the comparison found it differing (red as a difference, not by its class)
};

/// The style of every hex cell of a page, decided before the page is drawn,
/// so each cell is drawn once: alone, in its byte's class colour; compared
/// with the other panel's page, black where the bytes are equal and red where
/// they differ; in the aligned comparison, as its table judges them.
class PageStyles {
public:
    /// The count bytes of a page read at offset, drawn alone: each in its
    /// byte class's colour, those of mark selected. A page holds at most
    /// kMaxPageSize bytes.
    PageStyles(const std::uint8_t* bytes, std::int64_t count, std::int64_t offset, ByteSpan mark)
        : cells_(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, kMaxPageSize)))
    {
        for (std::size_t k = 0; k < cells_.size(); ++k)
            cells_[k] = {CellColour(bytes[k]), mark.holds(offset + static_cast<std::int64_t>(k))};
    }

    /// Cell k of this page against byte k of the other page, over the first
    /// count bytes (those both pages hold): black where equal, red where not.
    void compareWith(const std::uint8_t* mine, const std::uint8_t* other, std::int64_t count)
    {
        const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(cells_.size())));
        for (std::size_t k = 0; k < n; ++k) {
            cells_[k].differs = mine[k] != other[k];
            cells_[k].font = cells_[k].differs ? Colour::Red : Colour::Black;
        }
    }

    /// The aligned comparison's verdict on each of the page's cells: red in
    /// a change, black where the byte facing it is the same, its byte
    /// class's colour where nothing faces it, black on the NotAligned ground
    /// where the job has not come yet, and onlyHere's ground for a byte only
    /// this file holds.
    void judge(std::span<const std::uint8_t> bytes, std::span<const CellMatch> verdicts, Colour onlyHere = Colour::OnlyHere)
    {
        const std::size_t n = std::min({bytes.size(), verdicts.size(), cells_.size()});
        for (std::size_t k = 0; k < n; ++k) {
            CellStyle& c = cells_[k];
            const CellMatch m = verdicts[k];
            c.differs = m == CellMatch::Changed;
            // Not yet aligned: black on its ground, for a class's red would read as a difference.
            c.font = c.differs ? Colour::Red : m == CellMatch::Unmatched ? CellColour(bytes[k]) : Colour::Black;
            c.ground = m == CellMatch::OnlyHere ? onlyHere : m == CellMatch::NotYetAligned ? Colour::NotAligned : Colour::White;
        }
    }

    /// Frames the cell of the cursor (or its counterpart) when the count
    /// bytes of the page read at offset hold it.
    void frameCursor(std::int64_t offset, std::int64_t count, CursorMark cursor)
    {
        const std::int64_t k = cursor.at - offset;
        if (cursor.at >= 0 && k >= 0 && k < count && k < static_cast<std::int64_t>(cells_.size()))
            cells_[static_cast<std::size_t>(k)].frame = cursor.counterpart ? kCounterpartLine : kCursorLine;
    }

    /// The characters of differing bytes are drawn in the differs colour in
    /// the text column too (off: the text column stays black, as classic).
    void markDifferingText(bool on) { markText_ = on; }
    bool marksDifferingText() const { return markText_; }
    /// Whether the text column draws page byte k as differing: marked, and
    /// a byte the comparison found differing; false past the page's cells.
    bool textDiffers(std::int64_t k) const
    {
        return markText_ && k >= 0 && k < static_cast<std::int64_t>(cells_.size())
            && cells_[static_cast<std::size_t>(k)].differs;
    }

    /// The style of page byte k (0 to the page's byte count - 1).
    const CellStyle& operator[](std::int64_t k) const { return cells_.at(static_cast<std::size_t>(k)); }

private:
    std::vector<CellStyle> cells_;
    bool markText_ = false;
};

} // namespace dump
