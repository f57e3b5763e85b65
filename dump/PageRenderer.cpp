#include "dump/PageRenderer.h"

#include "dump/HexCells.h"
#include "dump/ShiftJisCodec.h"
#include "dump/TextImage.h"
#include "platform/HexText.h"

#include <stdexcept>
#include <string>

namespace dump {

const char* const kSample = "0123456789";
const char* const kCaption =
    " ADDRESS: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF ";

namespace {

/// Draws what the page walk decides on the panel's grid, and builds the text
/// image on the way.
class DrawSink {
public:
    DrawSink(Canvas& canvas, const TextCodec& codec, int w, int h)
        : canvas_(canvas), w_(w), h_(h), y_(28 + h / 2), image_(codec)
    {
    }

    std::string image() const { return image_.text(); }

    void row(std::int64_t address, const std::uint8_t* bytes, const RowLayout& row)
    {
        image_.row(address, bytes, row);
        char label[20];
        const char* end = hex::writeLabel(label, static_cast<std::uint64_t>(address));
        canvas_.setFontColour(Colour::Blue);
        canvas_.textOut(0, y_, std::string(static_cast<const char*>(label), end));
        for (int k = 0; k < row.cells; ++k) {
            canvas_.setFontColour(CellColour(bytes[k]));
            canvas_.textOut(10 * w_ + 3 * w_ * k, y_, platform::byteHex(bytes[k]));
        }
        canvas_.setFontColour(Colour::Black);
        std::string text(reinterpret_cast<const char*>(row.text), static_cast<std::size_t>(row.textLength));
        if (row.full()) {
            text.append("   ");
            canvas_.textOut(59 * w_, y_, text);
            y_ += h_;
        } else {
            // The spaces wipe whatever an earlier page left in the rest of the row.
            canvas_.textOut(10 * w_ + 3 * w_ * row.cells, y_, std::string(64, ' '));
            text.append(18, ' ');
            canvas_.textOut(59 * w_, y_, text);
        }
    }
    void blankRows(int count)
    {
        for (int r = 0; r < count; ++r) {
            y_ += h_;
            canvas_.textOut(0, y_, std::string(80, ' '));
        }
        image_.blankRows(count);
    }

private:
    Canvas& canvas_;
    int w_;
    int h_;
    int y_;
    TextImage image_;
};

} // namespace

bool DumpBody(Panel& panel, int index, DisplayPort& port, int panelHeight, std::int64_t offset)
{
    if (panel.handle.seek(offset) < 0) {
        port.showError(index == 0 ? "File-1 Open error." : "File-2 Open error.");
        return false;
    }
    Canvas& canvas = port.panelCanvas(index);
    const int h = canvas.textHeight(kSample);
    const int w = canvas.textWidth(kSample) / 10;

    canvas.setTextCodec(*panel.codec);
    canvas.setBrushColour(Colour::White);
    canvas.fillRect(0, 32, 80 * w, panelHeight + 40);
    canvas.setFontColour(Colour::Black);

    if (panel.pageSize < 0 || panel.pageSize > static_cast<std::int32_t>(panel.pageBuf.size()))
        throw std::out_of_range("Range check error");
    const std::int64_t got = panel.handle.read(panel.pageBuf.data(), panel.pageSize);
    panel.readLen = got;

    DrawSink sink(canvas, *panel.codec, w, h);
    walkPage(*panel.codec, panel.pageBuf.data(), got, offset, panel.pageSize, sink);
    panel.copyText = sink.image();

    port.enableCopy(index);
    return true;
}

} // namespace dump
