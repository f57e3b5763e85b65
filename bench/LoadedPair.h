#pragma once

// Two 1 MiB files of random bytes, every 100th byte different and the second
// 100 bytes shorter, open in a viewer in comparison mode: the pair the
// redraw benchmarks page through.

#include "BenchSupport.h"
#include "viewer/Viewer.h"

#include <cstring>
#include <vector>

namespace bench_support {

template <typename Front>
struct LoadedPair {
    static constexpr std::int64_t kSize = 1 << 20;

    ScratchDir dir;
    Front ui;
    viewer::Viewer v{ui};

    LoadedPair()
    {
        const std::vector<char> data = randomBytes(kSize, 3);
        writeFile(dir.file("a"), kSize, [&](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, data.data() + at, static_cast<std::size_t>(n));
        });
        writeFile(dir.file("b"), kSize - 100, [&](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, data.data() + at, static_cast<std::size_t>(n));
            for (std::int64_t i = (100 - at % 100) % 100; i < n; i += 100)
                out[i] = static_cast<char>(~out[i]);
        });
        v.state().lineHeight = 20;
        v.state().panelHeight = 360;
        v.openInto(0, dir.file("a"));
        v.openInto(1, dir.file("b"));
    }
};

} // namespace bench_support
