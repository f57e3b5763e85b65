#pragma once

// --- Project ---------------------------------------------------------------
#include "platform/ByteSource.h"

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace compare {

struct ResyncScratch;

/// Where two files agree again after a difference, under a new shift.
struct Resync {
    std::int64_t shift = 0; ///< file 2's offset minus file 1's from there on
    std::int64_t at = 0;    ///< file 1's offset where they agree again
    bool operator==(const Resync&) const = default;
};

/// What a place costs that skips skip bytes of file 1 and changes the
/// shift by d: the bytes passed over in the file that moves on further, so
/// an insertion of k and a deletion of k both cost k and a change of c
/// costs c (see findResync).
constexpr std::int64_t resyncCost(std::int64_t skip, std::int64_t d)
{
    return d > 0 ? skip + d : (skip > -d ? skip : -d);
}

/// Bounds of the search.
struct ResyncLimits {
    std::int64_t maxChange = 64 * 1024; ///< the new shift differs from the old by at most this
    std::int64_t agree = 32;            ///< bytes that must be equal
    /// File 2's new place is not before the one p faced (q + new shift >=
    /// p + shift), as in a list of edits, where file 2's offsets only grow.
    bool forward = false;
    /// The shift the files must reach by their ends (file 2's length minus
    /// file 1's), if the search should count what is left to insert or
    /// delete on the way there: a place that moves towards it then wins over
    /// one that only looks nearer here. In repeating content many shifts
    /// agree, and only this tells one insertion from a change followed by a
    /// second insertion at the end.
    std::optional<std::int64_t> towards;
};

/// The pure part: a holds file 1 from offset p on (the first difference),
/// b holds file 2 from offset bStart on. Looks for the pair (q, d), q >= p,
/// |d| <= maxChange, where a[q..q+agree) equals file 2's bytes at
/// q + shift + d, that skips the fewest bytes: the least of the bytes passed
/// over in whichever file moves on further (q - p + d when d > 0, else the
/// larger of q - p and -d), then the least |d|. An insertion of k bytes into
/// either file costs k and a change of c bytes c, so swapping the files
/// gives the mirrored answer. Runs of equal bytes match under many shifts;
/// this order picks the one that explains the difference best, not merely
/// the nearest shift. With towards set, each place also costs the change
/// of shift still needed after it, |towards - (shift + d)|; of places that
/// cost the same, the one nearer towards wins, and the place that reaches it
/// at once is always looked at.
/// Each lookup costs the logarithm of the places that look alike, so runs
/// of one byte or of a short pattern (zero or $FF padding) take no longer
/// than varied bytes.
std::optional<Resync> findResync(std::span<const std::uint8_t> a, std::int64_t p, std::span<const std::uint8_t> b,
                                 std::int64_t bStart, std::int64_t shift, const ResyncLimits& limits = {});
/// The same, keeping its memory in scratch for the next search.
std::optional<Resync> findResync(std::span<const std::uint8_t> a, std::int64_t p, std::span<const std::uint8_t> b,
                                 std::int64_t bStart, std::int64_t shift, const ResyncLimits& limits,
                                 ResyncScratch& scratch);

/// Reads what findResync needs around file 1's offset p (the first
/// difference under shift) and looks. Memory: a few hundred KiB whatever the
/// files. Throws platform::IoError with the file's path when a read fails
/// (its number, 1 or 2, when the path is empty).
std::optional<Resync> resyncFiles(const platform::ByteSource& fd1, std::int64_t len1, const platform::ByteSource& fd2,
                                  std::int64_t len2, std::int64_t p, std::int64_t shift, const ResyncLimits& limits = {},
                                  const std::string& path1 = {}, const std::string& path2 = {});
/// The same, keeping its memory in scratch for the next search.
std::optional<Resync> resyncFiles(const platform::ByteSource& fd1, std::int64_t len1, const platform::ByteSource& fd2,
                                  std::int64_t len2, std::int64_t p, std::int64_t shift, const ResyncLimits& limits,
                                  const std::string& path1,
                                  const std::string& path2, ResyncScratch& scratch);

} // namespace compare
