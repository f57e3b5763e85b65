#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/CellJudge.h"
#include "dump/PageStyles.h"
#include "dump/Panel.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <cstdint>
#include <string>

namespace dump {

/// The banner's notice that the two files differ in length, as the
/// classic window writes it (CP932).
std::string lengthNoticeText();

/// What the display routines share: both panels and the comparison's record.
struct DisplayState {
    std::array<Panel, 2> panel;
    std::int64_t compareLen = 0;       ///< page bytes the last comparison covered
    std::int32_t lenNoticeCount = 0;   ///< comparison draws with unequal lengths since the last open
    int lineHeight = 0;                ///< pixels; spaces the header's blank bands
    int panelWidth = 0;                ///< pixels; the header paints the panel's ground up to it
    int panelHeight = 0;               ///< pixels; bounds the page's white fill and the ground
};

/// The only way into the dump display: one panel alone, or both with the
/// differing bytes marked.
class Display {
public:
    Display(DisplayState& state, DisplayPort& port) : state_(state), port_(port) {}

    /// Caption row, then the page of panel (0 upper, 1 lower) at offset;
    /// false after the renderer reported a failed seek.
    bool drawPanel(int panel, std::int64_t offset);
    /// Reads the page of panel at offset as drawPanel would, failing as it
    /// would, but draws nothing: for a panel that a comparison is about to
    /// draw.
    bool readPanel(int panel, std::int64_t offset);

    /// Both panels, the upper page at upperOffset and the lower at
    /// lowerOffset (the same unless the files are shifted), each on its own
    /// grid, with byte k of one page against byte k of the other black where
    /// equal and red where they differ; the length notice once after an open
    /// when the file lengths differ, and both copy commands enabled. False
    /// after a failure, which it reports with a second box of its own.
    bool drawComparison(std::int64_t offset) { return drawComparison(offset, offset); }
    bool drawComparison(std::int64_t upperOffset, std::int64_t lowerOffset);

    /// From now on the comparison's cells are coloured as judge decides
    /// (Equal black, Changed red, OnlyHere on its own ground for each file,
    /// Unmatched by the byte's class, NotYetAligned by it on a ground of its
    /// own) instead of byte k against byte k; nullptr goes back
    /// to that. The judge is borrowed while set.
    void setCellJudge(const CellJudge* judge) { judge_ = judge; }

    /// From now on a comparison draws the characters of differing bytes in
    /// the differs colour in the text column too, judged as their hex cells
    /// are (a character of several bytes when any of them differs).
    void setTextMarks(bool on) { textMarks_ = on; }
    bool textMarks() const { return textMarks_; }

private:
    /// Both pages' cells styled as the judge decides.
    void judgeCells(std::int64_t upperOffset, std::int64_t lowerOffset, PageStyles& upper, PageStyles& lower) const;
    /// The length notice and the copy commands, after the cells.
    void finishComparison();

    /// The header of panel for a page at offset, its caption over the cells
    /// of the page the file's length lets it hold.
    void header(int panel, std::int64_t offset);

    DisplayState& state_;
    DisplayPort& port_;
    const CellJudge* judge_ = nullptr;
    bool textMarks_ = false;
};

} // namespace dump
