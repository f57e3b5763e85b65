#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/ByteClass.h"
#include "text/TextCodec.h"

// --- System ----------------------------------------------------------------
#include <string>

namespace dump {

/// The drawing surface of one dump panel. Text is in the bytes of the text
/// codec set (code page 932 unless another is set); every text is drawn on
/// an opaque ground of the brush colour, its top-left corner at (x, y) in
/// pixels.
class Canvas {
public:
    virtual ~Canvas() = default;

    /// The codec of the texts drawn from now on, which splits them into
    /// characters on cells; Shift_JIS until set.
    virtual void setTextCodec(const text::TextCodec& codec) { (void)codec; }
    virtual void setFontColour(Colour c) = 0;
    virtual void setBrushColour(Colour c) = 0;
    virtual void textOut(int x, int y, const std::string& cp932) = 0;
    virtual int textWidth(const std::string& cp932) = 0;
    virtual int textHeight(const std::string& cp932) = 0;
    /// Fills [left, right) x [top, bottom) with the brush colour.
    virtual void fillRect(int left, int top, int right, int bottom) = 0;
};

} // namespace dump
