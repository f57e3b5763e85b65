/*
 * Keeps the hunks between two files in order and translates offsets of one file into the other
 * through them. Between two hunks the files are equal under one shift, file 2's offset minus file
 * 1's, which is read off the ends of the hunk before. The table fills through append and settle
 * until finish; after that append throws, and resolve and restore may change it. The searches rely
 * on the order that append enforces.
 */
#include "viewer/AlignmentTable.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>

namespace viewer {

using compare::HunkKind;

AlignmentTable::AlignmentTable(std::int64_t len1, std::int64_t len2) : len_{len1, len2}
{
    // Numbers the tables across the whole process, from 1; atomic, so tables made on different
    // threads still get different serials.
    static std::atomic<std::uint64_t> made{0};
    serial_ = ++made;
    if (len1 < 0 || len2 < 0)
        throw std::invalid_argument("alignment table: negative file length");
}

void AlignmentTable::append(const compare::Hunk& hunk)
{
    if (complete_)
        throw std::invalid_argument("alignment table: a hunk after the end");
    // The kind indexes totals_ below, so a value outside 0 to 2 has to be refused first.
    const int kind = static_cast<int>(hunk.kind);
    if (kind < 0 || kind > 2 || hunk.length <= 0)
        throw std::invalid_argument("alignment table: an empty hunk or one of no kind");
    HunkStore::Record r;
    r.kind = hunk.kind;
    r.length = hunk.length;
    for (int f = 0; f < 2; ++f) {
        r.at[f] = hunk.at[f];
        // The place is checked against the length before the extent is, and the room left is found
        // by subtraction, so a huge length cannot overflow a sum.
        if (hunk.at[f] < frontier(f) || hunk.at[f] > len_[f] || r.extent(f) > len_[f] - hunk.at[f])
            throw std::invalid_argument("alignment table: a hunk out of order or past a file's end");
    }
    // Only equal bytes lie between hunks, so both starts must differ by the last shift. After 5
    // bytes held by file 2 alone at 100/100, which end at 100/105, a hunk may start at 200/205 but
    // not at 200/200.
    if (hunk.at[1] - hunk.at[0] != lastShift())
        throw std::invalid_argument("alignment table: a hunk that leaves the shift of the equal bytes before it");
    hunks_.push(hunk);
    ++totals_[kind].places;
    totals_[kind].bytes += hunk.length;
}

void AlignmentTable::append(std::span<const compare::Hunk> batch)
{
    // When one hunk is refused, those before it in the batch stay in the table.
    for (const compare::Hunk& h : batch)
        append(h);
}

void AlignmentTable::resolve(std::size_t i, int edited)
{
    if (!complete_ || i >= hunks_.size())
        throw std::invalid_argument("alignment table: no such hunk to resolve");
    // Copied, because its kind and length are still needed once it is erased.
    const compare::Hunk h = hunks_.hunk(i);
    const std::int64_t delta = resolvedDelta(h, edited);
    hunks_.erase(i);
    // After the erase, i names the hunk that followed. With a delta of -5, the later hunks' places
    // in the edited file and its length all drop by 5.
    hunks_.moveFrom(i, edited, delta);
    len_[edited] += delta;
    --totals_[static_cast<int>(h.kind)].places;
    totals_[static_cast<int>(h.kind)].bytes -= h.length;
}

AlignmentTable::Standing AlignmentTable::standing(int file, std::int64_t at, std::int64_t n) const
{
    using Kind = Standing::Kind;
    if (!complete_ || n <= 0 || at < 0 || n > len_[file] - at)
        return {};
    // A hunk with no bytes of this file that lies exactly at the stretch's start ends there too,
    // so it is passed over and its shift already counts.
    const std::size_t i = firstEndingAfter(file, at);
    if (i < hunks_.size()) {
        const HunkStore::Record& h = hunks_[i];
        if (h.extent(file) > 0 && h.at[file] <= at && at + n <= h.end(file))
            return {Kind::InHunk, i, 0};
        if (h.at[file] < at + n)
            return {}; // the stretch ends (or a place of the other file's bytes lies) inside
    }
    // After hunk i - 1 the files are equal under its shift, up to hunk i
    // (or the ends), in both files alike.
    const std::int64_t shift = i == 0 ? 0 : hunks_[i - 1].end(1) - hunks_[i - 1].end(0);
    const std::int64_t other = file == 0 ? at + shift : at - shift;
    if (other < 0 || n > len_[1 - file] - other)
        return {};
    // The index given is that of the hunk after the stretch, or the number of hunks when none
    // follows.
    return {Kind::Equal, i, other};
}

void AlignmentTable::restore(std::size_t i, const compare::Hunk& hunk, int edited)
{
    if (!complete_ || i > hunks_.size())
        throw std::invalid_argument("alignment table: no place to restore a hunk");
    const std::int64_t delta = resolvedDelta(hunk, edited);
    // Undoes resolve, given the same index, hunk and edited file. The later hunks move back before
    // the insertion, so the restored one keeps the place it brings.
    hunks_.moveFrom(i, edited, -delta);
    hunks_.insert(i, hunk);
    len_[edited] -= delta;
    ++totals_[static_cast<int>(hunk.kind)].places;
    totals_[static_cast<int>(hunk.kind)].bytes += hunk.length;
}

void AlignmentTable::finish()
{
    complete_ = true;
}

void AlignmentTable::settle(std::int64_t upTo1)
{
    // Never goes back and never passes file 1's end, whatever order the calls come in.
    settled_ = std::max(settled_, std::min(upTo1, len_[0]));
}

std::int64_t AlignmentTable::frontier(int file) const
{
    if (complete_)
        return len_[file];
    const std::int64_t end = hunks_.empty() ? 0 : hunks_.back().end(file);
    const std::int64_t shift = lastShift();
    // settled_ counts in file 1, so file 2's frontier adds the last shift: 1,000 with a shift of 5
    // gives 1,005, or 1,003 if the file ends there. The last hunk's end may be further on than
    // either.
    const std::int64_t told = file == 0 ? settled_ : std::min(settled_ + shift, len_[1]);
    return std::max(end, told);
}

std::int64_t AlignmentTable::lastShift() const
{
    return hunks_.empty() ? 0 : hunks_.back().end(1) - hunks_.back().end(0);
}

std::size_t AlignmentTable::firstNotBefore(int file, std::int64_t offset) const
{
    // Ends never decrease, and a hunk that holds bytes of the file and ends
    // at offset is followed by any that has its place there.
    return hunks_.partitionPoint([&](const HunkStore::Record& r) {
        const std::int64_t end = r.end(file);
        return end < offset || (end == offset && r.extent(file) > 0);
    });
}

std::size_t AlignmentTable::firstEndingAfter(int file, std::int64_t offset) const
{
    // Unlike firstNotBefore, this also passes over a hunk without bytes of the file that lies at
    // offset itself.
    return hunks_.partitionPoint([&](const HunkStore::Record& r) { return r.end(file) <= offset; });
}

std::optional<std::size_t> AlignmentTable::found(std::size_t i, std::size_t size)
{
    return i < size ? std::optional<std::size_t>(i) : std::nullopt;
}

Counterpart AlignmentTable::counterpart(int file, std::int64_t offset) const
{
    const int other = 1 - file;
    const std::size_t i = firstNotBefore(file, offset);
    if (i < hunks_.size() && hunks_[i].at[file] <= offset) {
        const HunkStore::Record& r = hunks_[i];
        // Where both files hold bytes they face each other one by one: in a change at 100/105,
        // file 1's 103 faces 108. Where only one does, every offset in the hunk maps to the hunk's
        // single place in the other.
        if (r.extent(file) > 0 && r.extent(other) > 0)
            return {r.at[other] + (offset - r.at[file]), true};
        return {r.at[other], true};
    }
    std::int64_t shift = 0; // file 2's offset minus file 1's
    if (i > 0)
        shift = hunks_[i - 1].end(1) - hunks_[i - 1].end(0);
    // A later hunk proves the stretch before it final; otherwise the offset must lie before the
    // frontier. The translated offset is not clamped to the other file's length.
    const bool settled = i < hunks_.size() || complete_ || offset < frontier(file);
    return {file == 0 ? offset + shift : offset - shift, settled};
}

std::optional<std::size_t> AlignmentTable::hunkAt(int file, std::int64_t offset) const
{
    const std::size_t i = firstNotBefore(file, offset);
    if (i < hunks_.size() && hunks_[i].at[file] <= offset)
        return i;
    return std::nullopt;
}

std::optional<std::size_t> AlignmentTable::firstFrom(int file, std::int64_t offset) const
{
    return found(hunks_.partitionPoint([&](const HunkStore::Record& r) { return r.at[file] < offset; }), hunks_.size());
}

std::optional<std::size_t> AlignmentTable::lastBefore(int file, std::int64_t offset) const
{
    // The search gives the first hunk that starts at or after offset, so the one wanted is just
    // before it, if there is one.
    const std::size_t i = hunks_.partitionPoint([&](const HunkStore::Record& r) { return r.at[file] < offset; });
    return i > 0 ? std::optional<std::size_t>(i - 1) : std::nullopt;
}

std::optional<std::size_t> AlignmentTable::next(std::int64_t at1, std::int64_t at2) const
{
    // Hunks may share a start in one file: 5 bytes only in file 2 at 100/100, then bytes only in
    // file 1 at 100/105. Comparing both offsets tells them apart, so stepping on from 100/100
    // finds the second instead of skipping it.
    const std::pair place{at1, at2};
    return found(hunks_.partitionPoint([&](const HunkStore::Record& r) { return std::pair{r.at[0], r.at[1]} <= place; }),
                 hunks_.size());
}

std::optional<std::size_t> AlignmentTable::previous(std::int64_t at1, std::int64_t at2) const
{
    const std::pair place{at1, at2};
    const std::size_t i =
        hunks_.partitionPoint([&](const HunkStore::Record& r) { return std::pair{r.at[0], r.at[1]} < place; });
    return i > 0 ? std::optional<std::size_t>(i - 1) : std::nullopt;
}

} // namespace viewer
