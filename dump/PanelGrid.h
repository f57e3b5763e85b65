#pragma once

#include <cstdint>

namespace dump {

/// A rectangle in pixels: [left, right) x [top, bottom).
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// Where everything of a dump panel lies, in pixels, from the character
/// unit w (the width of "0123456789" divided by 10) and the row pitch h
/// (its height), both measured on the panel's canvas.
///
/// A page row holds the row address from x = 0, sixteen hex cells three
/// units apart from x = 10w, and the text column at x = 59w; its rows lie h
/// apart from y = 28 + h div 2. Above the page, the caption row stands at
/// y = 10 and sixteen blank bands follow it, band k (1 to 16) at
/// y = 14 + k·h. An address of more than seven digits can move the cells and
/// the text column right by a unit per extra digit; with seven digits
/// (every grid the panels draw today) they stay where they are.
class PanelGrid {
public:
    constexpr PanelGrid(int w, int h, int addressDigits = kAddressDigits)
        : w_(w), h_(h), shift_(addressDigits > kAddressDigits ? (addressDigits - kAddressDigits) * w : 0)
    {
    }

    /// Digits of a row address that the cells leave room for.
    static constexpr int kAddressDigits = 7;

    constexpr int unit() const { return w_; }
    constexpr int pitch() const { return h_; }

    /// The caption row's top.
    static constexpr int captionY() { return 10; }
    /// The top of blank band k, 1 to 16, under the caption.
    constexpr int bandY(int k) const { return captionY() + (h_ + 4) + (k - 1) * h_; }

    /// The top of page row t, counted from 0.
    constexpr int rowY(std::int64_t t) const { return 28 + h_ / 2 + static_cast<int>(t) * h_; }
    /// The row address's left edge.
    static constexpr int addressX() { return 0; }
    /// The left edge of hex cell c (0 to 15), or of where the cells of a
    /// partial row end when c is the count of its cells.
    constexpr int cellX(int c) const { return 10 * w_ + 3 * w_ * c + shift_; }
    /// The text column's left edge.
    constexpr int textX() const { return 59 * w_ + shift_; }

    /// The cell of page byte k: column k mod 16 of row k div 16.
    constexpr int byteX(std::int64_t k) const { return cellX(static_cast<int>(k % 16)); }
    constexpr int byteY(std::int64_t k) const { return rowY(k / 16); }

    /// The page body that a draw first fills white, down to panelHeight + 40.
    constexpr PixelRect body(int panelHeight) const { return {0, 32, 80 * w_, panelHeight + 40}; }

private:
    int w_;
    int h_;
    int shift_;
};

} // namespace dump
