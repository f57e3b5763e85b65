#include "ui/QtCanvas.h"

#include "ui/FontTable.h"
#include "ui/QtConvert.h"

#include <QFontMetrics>
#include <QPainter>

#include <string_view>

namespace ui {

namespace {

/// The text a character is drawn with: its Unicode text, except that a
/// user-defined character, which no font here has, shows the usual mark for
/// an unknown character.
QString drawnText(const std::string& utf8)
{
    QString ch = QString::fromStdString(utf8);
    if (ch.size() == 1 && ch[0].unicode() >= 0xE000 && ch[0].unicode() <= 0xF8FF)
        ch = QStringLiteral("\u30FB");
    return ch;
}

} // namespace

std::vector<TextCell> layoutCells(const std::string& text, const text::TextCodec& codec)
{
    std::vector<text::TextChar> chars;
    codec.characters(text, chars);
    std::vector<TextCell> cells;
    cells.reserve(chars.size());
    for (const text::TextChar& c : chars) {
        TextCell cell;
        cell.column = c.column;
        cell.span = c.span;
        const auto bytes =
            std::string_view(text).substr(static_cast<std::size_t>(c.first), static_cast<std::size_t>(c.length));
        cell.text = drawnText(codec.unicode(bytes));
        cells.push_back(std::move(cell));
    }
    return cells;
}

QtCanvas::QtCanvas(QImage& image, const QFont& font) : image_(image) { setFont(font); }

void QtCanvas::setFont(const QFont& font)
{
    font_ = font;
    const QFontMetrics fm(font_);
    w_ = fm.horizontalAdvance(QStringLiteral("0123456789")) / 10;
    h_ = textHeightOf(font_);
    ascent_ = fm.ascent();
}

void QtCanvas::setTextCodec(const text::TextCodec& codec) { codec_ = &codec; }

void QtCanvas::setFontColour(dump::Colour c) { pen_ = colourOf(c); }

void QtCanvas::setBrushColour(dump::Colour c) { brush_ = colourOf(c); }

void QtCanvas::textOut(int x, int y, const std::string& text)
{
    if (text.empty())
        return;
    const std::vector<TextCell> cells = layoutCells(text, *codec_);
    const QRect area(x, y, w_ * (cells.back().column + cells.back().span), h_);
    QPainter p(&image_);
    p.fillRect(area, brush_);
    p.setFont(font_);
    p.setPen(pen_);
    for (const TextCell& cell : cells) {
        if (cell.text.isEmpty() || cell.text == QLatin1String(" "))
            continue;
        p.drawText(x + cell.column * w_, y + ascent_, cell.text);
    }
    p.end();
    touched(area);
}

int QtCanvas::textWidth(const std::string& cp932) { return w_ * static_cast<int>(cp932.size()); }

int QtCanvas::textHeight(const std::string&) { return h_; }

void QtCanvas::fillRect(int left, int top, int right, int bottom)
{
    const QRect area(left, top, right - left, bottom - top);
    QPainter p(&image_);
    p.fillRect(area, brush_);
    p.end();
    touched(area);
}

void QtCanvas::touched(const QRect& r)
{
    if (changed)
        changed(r);
}

} // namespace ui
