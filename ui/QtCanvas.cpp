#include "ui/QtCanvas.h"

// --- Project ---------------------------------------------------------------
#include "ui/FontTable.h"
#include "ui/QtConvert.h"

// --- Qt --------------------------------------------------------------------
#include <QFontMetrics>
#include <QGlyphRun>

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <string_view>

namespace ui {

namespace {

/// The text a character is drawn with: its Unicode text, except that a
/// user-defined character, which no font here has, shows the usual mark for
/// an unknown character.
QString drawnText(const std::string& utf8)
{
    QString ch = QString::fromStdString(utf8);
    // The size is tested first, so an empty text is not indexed and a character of two UTF-16
    // units passes unchanged.
    if (ch.size() == 1 && ch[0].unicode() >= 0xE000 && ch[0].unicode() <= 0xF8FF)
        ch = QStringLiteral("\u30FB");
    return ch;
}

} // namespace

// With Shift JIS, a letter followed by a double-byte character gives columns 0 and 1 with spans 1
// and 2, three cells in all.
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
    // Whole pixels only: ten digits 75 wide give a cell of 7. QtCanvas::setFont() uses the same
    // formula, and the two must stay alike or sizes worked out here will not fit what is drawn.
    return {QFontMetrics(ownFaceOnly(font)).horizontalAdvance(QStringLiteral("0123456789")) / 10, textHeightOf(font)};
}

QtCanvas::QtCanvas(PanelDrawing& drawing, const QFont& font) : drawing_(drawing) { setFont(font); }

void QtCanvas::setFont(const QFont& font)
{
    font_ = font;
    const QFont own = ownFaceOnly(font);
    const QFontMetrics fm(own);
    w_ = fm.horizontalAdvance(QStringLiteral("0123456789")) / 10;
    h_ = textHeightOf(font_);
    ascent_ = fm.ascent();
    // The cells are measured in the hinted font, so the grid stays that of
    // the font at its size; the glyphs are drawn unhinted, which at these
    // sizes looks the same and takes half the time: the autohinter studies
    // each of the text column's kanji outlines the first time it is drawn.
    QFont drawn = own;
    drawn.setHintingPreference(QFont::PreferNoHinting);
    face_ = QRawFont::fromFont(drawn);
    known_.clear();
    fallbacks_.clear();
}

// 0 is the index of a font's missing glyph, so it can serve as "not found" here.
quint32 QtCanvas::glyphIn(const QRawFont& face, const QString& ch)
{
    if (!face.isValid() || !face.supportsCharacter(ch.toUcs4().value(0)))
        return 0;
    const QList<quint32> glyphs = face.glyphIndexesForString(ch);
    return glyphs.isEmpty() ? 0 : glyphs[0];
}

const QRawFont* QtCanvas::fallback(std::size_t k) const
{
    const QStringList families = textFallbackFaces();
    while (fallbacks_.size() <= k && fallbacks_.size() < static_cast<std::size_t>(families.size())) {
        const QString& family = families[static_cast<qsizetype>(fallbacks_.size())];
        QFont font(family);
        font.setPixelSize(h_ > 0 ? h_ : 1);
        font.setHintingPreference(QFont::PreferNoHinting); // as the font's own face
        QRawFont raw = QRawFont::fromFont(ownFaceOnly(font));
        // A family that is not installed comes back as some other face.
        if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0)
            raw = QRawFont();
        fallbacks_.push_back(raw);
    }
    return k < fallbacks_.size() ? &fallbacks_[k] : nullptr;
}

QtCanvas::Glyph QtCanvas::glyphOfBytes(std::string_view bytes) const
{
    const auto drawn = [&] {
        const QString ch = drawnText(codec_->unicode(bytes));
        return ch.isEmpty() || ch == QLatin1String(" ") ? Glyph{} : findGlyph(ch);
    };
    // The key holds up to seven bytes and their count; every character of
    // the encodings read here is four bytes at most.
    if (bytes.size() > 7)
        return drawn();
    quint64 key = bytes.size();
    for (const char b : bytes)
        key = key << 8 | static_cast<std::uint8_t>(b);
    // A text encoding of the whole of Unicode could make the memo grow with
    // every page of random bytes: past a bound it starts again.
    constexpr qsizetype kMostKnown = 1 << 16;
    auto known = known_.find(key);
    if (known == known_.end()) {
        if (known_.size() >= kMostKnown)
            known_.clear();
        known = known_.insert(key, drawn());
    }
    return *known;
}

QtCanvas::Glyph QtCanvas::findGlyph(const QString& ch) const
{
    const auto in = [](const QRawFont& face, quint32 g) { return Glyph{&face, g, face.boundingRect(g)}; };
    const qsizetype units = ch.size();
    const bool oneCodePoint = units == 1 ? !ch[0].isSurrogate() : units == 2 && ch[0].isHighSurrogate() && ch[1].isLowSurrogate();
    if (oneCodePoint) {
        if (const quint32 g = glyphIn(face_, ch))
            return in(face_, g);
        for (std::size_t k = 0; const QRawFont* face = fallback(k); ++k)
            if (const quint32 g = glyphIn(*face, ch))
                return in(*face, g);
    }
    const QString mark(QChar::ReplacementCharacter);
    if (const quint32 g = glyphIn(face_, mark))
        return in(face_, g);
    for (std::size_t k = 0; const QRawFont* face = fallback(k); ++k)
        if (const quint32 g = glyphIn(*face, mark))
            return in(*face, g);
    return {};
}

void QtCanvas::setTextCodec(const text::TextCodec& codec)
{
    if (codec_ != &codec)
        known_.clear(); // the same bytes are other characters now
    codec_ = &codec;
}

void QtCanvas::setFontColour(dump::Colour c) { pen_ = colourOf(c); }

void QtCanvas::setBrushColour(dump::Colour c) { brush_ = colourOf(c); }

void QtCanvas::textOut(int x, int y, const std::string& text)
{
    if (text.empty())
        return;
    chars_.clear();
    codec_->characters(text, chars_);
    if (chars_.empty())
        return;
    const QRect area(x, y, w_ * (chars_.back().column + chars_.back().span), h_);
    draw({area, brush_, pen_, glyphsOf(x, y, text)});
}

std::vector<PanelDrawing::Glyphs> QtCanvas::glyphsOf(int x, int y, const std::string& text) const
{
    // The glyphs that lie inside their cells go in one glyph run per face,
    // each at its cell: no text layout, which would cost far more than the
    // drawing itself. A glyph that would reach past its cells is drawn alone,
    // cut at their edges.
    struct Run {
        const QRawFont* face;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<Run> runs;
    std::vector<PanelDrawing::Glyphs> out;
    const auto glyphRun = [](const QRawFont& face, const QList<quint32>& glyphs, const QList<QPointF>& positions) {
        QGlyphRun run;
        run.setRawFont(face);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        return run;
    };
    for (const text::TextChar& cell : chars_) {
        const Glyph g = glyphOfBytes(
            std::string_view(text).substr(static_cast<std::size_t>(cell.first), static_cast<std::size_t>(cell.length)));
        if (!g.face)
            continue;
        const QPointF at(x + cell.column * w_, y + ascent_);
        const QRectF box(x + cell.column * w_, y, cell.span * w_, h_);
        const QRectF ink = g.ink.translated(at);
        if (ink.isEmpty() || box.contains(ink)) {
            auto run = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return r.face == g.face; });
            if (run == runs.end())
                run = runs.insert(runs.end(), Run{g.face, {}, {}});
            run->glyphs.push_back(g.index);
            run->positions.push_back(at);
        } else {
            out.push_back({glyphRun(*g.face, {g.index}, {at}), box});
        }
    }
    // The cut glyphs were drawn first, and the runs over them.
    for (const Run& run : runs)
        out.push_back({glyphRun(*run.face, run.glyphs, run.positions), {}});
    return out;
}

// One cell per byte: a double-byte character is two bytes and two cells wide, so no decoding is
// needed.
int QtCanvas::textWidth(const std::string& cp932) { return w_ * static_cast<int>(cp932.size()); }

int QtCanvas::textHeight(const std::string&) { return h_; }

void QtCanvas::fillRect(int left, int top, int right, int bottom)
{
    draw({QRect(left, top, right - left, bottom - top), brush_, pen_, {}});
}

void QtCanvas::draw(PanelDrawing::Piece piece)
{
    const QRect area = piece.area;
    drawing_.add(std::move(piece));
    if (changed)
        changed(area);
}

} // namespace ui
