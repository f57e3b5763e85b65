/*
 * Copies aligner hunks into fixed-size records and back, and keeps their order through insertions
 * and removals. size_ says how many records count; chunks are added when the last one is full and
 * go only in clear(), so removals leave room that later additions use again.
 */
#include "viewer/HunkStore.h"

// --- System ----------------------------------------------------------------
#include <algorithm>

namespace viewer {

static_assert(sizeof(HunkStore::Record) <= 48, "a stored hunk stays within 48 bytes");

void HunkStore::push(const compare::Hunk& hunk)
{
    // True at 0, 1024 or 2048 records, unless removals have left a spare chunk.
    if (size_ == chunks_.size() * kChunk)
        chunks_.push_back(std::make_unique_for_overwrite<Record[]>(kChunk));
    Record& r = chunks_[size_ / kChunk][size_ % kChunk];
    // A place freed by erase still holds its old record, whose head bytes could run past the new
    // count.
    r = Record{};
    r.kind = hunk.kind;
    r.length = hunk.length;
    for (int f = 0; f < 2; ++f) {
        r.at[f] = hunk.at[f];
        const int n = std::clamp(hunk.head.count[f], 0, compare::RunHead::kBytes);
        r.count[f] = static_cast<std::uint8_t>(n);
        std::copy_n(hunk.head.bytes[f], n, r.head[f]);
    }
    ++size_;
}

void HunkStore::erase(std::size_t i)
{
    for (std::size_t j = i; j + 1 < size_; ++j)
        at(j) = (*this)[j + 1];
    --size_;
}

void HunkStore::insert(std::size_t i, const compare::Hunk& hunk)
{
    push(hunk);
    // The copy is needed because the loop below overwrites the last place, where push has put the
    // converted hunk.
    const Record r = back();
    for (std::size_t j = size_ - 1; j > i; --j)
        at(j) = (*this)[j - 1];
    at(i) = r;
}

void HunkStore::moveFrom(std::size_t i, int f, std::int64_t delta)
{
    for (std::size_t j = i; j < size_; ++j)
        at(j).at[f] += delta;
}

void HunkStore::clear()
{
    chunks_.clear();
    chunks_.shrink_to_fit();
    size_ = 0;
}

compare::Hunk HunkStore::hunk(std::size_t i) const
{
    const Record& r = (*this)[i];
    compare::Hunk h{r.kind, {r.at[0], r.at[1]}, r.length, {}};
    for (int f = 0; f < 2; ++f) {
        h.head.count[f] = r.count[f];
        std::copy_n(r.head[f], r.count[f], h.head.bytes[f]);
    }
    return h;
}

std::size_t HunkStore::memoryBytes() const
{
    return chunks_.size() * kChunk * sizeof(Record) + chunks_.capacity() * sizeof(chunks_[0]);
}

} // namespace viewer
