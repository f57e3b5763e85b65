#include "ui/QtCanvas.h"

#include "ui/FontTable.h"
#include "ui/QtConvert.h"

#include <QFontMetrics>
#include <QGlyphRun>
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

namespace {

/// The font without its fallback fonts: measuring or drawing with it never
/// asks the system for other fonts.
QFont ownFaceOnly(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    return font;
}

} // namespace

QSize cellSizeOf(const QFont& font)
{
    return {QFontMetrics(ownFaceOnly(font)).horizontalAdvance(QStringLiteral("0123456789")) / 10, textHeightOf(font)};
}

QtCanvas::QtCanvas(QImage& image, const QFont& font) : image_(image) { setFont(font); }

void QtCanvas::setFont(const QFont& font)
{
    font_ = font;
    const QFont own = ownFaceOnly(font);
    const QFontMetrics fm(own);
    w_ = fm.horizontalAdvance(QStringLiteral("0123456789")) / 10;
    h_ = textHeightOf(font_);
    ascent_ = fm.ascent();
    face_ = QRawFont::fromFont(own);
}

quint32 QtCanvas::glyphOf(const QString& ch) const
{
    if (ch.size() != 1 || ch[0].isSurrogate() || !face_.isValid())
        return 0;
    const QList<quint32> glyphs = face_.glyphIndexesForString(ch);
    return glyphs.size() == 1 ? glyphs[0] : 0;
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
    // The characters the face has go in one glyph run, each at its cell: no
    // text layout, which would cost far more than the drawing itself.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (const TextCell& cell : cells) {
        if (cell.text.isEmpty() || cell.text == QLatin1String(" "))
            continue;
        const QPointF at(x + cell.column * w_, y + ascent_);
        if (const quint32 glyph = glyphOf(cell.text)) {
            glyphs.push_back(glyph);
            positions.push_back(at);
        } else {
            p.drawText(at, cell.text);
        }
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(face_);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        p.drawGlyphRun(QPointF(0, 0), run);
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
