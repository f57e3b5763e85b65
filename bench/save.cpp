// A safe save of a 256 MiB file with a few in-memory edits (saveOver:
// copy_file_range into a temporary file, fsync, rename, folder sync) beside
// `cp --reflink=never` of the same file on the same disk in the same run,
// and beside cp followed by `sync FILE`, which syncs the copy as the save
// does its file. Each of them starts after a sync of everything, so none
// pays for what another left to be written back. Each iteration times all three; the counters are their
// times and the save's time over each yardstick's.
// --size-mib=N changes the size (first on the command line).

#include "BenchSupport.h"
#include "platform/FileHandle.h"
#include "platform/SafeSave.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::int64_t sizeBytes = std::int64_t{256} << 20;

struct Files {
    bench_support::ScratchDir dir;
    std::string doc = dir.file("doc.bin"), copy = dir.file("copy.bin");

    Files()
    {
        const std::vector<char> block = bench_support::randomBytes(std::size_t{1} << 20, 7);
        bench_support::writeFile(doc, sizeBytes, [&](std::int64_t at, char* out, std::int64_t n) {
            std::memcpy(out, block.data(), static_cast<std::size_t>(n));
            std::memcpy(out, &at, sizeof at); // every block distinct
        });
        bench_support::warm(doc);
    }
};

Files* files = nullptr;

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// The original in four stretches with an edit of 16 bytes between each two.
std::vector<platform::SaveExtent> editedContent(const std::uint8_t* edit)
{
    std::vector<platform::SaveExtent> content;
    const std::int64_t quarter = sizeBytes / 4;
    for (int k = 0; k < 4; ++k) {
        const std::int64_t from = k * quarter + (k > 0 ? 16 : 0);
        const std::int64_t to = k == 3 ? sizeBytes : (k + 1) * quarter;
        content.push_back({from, nullptr, to - from});
        if (k < 3)
            content.push_back({0, edit, 16});
    }
    return content;
}

void BM_SaveBesideCp(benchmark::State& state)
{
    std::uint8_t edit[16];
    std::memset(edit, 0xED, sizeof edit);
    const std::vector<platform::SaveExtent> content = editedContent(edit);
    double save = 0, cp = 0, cpSync = 0;
    for (auto _ : state) {
        platform::FileHandle handle;
        if (!handle.open(files->doc)) {
            state.SkipWithError("cannot open the file");
            break;
        }
        const platform::FileLook look = handle.look();
        // Each starts with nothing waiting to be written back: what the one
        // before left dirty would otherwise be paid by the next.
        ::sync();
        auto t0 = std::chrono::steady_clock::now();
        try {
            platform::saveOver(files->doc, {handle.id(), look.length, look.written}, handle.fd(), content, {});
        } catch (const platform::IoError& e) {
            state.SkipWithError(e.what());
            break;
        }
        const double saved = secondsSince(t0);
        handle.close();

        ::unlink(files->copy.c_str()); // cp makes a new file, as the save does
        ::sync();
        t0 = std::chrono::steady_clock::now();
        const bool copied = bench_support::runChild({"cp", "--reflink=never", files->doc, files->copy}).status == 0;
        const double copiedIn = secondsSince(t0);
        const bool synced = bench_support::runChild({"sync", files->copy}).status == 0;
        const double syncedIn = secondsSince(t0);
        if (!copied || !synced) {
            state.SkipWithError("cp or sync failed");
            break;
        }
        state.SetIterationTime(saved);
        save += saved;
        cp += copiedIn;
        cpSync += syncedIn;
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["save_ms"] = save / n * 1e3;
        state.counters["cp_ms"] = cp / n * 1e3;
        state.counters["cp_sync_ms"] = cpSync / n * 1e3;
        state.counters["save_per_cp"] = save / cp;
        state.counters["save_per_cp_sync"] = save / cpSync;
    }
    state.SetBytesProcessed(state.iterations() * sizeBytes);
}

BENCHMARK(BM_SaveBesideCp)->Iterations(2)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args{argv, argv + argc};
    sizeBytes = bench_support::takeSizeMiB(args, sizeBytes);
    if (sizeBytes < 0)
        return 2;
    Files f;
    files = &f;
    bench_support::MedianReporter reporter;
    bench_support::runAll(static_cast<int>(args.size()), args.data(), reporter,
                          {"--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"});
    const double save = reporter.counter("BM_SaveBesideCp", "save_ms");
    if (save > 0)
        std::printf("\nsafe save of %lld MiB: %.0f ms; cp --reflink=never %.0f ms (%.2f x), cp + sync %.0f ms (%.2f x)\n",
                    static_cast<long long>(sizeBytes >> 20), save, reporter.counter("BM_SaveBesideCp", "cp_ms"),
                    reporter.counter("BM_SaveBesideCp", "save_per_cp"), reporter.counter("BM_SaveBesideCp", "cp_sync_ms"),
                    reporter.counter("BM_SaveBesideCp", "save_per_cp_sync"));
    files = nullptr;
    return 0;
}
