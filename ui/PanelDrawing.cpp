#include "ui/PanelDrawing.h"

// --- Qt --------------------------------------------------------------------
#include <QPainter>

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <utility>

namespace ui {

PanelDrawing::PanelDrawing(std::size_t mostPieces) : mostPieces_(std::max<std::size_t>(mostPieces, 1)) {}

void PanelDrawing::add(Piece piece)
{
    if (piece.area.isEmpty())
        return;
    dropCovered(piece.area);
    if (!flat_.isNull() && piece.area.contains(QRect(QPoint(0, 0), flat_.deviceIndependentSize().toSize())))
        flat_ = QImage();
    if (live_ >= mostPieces_)
        flatten();
    byTop_[piece.area.top()].push_back(pieces_.size());
    pieces_.push_back(std::move(piece));
    ++live_;
    // Let-go pieces are only marked; they are swept out once they are as
    // many as the live ones, so each is moved at most a few times.
    if (pieces_.size() > 2 * live_ + 64)
        compact();
}

void PanelDrawing::dropCovered(const QRect& area)
{
    for (auto row = byTop_.lower_bound(area.top()); row != byTop_.end() && row->first <= area.bottom();) {
        std::vector<std::size_t>& at = row->second;
        const auto gone = std::remove_if(at.begin(), at.end(), [&](std::size_t i) {
            if (!area.contains(pieces_[i].area))
                return false;
            pieces_[i] = Piece{};
            --live_;
            return true;
        });
        at.erase(gone, at.end());
        row = at.empty() ? byTop_.erase(row) : std::next(row);
    }
}

void PanelDrawing::compact()
{
    std::vector<Piece> kept;
    kept.reserve(live_);
    byTop_.clear();
    for (Piece& piece : pieces_) {
        if (piece.area.isEmpty())
            continue;
        byTop_[piece.area.top()].push_back(kept.size());
        kept.push_back(std::move(piece));
    }
    pieces_ = std::move(kept);
}

void PanelDrawing::flatten()
{
    // Only what lies on the panel is kept: what a piece drew past its edge
    // is never seen, as on a picture of the panel's size.
    const QRect panel(QPoint(0, 0), size_);
    QRect bounds;
    for (const Piece& piece : pieces_)
        bounds |= piece.area & panel;
    if (!flat_.isNull())
        bounds |= QRect(QPoint(0, 0), flat_.deviceIndependentSize().toSize());
    QImage next;
    if (!bounds.isEmpty()) {
        bounds.setTopLeft(QPoint(0, 0));
        next = QImage(bounds.size() * ratio_, QImage::Format_ARGB32_Premultiplied);
        if (next.isNull()) { // no memory for it: the pieces stay, and the bound grows
            mostPieces_ += live_;
            return;
        }
        next.setDevicePixelRatio(ratio_);
        next.fill(Qt::transparent);
        QPainter p(&next);
        if (!flat_.isNull())
            p.drawImage(0, 0, flat_);
        paintPieces(p, bounds);
    }
    flat_ = std::move(next);
    pieces_.clear();
    byTop_.clear();
    live_ = 0;
}

void PanelDrawing::clear()
{
    pieces_.clear();
    byTop_.clear();
    live_ = 0;
    flat_ = QImage();
}

void PanelDrawing::paint(QPainter& p, const QRect& area, const QColor& ground) const
{
    // The pieces that meet area may reach past it, over later ones that do not.
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.fillRect(area, ground);
    if (!flat_.isNull())
        p.drawImage(QPointF(0, 0), flat_);
    paintPieces(p, area);
    p.restore();
}

void PanelDrawing::paintPieces(QPainter& p, const QRect& area) const
{
    for (const Piece& piece : pieces_) {
        if (piece.area.isEmpty() || !piece.area.intersects(area))
            continue;
        p.fillRect(piece.area, piece.ground);
        if (piece.glyphs.empty())
            continue;
        p.setPen(piece.ink);
        for (const Glyphs& g : piece.glyphs) {
            if (g.clip.isEmpty()) {
                p.drawGlyphRun(QPointF(0, 0), g.run);
                continue;
            }
            p.save();
            p.setClipRect(g.clip, Qt::IntersectClip);
            p.drawGlyphRun(QPointF(0, 0), g.run);
            p.restore();
        }
    }
}

} // namespace ui
