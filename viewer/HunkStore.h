#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/Aligner.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace viewer {

/// Bytes of file f (0 or 1) that a hunk of this kind holds: a change holds
/// bytes in both files, an insertion only in file 2, a deletion only in file 1.
constexpr bool hunkHolds(compare::HunkKind kind, int f)
{
    return kind == compare::HunkKind::Changed || (f == 0 ? kind == compare::HunkKind::Deleted
                                                          : kind == compare::HunkKind::Inserted);
}

/// Hunks kept compactly, in the order they were added: 48 bytes each, in
/// chunks of kChunk, so the memory is what they fill plus at most one chunk
/// (a growing vector would copy everything now and then and could hold
/// twice what it needs). Binary searches run over the index.
class HunkStore {
public:
    static constexpr std::size_t kChunk = 1024;

    /// One hunk as stored: the first bytes and their counts without padding.
    struct Record {
        std::int64_t at[2] = {0, 0};
        std::int64_t length = 0;
        std::uint8_t head[2][compare::RunHead::kBytes] = {};
        std::uint8_t count[2] = {0, 0};
        compare::HunkKind kind = compare::HunkKind::Changed;

        /// Bytes of file f the hunk covers (0 on the side that holds none).
        std::int64_t extent(int f) const { return hunkHolds(kind, f) ? length : 0; }
        /// Where the hunk ends in file f.
        std::int64_t end(int f) const { return at[f] + extent(f); }
    };

    void push(const compare::Hunk& hunk);
    void clear();
    /// Takes record i out; those after it move down (O(n)).
    void erase(std::size_t i);
    /// Puts hunk in at i; those from i on move up (O(n)).
    void insert(std::size_t i, const compare::Hunk& hunk);
    /// Adds delta to file f's offset of every record from i on.
    void moveFrom(std::size_t i, int f, std::int64_t delta);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Record& operator[](std::size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    Record& at(std::size_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const Record& back() const { return (*this)[size_ - 1]; }
    /// The hunk i as the aligner reported it.
    compare::Hunk hunk(std::size_t i) const;

    /// The first index in [0, size()) at which pred(record) is false, for a
    /// pred that is true up to some index and false from there; size() when
    /// it is true throughout.
    template <class Pred>
    std::size_t partitionPoint(Pred pred) const
    {
        std::size_t lo = 0;
        std::size_t hi = size_;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (pred((*this)[mid]))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    /// Heap bytes the store holds now (chunks and their index).
    std::size_t memoryBytes() const;

private:
    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::size_t size_ = 0;
};

} // namespace viewer
