#pragma once

#include "dump/ByteClass.h"

#include <string>

namespace dump {

/// The drawing surface of one dump panel. Text is code page 932 bytes; every
/// text is drawn on an opaque ground of the brush colour, its top-left corner
/// at (x, y) in pixels.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void setFontColour(Colour c) = 0;
    virtual void setBrushColour(Colour c) = 0;
    virtual void textOut(int x, int y, const std::string& cp932) = 0;
    virtual int textWidth(const std::string& cp932) = 0;
    virtual int textHeight(const std::string& cp932) = 0;
    /// Fills [left, right) x [top, bottom) with the brush colour.
    virtual void fillRect(int left, int top, int right, int bottom) = 0;
};

} // namespace dump
