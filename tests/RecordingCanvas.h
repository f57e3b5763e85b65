#pragma once

#include "dump/Canvas.h"

#include <string>
#include <vector>

namespace testing_support {

/// A canvas with fixed metrics that records every text drawn, with the
/// colours in force, so tests can check positions and colours exactly.
/// Every character is w pixels wide, every text h pixels high.
class RecordingCanvas : public dump::Canvas {
public:
    struct Op {
        enum Kind { Text, Fill } kind;
        int x, y, right, bottom;
        std::string text;
        dump::Colour font, brush;
    };

    RecordingCanvas(int w = 10, int h = 20) : w_(w), h_(h) {}

    void setFontColour(dump::Colour c) override { font_ = c; }
    void setBrushColour(dump::Colour c) override { brush_ = c; }
    void textOut(int x, int y, const std::string& s) override
    {
        ops.push_back({Op::Text, x, y, 0, 0, s, font_, brush_});
    }
    int textWidth(const std::string& s) override { return w_ * static_cast<int>(s.size()); }
    int textHeight(const std::string&) override { return h_; }
    void fillRect(int l, int t, int r, int b) override { ops.push_back({Op::Fill, l, t, r, b, {}, font_, brush_}); }

    /// The last text drawn at (x, y), or nullptr.
    const Op* textAt(int x, int y) const
    {
        for (auto it = ops.rbegin(); it != ops.rend(); ++it)
            if (it->kind == Op::Text && it->x == x && it->y == y)
                return &*it;
        return nullptr;
    }

    std::vector<Op> ops;
    dump::Colour font_ = dump::Colour::Black;
    dump::Colour brush_ = dump::Colour::White;

private:
    int w_;
    int h_;
};

} // namespace testing_support
