#include "dump/Display.h"

#include "dump/PageRenderer.h"
#include "dump/PanelHeader.h"
#include "platform/Cp932.h"
#include "platform/HexText.h"

#include <algorithm>
#include <array>
#include <span>
#include <limits>

namespace dump {

std::string lengthNoticeText()
{
    static const std::string text = platform::sj("  ファイル長が相違しています。");
    return text;
}

namespace {

/// A hex cell drawn again, on the Found ground when it is selected.
void cellOnGround(Canvas& canvas, bool marked, int x, int y, std::uint8_t b)
{
    if (marked)
        canvas.setBrushColour(Colour::Found);
    canvas.textOut(x, y, platform::byteHex(b));
    if (marked)
        canvas.setBrushColour(Colour::White);
}

/// A judged cell's font colour and ground; the selection's ground wins.
struct CellLook {
    Colour font;
    Colour ground;
};

CellLook lookOf(CellMatch m, std::uint8_t b, bool marked)
{
    const Colour font = m == CellMatch::Changed ? Colour::Red
                        : m == CellMatch::Unmatched ? CellColour(b)
                                                    : Colour::Black;
    const Colour ground = marked ? Colour::Found : m == CellMatch::OnlyHere ? Colour::OnlyHere : Colour::White;
    return {font, ground};
}

} // namespace

void Display::header(int panel, std::int64_t offset)
{
    const Panel& p = state_.panel[panel];
    const std::int64_t holds = offset < 0 || offset >= p.fileLen ? 0 : std::min<std::int64_t>(p.fileLen - offset, p.pageSize);
    Canvas& canvas = port_.panelCanvas(panel);
    const PanelGrid grid(measureGrid(canvas).unit(), state_.lineHeight, pageAddressDigits(offset, holds));
    drawPanelFrame(canvas, grid, state_.panelWidth, state_.panelHeight);
}

bool Display::drawPanel(int panel, std::int64_t offset)
{
    header(panel, offset);
    return drawPageBody(state_.panel[panel], panel, port_, state_.panelHeight, offset);
}

bool Display::drawComparison(std::int64_t offset, std::int64_t offset2)
{
    Canvas& upper = port_.panelCanvas(0);
    Canvas& lower = port_.panelCanvas(1);
    header(0, offset);
    header(1, offset);

    for (int p = 0; p < 2; ++p) {
        if (!drawPageBody(state_.panel[p], p, port_, state_.panelHeight, p == 0 ? offset : offset2)) {
            port_.showError("File Open error.");
            return false;
        }
    }

    const Panel& a = state_.panel[0];
    const Panel& b = state_.panel[1];
    state_.compareLen = std::min(a.readLen, b.readLen);
    if (judge_) {
        drawJudgedCells(offset, offset2);
        finishComparison();
        return true;
    }
    // Each page on its own grid: one may reach a longer address than the other.
    const PanelGrid gridA = pageGrid(upper, offset, a.readLen);
    const PanelGrid gridB = pageGrid(lower, offset, b.readLen);
    for (std::int64_t i = 0; i < state_.compareLen; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        const Colour c = a.pageBuf.at(idx) == b.pageBuf.at(idx) ? Colour::Black : Colour::Red;
        upper.setFontColour(c);
        lower.setFontColour(c);
        cellOnGround(upper, a.mark.holds(offset + i), gridA.byteX(i), gridA.byteY(i), a.pageBuf.at(idx));
        cellOnGround(lower, b.mark.holds(offset2 + i), gridB.byteX(i), gridB.byteY(i), b.pageBuf.at(idx));
    }
    finishComparison();
    return true;
}

void Display::drawJudgedCells(std::int64_t offset, std::int64_t offset2)
{
    const std::int64_t starts[2] = {offset, offset2};
    std::array<std::array<CellMatch, kPageSize + 1>, 2> cells{};
    std::array<ComparedPage, 2> pages;
    for (int p = 0; p < 2; ++p) {
        const Panel& panel = state_.panel[p];
        const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(panel.readLen, 0, kPageSize));
        pages[p] = {starts[p], std::span<const std::uint8_t>(panel.pageBuf.data(), n)};
    }
    judge_->judge(pages[0], pages[1], std::span(cells[0]).first(pages[0].bytes.size()),
                  std::span(cells[1]).first(pages[1].bytes.size()));
    for (int p = 0; p < 2; ++p) {
        const Panel& panel = state_.panel[p];
        Canvas& canvas = port_.panelCanvas(p);
        const PanelGrid grid = pageGrid(canvas, starts[p], panel.readLen);
        for (std::size_t k = 0; k < pages[p].bytes.size(); ++k) {
            const std::uint8_t byte = pages[p].bytes[k];
            const auto i = static_cast<std::int64_t>(k);
            const CellLook look = lookOf(cells[p][k], byte, panel.mark.holds(starts[p] + i));
            canvas.setFontColour(look.font);
            canvas.setBrushColour(look.ground);
            canvas.textOut(grid.byteX(i), grid.byteY(i), platform::byteHex(byte));
        }
        canvas.setBrushColour(Colour::White);
    }
}

void Display::finishComparison()
{
    const Panel& a = state_.panel[0];
    const Panel& b = state_.panel[1];
    if (a.fileLen != b.fileLen) {
        if (state_.lenNoticeCount < 1)
            port_.setBanner(Colour::Red, lengthNoticeText());
        if (state_.lenNoticeCount < std::numeric_limits<std::int32_t>::max())
            ++state_.lenNoticeCount; // only "below 1" matters; never wrap back to it
    }
    port_.enableCopy(0);
    port_.enableCopy(1);
}

} // namespace dump
