#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>

namespace dump {

/// A rectangle in pixels: [left, right) x [top, bottom).
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// Hex digits of the widest row address of a page of `bytes` bytes at
/// offset: at least seven, as every address prints. A page without rows
/// (no bytes, or a failed read) needs seven.
constexpr int pageAddressDigits(std::int64_t offset, std::int64_t bytes)
{
    if (bytes <= 0 || offset < 0)
        return 7;
    // Unsigned: an offset near the top of the range plus a page cannot wrap.
    std::uint64_t last = static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>((bytes - 1) / 16 * 16);
    int digits = 1;
    while ((last >>= 4) != 0)
        ++digits;
    return digits < 7 ? 7 : digits;
}

/// Where everything of a dump panel lies, in pixels, from the character
/// unit w (the width of "0123456789" divided by 10) and the row pitch h
/// (its height), both measured on the panel's canvas.
///
/// A page row holds the row address from x = 0, sixteen hex cells three
/// units apart from x = 10w, and the text column at x = 59w; its rows lie h
/// apart from y = 28 + h div 2. Above the page, the caption row stands at
/// y = 10 and sixteen blank bands follow it, band k (1 to 16) at
/// y = 14 + k·h.
///
/// Two things move this grid, neither of them at seven digits and a pitch
/// of 22 pixels or less: an address of more than seven digits moves the
/// cells, the text column and the body's right edge right by a unit per
/// extra digit, so the colon and a space always stand before the first
/// cell; and a caption taller than the 22 pixels left for it above the body
/// moves the body, its rows and the bands down by what it needs beyond them.
class PanelGrid {
public:
    constexpr PanelGrid(int w, int h, int addressDigits = kAddressDigits)
        : w_(w), h_(h), digits_(addressDigits > kAddressDigits ? addressDigits : kAddressDigits),
          shift_((digits_ - kAddressDigits) * w), drop_(h > kCaptionRoom ? h - kCaptionRoom : 0)
    {
    }

    /// Digits of a row address that the cells leave room for.
    static constexpr int kAddressDigits = 7;
    /// Pixels from the caption row's top to the body's that the caption may fill.
    static constexpr int kCaptionRoom = 22;

    constexpr int unit() const { return w_; }
    constexpr int pitch() const { return h_; }
    constexpr int addressDigits() const { return digits_; }
    /// Characters the address column has beyond the usual seven digits.
    constexpr int extraDigits() const { return digits_ - kAddressDigits; }

    /// The caption row's top.
    static constexpr int captionY() { return 10; }
    /// The top of blank band k, 1 to 16, under the caption.
    constexpr int bandY(int k) const { return captionY() + (h_ + 4) + (k - 1) * h_ + drop_; }

    /// The top of page row t, counted from 0.
    constexpr int rowY(std::int64_t t) const { return 28 + h_ / 2 + drop_ + static_cast<int>(t) * h_; }
    /// The left edge of a row address of `digits` digits: shorter addresses
    /// than the grid's widest stand right-aligned, so the colons line up.
    constexpr int addressX(int digits = kAddressDigits) const
    {
        const int own = digits < kAddressDigits ? kAddressDigits : digits;
        return own < digits_ ? (digits_ - own) * w_ : 0;
    }
    /// The left edge of hex cell c (0 to 15), or of where the cells of a
    /// partial row end when c is the count of its cells.
    constexpr int cellX(int c) const { return 10 * w_ + 3 * w_ * c + shift_; }
    /// The text column's left edge.
    constexpr int textX() const { return 59 * w_ + shift_; }

    /// The cell of page byte k: column k mod 16 of row k div 16.
    constexpr int byteX(std::int64_t k) const { return cellX(static_cast<int>(k % 16)); }
    constexpr int byteY(std::int64_t k) const { return rowY(k / 16); }

    /// The page body that a draw first fills white, down to panelHeight + 40.
    constexpr PixelRect body(int panelHeight) const { return {0, 32 + drop_, 80 * w_ + shift_, panelHeight + 40}; }
    /// The panel's area above the body, caption row included.
    constexpr PixelRect aboveBody(int panelWidth) const { return {0, 0, panelWidth, 32 + drop_}; }
    /// The panel's area right of the body.
    constexpr PixelRect rightOfBody(int panelWidth, int panelHeight) const
    {
        return {80 * w_ + shift_, 32 + drop_, panelWidth, panelHeight};
    }

private:
    int w_;
    int h_;
    int digits_;
    int shift_;
    int drop_;
};

} // namespace dump
