/*
 * Draws the dump panels from the shared state, one alone or two compared. A panel's header is
 * drawn before its page is read, so it depends on the offset and file length, not on the bytes. A
 * comparison reads both pages into their panels' buffers, settles every cell's style from the two,
 * and only then draws. The length notice and the copy commands come last, so a failed read reaches
 * neither.
 */
#include "dump/Display.h"

// --- Project ---------------------------------------------------------------
#include "dump/PageRenderer.h"
#include "dump/PanelHeader.h"
#include "platform/Cp932.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <array>
#include <span>
#include <limits>
#include <vector>

namespace dump {

std::string lengthNoticeText()
{
    static const std::string text = platform::sj("  ファイル長が相違しています。");
    return text;
}

void Display::header(int panel, std::int64_t offset)
{
    const Panel& p = state_.panel[panel];
    // The range test comes first, so the subtraction cannot go negative or overflow. With a length
    // of 1000 and a page size of 256, offset 768 gives 232 and offset 1000 gives 0.
    const std::int64_t holds = offset < 0 || offset >= p.fileLen ? 0 : std::min<std::int64_t>(p.fileLen - offset, p.pageSize);
    Canvas& canvas = port_.panelCanvas(panel);
    const PanelGrid grid(measureGrid(canvas).unit(), state_.lineHeight, pageAddressDigits(offset, holds));
    drawPanelFrame(canvas, grid, state_.panelWidth, state_.panelHeight, p.pageSize / 16);
}

bool Display::drawPanel(int panel, std::int64_t offset)
{
    header(panel, offset);
    return drawPageBody(state_.panel[panel], panel, port_, state_.panelHeight, offset);
}

bool Display::readPanel(int panel, std::int64_t offset)
{
    return readPage(state_.panel[panel], panel, port_, offset);
}

bool Display::drawComparison(std::int64_t upperOffset, std::int64_t lowerOffset)
{
    header(0, upperOffset);
    header(1, lowerOffset);
    Panel& a = state_.panel[0];
    Panel& b = state_.panel[1];
    if (!readPage(a, 0, port_, upperOffset)) {
        port_.showError("File Open error.");
        return false;
    }
    if (!readPage(b, 1, port_, lowerOffset)) {
        // The upper page is already in its buffer, so it is still shown, styled without a
        // counterpart. compareLen and the notice count keep their earlier values.
        drawPage(a, 0, port_, state_.panelHeight, aloneStyles(a));
        port_.showError("File Open error.");
        return false;
    }

    // Every cell's style is decided first, so each panel is drawn once, on
    // its own grid (one page may reach a longer address than the other).
    state_.compareLen = std::min(a.readLen, b.readLen);
    PageStyles upper = aloneStyles(a);
    PageStyles lower = aloneStyles(b);
    if (judge_) {
        judgeCells(upperOffset, lowerOffset, upper, lower);
    } else {
        // Each side passes its own buffer first. Only bytes both pages hold are compared: 256 and
        // 100 read give 100.
        upper.compareWith(a.pageBuf.data(), b.pageBuf.data(), state_.compareLen);
        lower.compareWith(b.pageBuf.data(), a.pageBuf.data(), state_.compareLen);
    }
    upper.markDifferingText(textMarks_);
    lower.markDifferingText(textMarks_);
    drawPage(a, 0, port_, state_.panelHeight, upper);
    drawPage(b, 1, port_, state_.panelHeight, lower);
    finishComparison();
    return true;
}

void Display::judgeCells(std::int64_t upperOffset, std::int64_t lowerOffset, PageStyles& upper,
                         PageStyles& lower) const
{
    const std::int64_t starts[2] = {upperOffset, lowerOffset};
    std::array<std::vector<CellMatch>, 2> cells;
    std::array<ComparedPage, 2> pages;
    for (int p = 0; p < 2; ++p) {
        const Panel& panel = state_.panel[p];
        // Clamped before the cast, as a negative readLen would turn into a huge size; -1 gives an
        // empty page.
        const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(panel.readLen, 0, kMaxPageSize));
        pages[p] = {starts[p], std::span<const std::uint8_t>(panel.pageBuf.data(), n)};
        // New cells start as Unmatched, the enum's zero value, so one the judge leaves alone keeps
        // that.
        cells[p].resize(n);
    }
    judge_->judge(pages[0], pages[1], cells[0], cells[1]);
    // As on the map: file 1's own bytes were deleted, file 2's inserted.
    upper.judge(pages[0].bytes, cells[0], Colour::OnlyInFile1);
    lower.judge(pages[1].bytes, cells[1], Colour::OnlyHere);
}

void Display::finishComparison()
{
    const Panel& a = state_.panel[0];
    const Panel& b = state_.panel[1];
    if (a.fileLen != b.fileLen) {
        if (state_.lenNoticeCount < 1)
            port_.showLengthNotice();
        if (state_.lenNoticeCount < std::numeric_limits<std::int32_t>::max())
            ++state_.lenNoticeCount; // only "below 1" matters; never wrap back to it
    }
    port_.enableCopy(0);
    port_.enableCopy(1);
}

} // namespace dump
