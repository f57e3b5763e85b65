#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/Canvas.h"
#include "ui/PanelDrawing.h"
#include "text/ShiftJisCodec.h"
#include "text/TextCodec.h"

// --- Qt --------------------------------------------------------------------
#include <QColor>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QRect>
#include <QSize>
#include <QString>

// --- System ----------------------------------------------------------------
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

/// One character of a text and the cells it stands on.
struct TextCell {
    int column = 0;  ///< first cell, counted from the text's start
    int span = 1;    ///< 1 for a single-byte character, 2 for a double-byte one
    QString text;    ///< what is drawn: U+FFFD where the bytes name no character
};

/// Splits text in a codec's bytes into characters on cells, each decoded on
/// its own: a narrow character takes one cell, a wide one two, so columns
/// line up whatever the font's own advances are.
std::vector<TextCell> layoutCells(const std::string& text, const text::TextCodec& codec = text::shiftJis());

/// The cell of a dump font: the width of "0123456789" divided by 10, and the
/// font's character height. Measured on the font's own face, so no other
/// font is looked up for it.
QSize cellSizeOf(const QFont& font);

/// A dump panel's canvas, drawing into the panel's drawing. Each text's
/// cells are filled with the brush colour, then each character is drawn at
/// its own cell, so the grid is that of a fixed-pitch font even where the
/// font is not one.
/// A character is drawn from the font's own face, else from the first of
/// textFallbackFaces() that has it, else as the replacement mark; its ink
/// never leaves its cells (a glyph wider than they are is cut at their
/// edge). No text layout is asked for, so characters of scripts that need
/// shaping never send Qt through every installed font.
/// The cell width w is that of "0123456789" divided by 10, the cell height
/// the font's line height.
class QtCanvas : public dump::Canvas {
public:
    QtCanvas(PanelDrawing& drawing, const QFont& font);

    /// Draws from now on in font, its cells measured anew.
    void setFont(const QFont& font);

    void setTextCodec(const text::TextCodec& codec) override;
    void setFontColour(dump::Colour c) override;
    void setBrushColour(dump::Colour c) override;
    void textOut(int x, int y, const std::string& text) override;
    int textWidth(const std::string& cp932) override;
    int textHeight(const std::string& cp932) override;
    void fillRect(int left, int top, int right, int bottom) override;

    int cellWidth() const { return w_; }
    int cellHeight() const { return h_; }

    /// Told about every rectangle drawn, so the panel can repaint it.
    std::function<void(const QRect&)> changed;

private:
    /// Draws piece and tells changed about it.
    void draw(PanelDrawing::Piece piece);
    /// The glyphs of textOut's characters (in chars_) from (x, y).
    std::vector<PanelDrawing::Glyphs> glyphsOf(int x, int y, const std::string& text) const;
    /// A glyph of one face, and its ink from the pen's position.
    struct Glyph {
        const QRawFont* face = nullptr;
        quint32 index = 0;
        QRectF ink;
    };
    /// The glyph the character of these bytes (in the text codec) is drawn
    /// with; no face for a space or nothing. Looked up once per character,
    /// font and codec: a page asks for the same few hundred again and
    /// again, and each look costs a decoding and the face's tables.
    Glyph glyphOfBytes(std::string_view bytes) const;
    /// The glyph a character (one code point) is drawn with: from the
    /// font's own face, else from a fallback face, else the replacement
    /// mark's; no face when none has even that.
    Glyph findGlyph(const QString& ch) const;
    /// The glyph of ch in face alone, or 0.
    static quint32 glyphIn(const QRawFont& face, const QString& ch);
    /// Fallback face k at the font's size, made when first asked for, so a
    /// character the first one has never loads the others; null past the
    /// last. A face that is not installed is an invalid one.
    const QRawFont* fallback(std::size_t k) const;

    PanelDrawing& drawing_;
    QFont font_;
    /// The font's own face: characters it has are drawn from it directly,
    /// without text layout; the others as text in font_, which finds them
    /// in another font.
    QRawFont face_;
    /// Made one by one; a deque, as the glyphs known point into it.
    mutable std::deque<QRawFont> fallbacks_;
    /// Glyphs by their character's bytes and length (glyphOfBytes).
    mutable QHash<quint64, Glyph> known_;
    std::vector<text::TextChar> chars_; ///< textOut's characters, kept for their room
    const text::TextCodec* codec_ = &text::shiftJis();
    int w_ = 0;
    int h_ = 0;
    int ascent_ = 0;
    QColor pen_{0, 0, 0};
    QColor brush_{255, 255, 255};
};

} // namespace ui
