#pragma once

// --- Qt --------------------------------------------------------------------
#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <map>
#include <vector>

class QPainter;

namespace ui {

/// What a dump panel shows, kept as the pieces drawn on it instead of as a
/// picture of its own: the window's backing store is the panel's one
/// picture, and a maximised window on a large screen would otherwise hold
/// each panel's pixels twice. Every piece is an opaque rectangle of one
/// ground colour with its glyphs inside it, and the pieces are painted in
/// the order they were drawn. A piece that lies wholly inside a later one
/// can never show again and is let go, so a page drawn over the last one
/// holds about as many pieces as it has texts. Should pieces that overlap
/// only in part pile up past a bound, they are flattened into a picture of
/// at most the panel's size and drawing goes on over it.
class PanelDrawing {
public:
    /// Glyphs drawn in the piece's ink; clip, unless empty, is the cell the
    /// glyphs may ink (a glyph wider than its cells is cut at their edge).
    struct Glyphs {
        QGlyphRun run;
        QRectF clip;
    };
    struct Piece {
        QRect area;
        QColor ground;
        QColor ink;
        std::vector<Glyphs> glyphs;
    };

    explicit PanelDrawing(std::size_t mostPieces = 8192);

    /// Draws piece over what is there. An empty area draws nothing.
    void add(Piece piece);
    /// Paints what lies in area: ground where nothing was drawn, then the
    /// pieces that meet it, oldest first.
    void paint(QPainter& p, const QRect& area, const QColor& ground) const;
    /// Forgets every piece: the panel shows its ground again.
    void clear();
    /// The device pixels to a panel pixel of the screen painted on, for a
    /// flattened picture as sharp as the pieces painted directly.
    void setPixelRatio(qreal ratio) { ratio_ = ratio; }
    /// The panel's size: a flattened picture holds no more.
    void setSize(const QSize& size) { size_ = size; }

    std::size_t pieces() const { return live_; }
    bool flattened() const { return !flat_.isNull(); }
    /// The flattened picture's size in device pixels; empty when there is none.
    QSize flattenedSize() const { return flat_.size(); }

private:
    /// Lets go of pieces wholly inside area.
    void dropCovered(const QRect& area);
    /// Keeps only the live pieces, in their order, and indexes them anew.
    void compact();
    /// Paints every piece into the flattened picture and forgets them.
    void flatten();
    void paintPieces(QPainter& p, const QRect& area) const;

    std::size_t mostPieces_;
    std::vector<Piece> pieces_; ///< in drawing order; a let-go piece has an empty area
    std::size_t live_ = 0;
    /// The live pieces by the top of their area: a piece inside another
    /// starts at one of the rows that other spans.
    std::map<int, std::vector<std::size_t>> byTop_;
    /// What the pieces drawn before the last flattening left, on a
    /// transparent ground; null until then.
    QImage flat_;
    qreal ratio_ = 1;
    QSize size_{1024, 1024};
};

} // namespace ui
