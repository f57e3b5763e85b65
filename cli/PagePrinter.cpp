#include "cli/PagePrinter.h"

// --- Project ---------------------------------------------------------------
#include "compare/BlockReader.h"
#include "dump/PageWalker.h"
#include "platform/Cp932.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstring>
#include <limits>

namespace cli {

std::string PagePrinter::head(const std::string& path) const
{
    // The name may hold characters code page 932 lacks: "?" in that output.
    const std::string utf8 = dump::exportHead(path);
    return style_.utf8 ? utf8 : platform::utf8ToCp932(utf8);
}

namespace {

/// The page walk inlined together with the formatter and the codec, so the
/// formatter's cursor and counters live in registers instead of being
/// reloaded after every byte stored (a char store may alias anything the
/// formatter keeps in memory).
template <class Codec, bool Utf8, bool Colour>
[[gnu::flatten]] char* walkInto(char* out, const Codec& codec, const std::uint8_t* data, std::int64_t count,
                                std::int64_t offset, const std::uint8_t* other, std::int64_t otherCount)
{
    dump::PageFormatter<Codec, Utf8, Colour> sink(out, codec);
    if (other)
        sink.compareWith(data, other, std::min(count, otherCount));
    dump::walkPage(codec, data, count, offset, PagePrinter::kPageSize, sink);
    return sink.end();
}

template <class Codec>
char* walkStyled(char* out, const Codec& codec, PageStyle style, const std::uint8_t* data, std::int64_t count,
                 std::int64_t offset, const std::uint8_t* other, std::int64_t otherCount)
{
    if (style.colour)
        return style.utf8 ? walkInto<Codec, true, true>(out, codec, data, count, offset, other, otherCount)
                          : walkInto<Codec, false, true>(out, codec, data, count, offset, other, otherCount);
    return style.utf8 ? walkInto<Codec, true, false>(out, codec, data, count, offset, nullptr, 0)
                      : walkInto<Codec, false, false>(out, codec, data, count, offset, nullptr, 0);
}

} // namespace

void PagePrinter::page(const std::string& head, const std::uint8_t* data, std::int64_t count,
                       std::int64_t offset, const std::uint8_t* other, std::int64_t otherCount)
{
    out_.append(head);
    char* const start = out_.reserve(kMaxPageBytes);
    char* p = start;
    // The Shift_JIS codec's own class, so its fast path inlines into the walk.
    if (const auto* sj = dynamic_cast<const dump::ShiftJisCodec*>(style_.codec))
        p = walkStyled(p, *sj, style_, data, count, offset, other, otherCount);
    else
        p = walkStyled(p, *style_.codec, style_, data, count, offset, other, otherCount);
    if (!style_.utf8 && style_.codec->columnIsUtf8()) {
        // Code page 932 asked for a column read in another encoding: its
        // characters in CP932, "?" where CP932 has none. Never longer.
        const std::string cp932 = platform::utf8ToCp932(std::string_view(start, static_cast<std::size_t>(p - start)));
        p = std::copy(cp932.begin(), cp932.end(), start);
    }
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
        sources.push_back({f.fd(), f.size(), compare::fileLabel(f.path())});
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
