#pragma once

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace compare {

/// Finds where a pattern's bytes stand in memory, many places at a time:
/// the pattern's first and last bytes are compared at every place a vector
/// register holds, and only the places where both agree have their middle
/// compared. Each byte of the pattern matches itself, or with a fold both
/// cases of an ASCII letter.
///
/// The widest unit the processor has is chosen once, at run time; a
/// portable byte-at-a-time unit is always there. Where the filter finds
/// many places that are no match (content that repeats the pattern's ends),
/// the rest of the search goes to memmem, whose time never grows with the
/// pattern's length; a single byte without a fold goes to memchr.
class PatternScan {
public:
    /// How many places one step compares, narrowest first.
    enum class Unit {
        Scalar, ///< one place a step, portable
        Sse2,   ///< 16 places (every x86-64 processor)
        Avx2,   ///< 32 places
        Avx512, ///< 64 places (AVX-512 BW)
    };

    /// pattern is not empty. foldAt[j] (missing: false): byte j is an ASCII
    /// letter that matches in either case.
    PatternScan(std::string pattern, const std::vector<bool>& foldAt);

    /// The widest unit this processor runs.
    static Unit widest();
    /// Whether this processor runs unit.
    static bool runs(Unit unit);

    /// From now on every search runs on unit alone, without memchr or
    /// memmem, so that tests can give each unit the same inputs. False (and
    /// nothing changes) when the processor lacks it.
    bool force(Unit unit);

    std::int64_t length() const { return static_cast<std::int64_t>(pattern_.size()); }

    /// The first place p in [from, n - length()] where the pattern stands in
    /// data[0, n), or -1 when there is none.
    std::int64_t first(const std::uint8_t* data, std::int64_t n, std::int64_t from);

    /// What the units share: the pattern's bytes under their folds.
    struct Needle {
        std::string bytes;           ///< the pattern, folded letters in lower case
        std::vector<std::uint8_t> or_; ///< per byte: $20 where a letter folds, else 0
        bool folds = false;          ///< any letter folds
        std::int64_t m = 0;

        /// Whether data[p, p + m) holds the pattern.
        bool at(const std::uint8_t* data) const;
    };

    /// A unit's search: the first match in [from, n - m], -1 when none, or
    /// (with a budget) where it gave up, for a search that needs no filter.
    struct Outcome {
        std::int64_t at = -1;
        bool gaveUp = false;
    };

private:
    Outcome byLibrary(const std::uint8_t* data, std::int64_t n, std::int64_t from);

    std::string pattern_;
    Needle needle_;
    Unit unit_;
    bool forced_ = false;
    std::vector<std::uint8_t> folded_; ///< a stretch of data with its letters folded, for memmem
};

} // namespace compare
