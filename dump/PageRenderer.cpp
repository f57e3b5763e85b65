#include "dump/PageRenderer.h"

// --- Project ---------------------------------------------------------------
#include "dump/CursorFrame.h"
#include "dump/HexCells.h"
#include "dump/PageWalker.h"
#include "dump/PanelGrid.h"
#include "dump/RowCharacters.h"
#include "dump/TextImage.h"
#include "platform/HexText.h"
#include "text/ShiftJisCodec.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace dump {

const char* const kSample = "0123456789";
const char* const kCaption =
    " ADDRESS: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF ";

namespace {

// A Shift_JIS pair's second cell needs no colour of its own: every trail
// byte's cell is black, as the panel draws it.
static_assert([] {
    for (int b = 0; b < 256; ++b)
        if (text::IsTrailByte(b) && CellColour(static_cast<std::uint8_t>(b)) != Colour::Black)
            return false;
    return true;
}());

/// Draws what the page walk decides on the panel's grid, and builds the text
/// image on the way.
class DrawSink {
public:
    DrawSink(Canvas& canvas, const text::TextCodec& codec, const PanelGrid& grid, std::int32_t pageSize, ByteSpan mark,
             std::int64_t offset, const PageStyles& styles, CursorMark cursor)
        : canvas_(canvas), codec_(&codec), grid_(grid), image_(codec, pageSize), mark_(mark), offset_(offset),
          styles_(styles), cursor_(cursor)
    {
    }

    std::string image() const { return image_.text(); }

    void row(std::int64_t address, const std::uint8_t* bytes, const text::RowLayout& row)
    {
        image_.row(address, bytes, row);
        char label[20];
        const char* end = hex::writeLabel(label, static_cast<std::uint64_t>(address));
        canvas_.setFontColour(Colour::Blue);
        const int y = grid_.rowY(row_);
        const int digits = static_cast<int>(end - label) - 2; // a space before, a colon after
        canvas_.textOut(grid_.addressX(digits), y, std::string(static_cast<const char*>(label), end));
        for (int k = 0; k < row.cells; ++k) {
            const CellStyle& style = styles_[address - offset_ + k];
            const bool ground = style.selected || style.ground != Colour::White;
            if (ground)
                canvas_.setBrushColour(style.selected ? Colour::Found : style.ground);
            canvas_.setFontColour(style.font);
            canvas_.textOut(grid_.cellX(k), y, platform::byteHex(bytes[k]));
            if (ground)
                canvas_.setBrushColour(Colour::White);
            if (style.frame > 0)
                drawCellFrame(canvas_, grid_, row_, k, style.frame);
        }
        canvas_.setFontColour(Colour::Black);
        std::string text(reinterpret_cast<const char*>(row.text), static_cast<std::size_t>(row.textLength));
        if (row.full()) {
            // At least three spaces, and as many as wipe a full row's cells
            // where the text column stands on fewer than sixteen.
            text.append(static_cast<std::size_t>(std::max(3, 19 - row.textCells)), ' ');
            canvas_.textOut(grid_.textX(), y, text);
            markText(address, row, y);
            markDifferingText(address, row, y);
            underlineCursor(address, row);
            ++row_;
        } else {
            // The spaces wipe whatever an earlier page left in the rest of the row.
            canvas_.textOut(grid_.cellX(row.cells), y, std::string(64, ' '));
            text.append(18, ' ');
            canvas_.textOut(grid_.textX(), y, text);
            markText(address, row, y);
            markDifferingText(address, row, y);
            underlineCursor(address, row);
        }
    }
    void blankRows(int count)
    {
        const std::string blank(80 + static_cast<std::size_t>(grid_.extraDigits()), ' ');
        for (int r = 0; r < count; ++r)
            canvas_.textOut(0, grid_.rowY(++row_), blank);
        image_.blankRows(count);
    }

private:
    /// Draws the marked part of a row's text column again on the Found
    /// ground: every character that reads a marked byte, whole.
    void markText(std::int64_t address, const text::RowLayout& row, int y)
    {
        if (mark_.end <= address || mark_.start >= address + row.cells + row.spill)
            return;
        const RowCharacter* first = nullptr;
        const RowCharacter* last = nullptr;
        const std::vector<RowCharacter> chars = rowCharacters(*codec_, row);
        for (const RowCharacter& c : chars) {
            if (address + c.cell < mark_.end && address + c.cell + c.bytes > mark_.start) {
                first = first ? first : &c;
                last = &c;
            }
        }
        if (!first)
            return;
        const int from = first->text.first;
        const int to = last->text.first + last->text.length;
        canvas_.setBrushColour(Colour::Found);
        canvas_.textOut(grid_.textX() + first->text.column * grid_.unit(), y,
                        std::string(reinterpret_cast<const char*>(row.text) + from, static_cast<std::size_t>(to - from)));
        canvas_.setBrushColour(Colour::White);
    }

    /// Draws again, in the differs colour, each character of a row's text
    /// column that reads a byte the comparison found differing (a character
    /// of several bytes when any of them does), on the ground it stands on.
    void markDifferingText(std::int64_t address, const text::RowLayout& row, int y)
    {
        if (!styles_.marksDifferingText())
            return;
        const std::int64_t first = address - offset_;
        bool any = false;
        for (int k = 0; k < row.cells + row.spill && !any; ++k)
            any = styles_.textDiffers(first + k);
        if (!any)
            return;
        canvas_.setFontColour(Colour::Red);
        for (const RowCharacter& c : rowCharacters(*codec_, row)) {
            bool differs = false;
            for (int k = 0; k < c.bytes && !differs; ++k)
                differs = styles_.textDiffers(first + c.cell + k);
            if (!differs)
                continue;
            const bool selected = address + c.cell < mark_.end && address + c.cell + c.bytes > mark_.start;
            canvas_.setBrushColour(selected ? Colour::Found : Colour::White);
            canvas_.textOut(grid_.textX() + c.text.column * grid_.unit(), y,
                            std::string(reinterpret_cast<const char*>(row.text) + c.text.first,
                                        static_cast<std::size_t>(c.text.length)));
        }
        canvas_.setBrushColour(Colour::White);
        canvas_.setFontColour(Colour::Black);
    }

    /// Underlines the character of the text column that reads the cursor's
    /// byte, in the row where the character stands.
    void underlineCursor(std::int64_t address, const text::RowLayout& row)
    {
        const std::int64_t at = cursor_.at;
        if (at < address || at >= address + row.cells + row.spill)
            return;
        for (const RowCharacter& c : rowCharacters(*codec_, row)) {
            if (at >= address + c.cell && at < address + c.cell + c.bytes) {
                const PixelRect r = textUnderline(grid_, row_, c.text, cursor_.counterpart ? kCounterpartLine : kCursorLine);
                canvas_.setBrushColour(Colour::Cursor);
                canvas_.fillRect(r.left, r.top, r.right, r.bottom);
                canvas_.setBrushColour(Colour::White);
                return;
            }
        }
    }

    Canvas& canvas_;
    const text::TextCodec* codec_;
    PanelGrid grid_;
    /// The row being drawn: it moves on after a full row, not after a
    /// partial one, so the blank rows after a partial row start below it.
    std::int64_t row_ = 0;
    TextImage image_;
    ByteSpan mark_;
    std::int64_t offset_;      ///< the page's first byte
    const PageStyles& styles_; ///< its cells' styles
    CursorMark cursor_;        ///< underlined in the text column
};

} // namespace

std::string captionText(int extraDigits)
{
    constexpr std::size_t kAddressPart = 9; // " ADDRESS:"
    std::string text(kCaption);
    if (extraDigits > 0)
        text.insert(kAddressPart, static_cast<std::size_t>(extraDigits), ' ');
    return text;
}

PanelGrid measureGrid(Canvas& canvas, int addressDigits)
{
    const int h = canvas.textHeight(kSample);
    return PanelGrid(canvas.textWidth(kSample) / 10, h, addressDigits);
}

PanelGrid pageGrid(Canvas& canvas, std::int64_t offset, std::int64_t bytes)
{
    return measureGrid(canvas, pageAddressDigits(offset, bytes));
}

bool readPage(Panel& panel, int index, DisplayPort& port, std::int64_t offset)
{
    if (panel.handle.seek(offset) < 0) {
        port.showError(index == 0 ? "File-1 Open error." : "File-2 Open error.");
        return false;
    }
    if (panel.pageSize < 0 || panel.pageSize > static_cast<std::int32_t>(panel.pageBuf.size()))
        throw std::out_of_range("Range check error");
    panel.readLen = panel.handle.read(panel.pageBuf.data(), panel.pageSize);
    panel.pageOffset = offset;
    return true;
}

PageStyles aloneStyles(const Panel& panel)
{
    PageStyles styles(panel.pageBuf.data(), panel.readLen, panel.pageOffset, panel.mark);
    styles.frameCursor(panel.pageOffset, panel.readLen, panel.cursor);
    return styles;
}

void drawPage(Panel& panel, int index, DisplayPort& port, int panelHeight, const PageStyles& styles)
{
    Canvas& canvas = port.panelCanvas(index);
    const std::int64_t offset = panel.pageOffset;
    const std::int64_t got = panel.readLen;
    // The page's widest address decides where the cells stand.
    const PanelGrid grid = pageGrid(canvas, offset, got);

    canvas.setTextCodec(*panel.codec);
    canvas.setBrushColour(Colour::White);
    const PixelRect body = grid.body(panelHeight);
    canvas.fillRect(body.left, body.top, body.right, body.bottom);
    canvas.setFontColour(Colour::Black);

    DrawSink sink(canvas, *panel.codec, grid, panel.pageSize, panel.mark, offset, styles, panel.cursor);
    walkPage(*panel.codec, panel.pageBuf.data(), got, offset, panel.pageSize, sink);
    panel.copyText = sink.image();

    port.enableCopy(index);
}

bool drawPageBody(Panel& panel, int index, DisplayPort& port, int panelHeight, std::int64_t offset)
{
    if (!readPage(panel, index, port, offset))
        return false;
    drawPage(panel, index, port, panelHeight, aloneStyles(panel));
    return true;
}

} // namespace dump
