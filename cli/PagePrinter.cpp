#include "cli/PagePrinter.h"

// --- Project ---------------------------------------------------------------
#include "cli/ControlEscape.h"
#include "compare/BlockReader.h"
#include "dump/PageWalker.h"
#include "platform/Cp932.h"
#include "platform/Errors.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace cli {

std::string PagePrinter::head(const std::string& path) const
{
    // The name may hold characters code page 932 lacks: "?" in that output;
    // and control characters, written out to keep it on its line.
    const std::string utf8 = dump::exportHead(escapeControls(path));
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
    if (const auto* sj = dynamic_cast<const text::ShiftJisCodec*>(style_.codec))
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
                        std::optional<std::int64_t> pages, std::int64_t shift)
{
    if (files.size() < 2)
        shift = 0;
    std::vector<std::string> heads;
    std::vector<compare::BlockReader::File> sources;
    for (const InputFile& f : files) {
        heads.push_back(head(f.path()));
        sources.push_back({f.fd(), f.size(), f.path()});
    }
    // The last page is the one that holds the last byte of either file, in
    // the first file's offsets.
    std::int64_t longest = files[0].size();
    if (files.size() == 2)
        longest = std::max(longest, files[1].size() - std::min(shift, files[1].size()));
    // Shifted, the files are read at different offsets: each by a reader of its own.
    compare::BlockReader reader = sources.size() == 1 || shift != 0
                                      ? compare::BlockReader(sources[0], blockSize)
                                      : compare::BlockReader(sources[0], sources[1], blockSize);
    std::optional<compare::BlockReader> second;
    if (shift != 0)
        second.emplace(sources[1], blockSize);
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kPagesPerReport = 1024;
    // What is printed at most: the pages asked for, up to the longer end.
    const std::int64_t asked = pages && *pages <= kMax / kPageSize ? *pages * kPageSize : kMax;
    const std::int64_t total = std::clamp<std::int64_t>(longest - offset, 0, asked);
    std::int64_t at = offset;
    for (std::int64_t k = 0; !pages || k < *pages; ++k) {
        if (k > 0) {
            if (at > kMax - kPageSize)
                break;
            at += kPageSize;
            if (at >= longest)
                break;
        }
        std::int64_t at2 = at;
        if (__builtin_add_overflow(at, shift, &at2))
            break;
        compare::BlockReader::Bytes p = reader.bytesAt(at, kPageSize);
        if (second) {
            const compare::BlockReader::Bytes q = second->bytesAt(at2, kPageSize);
            p.data[1] = q.data[0];
            p.count[1] = q.count[0];
        }
        // A file that shrank since it was measured would otherwise print
        // empty pages up to its old length.
        const std::int64_t from[2] = {at, at2};
        for (std::size_t f = 0; f < files.size(); ++f)
            if (p.count[f] < std::clamp<std::int64_t>(files[f].size() - from[f], 0, kPageSize))
                throw platform::IoError::cannotRead(sources[f].path, platform::kErrorUnexpectedEnd);
        if (files.size() == 1) {
            page(heads[0], p.data[0], p.count[0], at);
        } else {
            page(heads[0], p.data[0], p.count[0], at, p.data[1], p.count[1]);
            page(heads[1], p.data[1], p.count[1], at2, p.data[0], p.count[0]);
        }
        if (!out_.open())
            return;
        if (progress && k % kPagesPerReport == kPagesPerReport - 1)
            progress((k + 1) * kPageSize, total);
    }
}

} // namespace cli
