#pragma once

// A window for benchmarks whose panels draw nothing: fixed metrics, no
// pixels, so what is measured is the viewer's and the renderer's own work.

#include "FakeFrontend.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bench_support {

class NullCanvas : public dump::Canvas {
public:
    void setFontColour(dump::Colour) override {}
    void setBrushColour(dump::Colour) override {}
    void textOut(int, int, const std::string& s) override { benchmark::DoNotOptimize(s.data()); }
    int textWidth(const std::string& s) override { return 10 * static_cast<int>(s.size()); }
    int textHeight(const std::string&) override { return 20; }
    void fillRect(int, int, int, int) override {}
};

class NullFrontend : public testing_support::FakeFrontend {
public:
    dump::Canvas& panelCanvas(int panel) override { return null[panel]; }
    NullCanvas null[2];
};

} // namespace bench_support
