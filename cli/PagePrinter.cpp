#include "cli/PagePrinter.h"

// --- Project ---------------------------------------------------------------
#include "compare/BlockReader.h"
#include "dump/PageWalker.h"
#include "platform/Cp932.h"
#include "viewer/ClipboardText.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstring>
#include <limits>

namespace cli {

std::string PagePrinter::head(const std::string& path) const
{
    // The export with an empty image is exactly its head.
    const std::string cp932 = viewer::exportText(path, std::string());
    return style_.utf8 ? platform::cp932ToUtf8(cp932) : cp932;
}

namespace {

/// The page walk inlined together with its sink, so the sink's cursor and
/// counters live in registers instead of being reloaded after every byte
/// stored (a char store may alias anything the sink keeps in memory).
template <bool Utf8, bool Colour>
[[gnu::flatten]] char* walkInto(char* out, const Utf8Table* table, const std::uint8_t* data, std::int64_t count,
                                std::int64_t offset, const std::uint8_t* other, std::int64_t otherCount)
{
    PageSink<Utf8, Colour> sink(out, table);
    if (other)
        sink.compareWith(data, other, std::min(count, otherCount));
    dump::walkPage(data, count, offset, PagePrinter::kPageSize, sink);
    return sink.end();
}

#if defined(DUOSCOPE_HEX_SHUFFLE)
/// The same for a page without colours, compiled for SSSE3 as a whole so the
/// shuffled cells inline into it.
template <bool Utf8>
[[gnu::flatten, gnu::target("ssse3")]] char* walkShuffled(char* out, const Utf8Table* table,
                                                          const std::uint8_t* data, std::int64_t count,
                                                          std::int64_t offset)
{
    PageSink<Utf8, false, true> sink(out, table);
    dump::walkPage(data, count, offset, PagePrinter::kPageSize, sink);
    return sink.end();
}
#endif

} // namespace

void PagePrinter::page(const std::string& head, const std::uint8_t* data, std::int64_t count,
                       std::int64_t offset, const std::uint8_t* other, std::int64_t otherCount)
{
    out_.append(head);
    char* p = out_.reserve(kMaxPageBytes);
    const Utf8Table* t = style_.utf8;
    if (style_.colour)
        p = t ? walkInto<true, true>(p, t, data, count, offset, other, otherCount)
              : walkInto<false, true>(p, t, data, count, offset, other, otherCount);
#if defined(DUOSCOPE_HEX_SHUFFLE)
    else if (hex::shuffleAvailable())
        p = t ? walkShuffled<true>(p, t, data, count, offset) : walkShuffled<false>(p, t, data, count, offset);
#endif
    else
        p = t ? walkInto<true, false>(p, t, data, count, offset, nullptr, 0)
              : walkInto<false, false>(p, t, data, count, offset, nullptr, 0);
    out_.commitTo(p);
}

void PagePrinter::print(const std::vector<InputFile>& files, std::int64_t offset,
                        std::optional<std::int64_t> pages)
{
    std::vector<std::string> heads;
    std::vector<compare::BlockReader::File> sources;
    std::int64_t longest = 0;
    for (const InputFile& f : files) {
        heads.push_back(head(f.path()));
        sources.push_back({f.fd(), f.size(), "File \"" + f.path() + "\""});
        longest = std::max(longest, f.size());
    }
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    compare::BlockReader reader = sources.size() == 1 ? compare::BlockReader(sources[0], kBlock)
                                                      : compare::BlockReader(sources[0], sources[1], kBlock);
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t at = offset;
    for (std::int64_t k = 0; !pages || k < *pages; ++k) {
        if (k > 0) {
            if (at > kMax - kPageSize)
                break;
            at += kPageSize;
            if (at >= longest)
                break;
        }
        const compare::BlockReader::Bytes p = reader.bytesAt(at, kPageSize);
        if (files.size() == 1) {
            page(heads[0], p.data[0], p.count[0], at);
        } else {
            page(heads[0], p.data[0], p.count[0], at, p.data[1], p.count[1]);
            page(heads[1], p.data[1], p.count[1], at, p.data[0], p.count[0]);
        }
        if (!out_.open())
            return;
    }
}

} // namespace cli
