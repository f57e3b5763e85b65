#include "dump/PageHit.h"

// --- Project ---------------------------------------------------------------
#include "dump/PageWalker.h"
#include "dump/RowCharacters.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <vector>

namespace dump {

namespace {

/// The page row under y, counted from 0; negative above the first row.
std::int64_t rowUnder(const PanelGrid& grid, int y)
{
    const int from = y - grid.rowY(0);
    return from < 0 ? -1 : from / grid.pitch();
}

std::int64_t rowsOf(const PageBytes& page) { return page.count > 0 ? (page.count + 15) / 16 : 0; }

/// Twice the distance from half a unit before the first cell: cell c covers
/// [6wc, 6w(c + 1)) of it. Doubled so that half units stay whole.
int halfUnitsIntoCells(const PanelGrid& grid, int x) { return 2 * (x - grid.cellX(0)) + grid.unit(); }

/// The layout of page row t as the page walk makes it (with the carry from
/// the row before).
text::RowLayout layoutOf(const PageBytes& page, std::int64_t t)
{
    struct Sink {
        std::int64_t wanted;
        std::int64_t offset;
        text::RowLayout layout;
        void row(std::int64_t address, const std::uint8_t*, const text::RowLayout& row)
        {
            if ((address - offset) / 16 == wanted)
                layout = row;
        }
        void blankRows(int) {}
    } sink{t, page.offset, {}};
    walkPage(page.codec, page.data, page.count, page.offset, 0, sink);
    return sink.layout;
}

ByteSpan span(const PageBytes& page, std::int64_t t, int cell, int bytes)
{
    const std::int64_t at = page.offset + 16 * t + cell;
    return {at, at + bytes};
}

/// The character of row t standing on text grid column, or the nearest one
/// when nearest is set.
std::optional<ByteSpan> characterAt(const PageBytes& page, std::int64_t t, int column, bool nearest)
{
    const text::RowLayout row = layoutOf(page, t);
    const std::vector<RowCharacter> chars = rowCharacters(page.codec, row);
    if (chars.empty())
        return std::nullopt;
    if (nearest)
        column = std::clamp(column, 0, chars.back().text.column + chars.back().text.span - 1);
    for (const RowCharacter& c : chars)
        if (column >= c.text.column && column < c.text.column + c.text.span)
            return span(page, t, c.cell, c.bytes);
    return std::nullopt;
}

int cellsIn(const PageBytes& page, std::int64_t t) { return static_cast<int>(std::min<std::int64_t>(16, page.count - 16 * t)); }

} // namespace

std::optional<ByteSpan> bytesAt(const PanelGrid& grid, const PageBytes& page, int x, int y)
{
    const std::int64_t t = rowUnder(grid, y);
    if (t < 0 || t >= rowsOf(page))
        return std::nullopt;
    const int w = grid.unit();
    const int half = halfUnitsIntoCells(grid, x);
    if (half >= 0 && half < 6 * w * 16) {
        const int c = half / (6 * w);
        if (c >= cellsIn(page, t))
            return std::nullopt;
        return span(page, t, c, 1);
    }
    if (x < grid.textX())
        return std::nullopt;
    return characterAt(page, t, (x - grid.textX()) / w, false);
}

std::optional<ByteSpan> nearestBytes(const PanelGrid& grid, const PageBytes& page, int x, int y)
{
    const std::int64_t rows = rowsOf(page);
    if (rows == 0)
        return std::nullopt;
    const std::int64_t t = rowUnder(grid, y);
    if (t < 0)
        return span(page, 0, 0, 1);
    if (t >= rows)
        return ByteSpan{page.offset + page.count - 1, page.offset + page.count};
    const int w = grid.unit();
    // The hex cells' digits end two units into the last cell.
    const int border = (grid.cellX(15) + 2 * w + grid.textX()) / 2;
    if (x < border) {
        const int c = std::clamp(halfUnitsIntoCells(grid, x) / (6 * w), 0, cellsIn(page, t) - 1);
        return span(page, t, c, 1);
    }
    return characterAt(page, t, std::max(0, x - grid.textX()) / w, true);
}

} // namespace dump
