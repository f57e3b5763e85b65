#include "dump/PageRenderer.h"

#include "dump/HexCells.h"
#include "dump/PageWalker.h"
#include "dump/PanelGrid.h"
#include "dump/RowCharacters.h"
#include "dump/TextImage.h"
#include "platform/HexText.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace dump {

const char* const kSample = "0123456789";
const char* const kCaption =
    " ADDRESS: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF ";

namespace {

/// Draws what the page walk decides on the panel's grid, and builds the text
/// image on the way.
class DrawSink {
public:
    DrawSink(Canvas& canvas, const TextCodec& codec, const PanelGrid& grid, ByteSpan mark)
        : canvas_(canvas), codec_(&codec), grid_(grid), image_(codec), mark_(mark)
    {
    }

    std::string image() const { return image_.text(); }

    void row(std::int64_t address, const std::uint8_t* bytes, const RowLayout& row)
    {
        image_.row(address, bytes, row);
        char label[20];
        const char* end = hex::writeLabel(label, static_cast<std::uint64_t>(address));
        canvas_.setFontColour(Colour::Blue);
        const int y = grid_.rowY(row_);
        const int digits = static_cast<int>(end - label) - 2; // a space before, a colon after
        canvas_.textOut(grid_.addressX(digits), y, std::string(static_cast<const char*>(label), end));
        for (int k = 0; k < row.cells; ++k) {
            const bool marked = mark_.holds(address + k);
            if (marked)
                canvas_.setBrushColour(Colour::Found);
            canvas_.setFontColour(CellColour(bytes[k]));
            canvas_.textOut(grid_.cellX(k), y, platform::byteHex(bytes[k]));
            if (marked)
                canvas_.setBrushColour(Colour::White);
        }
        canvas_.setFontColour(Colour::Black);
        std::string text(reinterpret_cast<const char*>(row.text), static_cast<std::size_t>(row.textLength));
        if (row.full()) {
            // At least three spaces, and as many as wipe a full row's cells
            // where the text column stands on fewer than sixteen.
            text.append(static_cast<std::size_t>(std::max(3, 19 - row.textCells)), ' ');
            canvas_.textOut(grid_.textX(), y, text);
            markText(address, row, y);
            ++row_;
        } else {
            // The spaces wipe whatever an earlier page left in the rest of the row.
            canvas_.textOut(grid_.cellX(row.cells), y, std::string(64, ' '));
            text.append(18, ' ');
            canvas_.textOut(grid_.textX(), y, text);
            markText(address, row, y);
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
    void markText(std::int64_t address, const RowLayout& row, int y)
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

    Canvas& canvas_;
    const TextCodec* codec_;
    PanelGrid grid_;
    /// The row being drawn: it moves on after a full row, not after a
    /// partial one, so the blank rows after a partial row start below it.
    std::int64_t row_ = 0;
    TextImage image_;
    ByteSpan mark_;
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

bool drawPageBody(Panel& panel, int index, DisplayPort& port, int panelHeight, std::int64_t offset)
{
    if (panel.handle.seek(offset) < 0) {
        port.showError(index == 0 ? "File-1 Open error." : "File-2 Open error.");
        return false;
    }
    Canvas& canvas = port.panelCanvas(index);
    if (panel.pageSize < 0 || panel.pageSize > static_cast<std::int32_t>(panel.pageBuf.size()))
        throw std::out_of_range("Range check error");
    // Read first: the page's widest address decides where the cells stand.
    const std::int64_t got = panel.handle.read(panel.pageBuf.data(), panel.pageSize);
    panel.readLen = got;
    panel.pageOffset = offset;
    const PanelGrid grid = pageGrid(canvas, offset, got);

    canvas.setTextCodec(*panel.codec);
    canvas.setBrushColour(Colour::White);
    const PixelRect body = grid.body(panelHeight);
    canvas.fillRect(body.left, body.top, body.right, body.bottom);
    canvas.setFontColour(Colour::Black);

    DrawSink sink(canvas, *panel.codec, grid, panel.mark);
    walkPage(*panel.codec, panel.pageBuf.data(), got, offset, panel.pageSize, sink);
    panel.copyText = sink.image();

    port.enableCopy(index);
    return true;
}

} // namespace dump
