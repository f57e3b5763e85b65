#include "dump/PageRenderer.h"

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
    DrawSink(Canvas& canvas, int w, int h, std::string& copyText)
        : canvas_(canvas), w_(w), h_(h), y_(28 + h / 2), text_(copyText), image_(copyText)
    {
    }

    void rowStart(std::int64_t address)
    {
        const std::size_t from = imageText().size();
        image_.rowStart(address);
        canvas_.setFontColour(Colour::Blue);
        canvas_.textOut(0, y_, imageText().substr(from));
    }
    void cell(int column, std::uint8_t b, Colour colour)
    {
        image_.cell(column, b, colour);
        canvas_.setFontColour(colour);
        canvas_.textOut(10 * w_ + 3 * w_ * column, y_, platform::byteHex(b));
    }
    void text(std::uint8_t b) { image_.text(b); }
    void text(std::uint8_t lead, std::uint8_t trail) { image_.text(lead, trail); }
    void fullRowEnd()
    {
        image_.fullRowEnd();
        canvas_.setFontColour(Colour::Black);
        canvas_.textOut(59 * w_, y_, textColumn() + "   ");
        y_ += h_;
    }
    void partialRowEnd(int n)
    {
        image_.partialRowEnd(n);
        canvas_.setFontColour(Colour::Black);
        // The spaces wipe whatever an earlier page left in the rest of the row.
        canvas_.textOut(10 * w_ + 3 * w_ * n, y_, std::string(64, ' '));
        canvas_.textOut(59 * w_, y_, textColumn() + std::string(18, ' '));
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
    const std::string& imageText() const { return text_; }
    std::string textColumn() const
    {
        return std::string(image_.textColumn(), static_cast<std::size_t>(image_.textColumnLength()));
    }

    Canvas& canvas_;
    int w_;
    int h_;
    int y_;
    const std::string& text_;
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

    canvas.setBrushColour(Colour::White);
    canvas.fillRect(0, 32, 80 * w, panelHeight + 40);
    canvas.setFontColour(Colour::Black);

    if (panel.pageSize < 0 || panel.pageSize > static_cast<std::int32_t>(panel.pageBuf.size()))
        throw std::out_of_range("Range check error");
    const std::int64_t got = panel.handle.read(panel.pageBuf.data(), panel.pageSize);
    panel.readLen = got;

    std::string image;
    image.reserve(18 * 80);
    DrawSink sink(canvas, w, h, image);
    walkPage(panel.pageBuf.data(), got, offset, panel.pageSize, sink);
    panel.copyText = std::move(image);

    port.enableCopy(index);
    return true;
}

} // namespace dump
