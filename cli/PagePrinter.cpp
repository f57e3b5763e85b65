#include "cli/PagePrinter.h"

// --- Project ---------------------------------------------------------------
#include "cli/BlockReader.h"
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
    // The export with an empty image is exactly its head. The name may hold
    // characters code page 932 lacks: "?" in that output.
    const std::string name = platform::pathDisplayText(path);
    const std::string body = viewer::exportBody(std::string());
    return style_.utf8 ? name + platform::cp932ToUtf8(body) : platform::utf8ToCp932(name) + body;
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
    std::vector<BlockReader> readers;
    std::vector<std::string> heads;
    std::int64_t longest = 0;
    for (const InputFile& f : files) {
        readers.emplace_back(f);
        heads.push_back(head(f.path()));
        longest = std::max(longest, f.size());
    }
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
        BlockReader::Bytes page1 = readers[0].at(at, kPageSize);
        if (readers.size() == 1) {
            page(heads[0], page1.data, page1.count, at);
        } else {
            const BlockReader::Bytes page2 = readers[1].at(at, kPageSize);
            page(heads[0], page1.data, page1.count, at, page2.data, page2.count);
            page(heads[1], page2.data, page2.count, at, page1.data, page1.count);
        }
        if (!out_.open())
            return;
    }
}

} // namespace cli
