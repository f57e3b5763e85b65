#pragma once

// --- Project ---------------------------------------------------------------
#include "compare/DiffScan.h"
#include "compare/PatternScan.h"
#include "compare/ScanResults.h"

// --- System ----------------------------------------------------------------
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace compare {

/// How the bytes of a pattern line up with the characters of the file.
enum class CharacterLayout {
    Bytes,    ///< any byte may begin a match (hex bytes, and encodings where that is safe)
    ShiftJis, ///< code page 932: a lead byte $81-$9F or $E0-$FC and a trail byte $40-$7E or $80-$FC form one character
    Utf16LE,  ///< two-byte units from the file's start, low byte first
    Utf16BE,  ///< two-byte units from the file's start, high byte first
};

/// The layout a text pattern in the encoding iconv calls `encoding` needs.
/// UTF-8, EUC-JP and the single-byte tables are Bytes: an ASCII byte is
/// always a character of its own there, so folding ASCII case is safe.
CharacterLayout characterLayoutOf(std::string_view encoding);

/// How a Finder matches.
struct FindRules {
    /// ASCII letters match either case, where they are characters of their
    /// own (never the second byte of a Shift_JIS character, nor a byte of a
    /// UTF-16 unit above U+007F).
    bool ignoreCase = false;
    /// With a layout other than Bytes, a match starts only where a character
    /// starts, read from the file's first byte.
    CharacterLayout layout = CharacterLayout::Bytes;
};

/// Finds a byte pattern in one open file, forwards or backwards, reading
/// large blocks that overlap by the pattern's length less one, so a match
/// across a block edge is seen whole exactly once. Matches may overlap.
///
/// The descriptor is borrowed, never closed. Checks the cancel flag and
/// reports progress once per block, as DiffScan does; a cancelled search
/// reports nothing it found. A hole of a sparse file (where the file system
/// tells holes apart) is passed over in one step: it reads as zeros, so
/// only its last bytes can begin a match of a pattern with a byte other
/// than zero, and a pattern of zeros matches at every place in it. A read
/// failure, or a file that ends before its length, throws platform::IoError.
class Finder {
public:
    /// Bytes searched per block: large enough that the reads cost little
    /// beside the search itself.
    static constexpr std::size_t kDefaultBlock = std::size_t{1} << 20;
    /// Default bytes a helper thread takes at a time (see setThreads).
    static constexpr std::int64_t kDefaultStripe = std::int64_t{4} << 20;

    using Progress = DiffScan::Progress;

    /// An empty pattern throws std::invalid_argument. With ignoreCase, ASCII
    /// letters match either case; other bytes match only themselves. Every
    /// byte counts alone (CharacterLayout::Bytes).
    /// fd: the file's bytes (a descriptor, or an edited content over it).
    Finder(platform::ByteSource fd, std::int64_t length, std::string pattern, bool ignoreCase = false,
           std::size_t blockSize = kDefaultBlock);
    /// A pattern matched by rules: a text's bytes lined up with the file's
    /// characters.
    Finder(platform::ByteSource fd, std::int64_t length, std::string pattern, FindRules rules,
           std::size_t blockSize = kDefaultBlock);
    ~Finder();
    Finder(Finder&&) noexcept;
    Finder& operator=(Finder&&) noexcept;
    Finder(const Finder&) = delete;
    Finder& operator=(const Finder&) = delete;

    /// The file's path (native bytes) for read errors, which otherwise call
    /// it File-1.
    void nameFile(std::string path);
    /// Checked once per block; nullptr (the default) never cancels.
    void setCancelFlag(const std::atomic<bool>* cancel);
    /// Called from the searching thread once per block.
    void setProgress(Progress progress);
    /// Compares with unit alone from now on (see PatternScan::force), so
    /// that tests can give every unit the same inputs; false when the
    /// processor lacks it. Without it the widest unit runs, helped by
    /// memchr and memmem.
    bool scanWith(PatternScan::Unit unit);
    /// With threads > 1 (1 is the default), a search forwards (next,
    /// forEach) in a regular file more than two stripes long has a helper
    /// thread read every other stripe ahead of it: where that holds none of
    /// the pattern's places, the search jumps over it. stripe is rounded up
    /// to whole blocks (small values are for tests). The answers are the
    /// same; progress still comes from the searching thread.
    void setThreads(int threads, std::int64_t stripe = kDefaultStripe);
    /// The threads the last search forwards read with.
    int threadsUsed() const;

    std::int64_t patternLength() const;

    /// The first match that starts at `from` or later (from < 0 counts as 0).
    FindResult next(std::int64_t from);
    /// The last match that starts before `before`.
    FindResult prev(std::int64_t before);

    /// Calls visit with each match's offset from `from` on, in file order;
    /// visit returns false to stop (Stopped). A visit that reaches the end
    /// is Found.
    ScanStatus forEach(std::int64_t from, const std::function<bool(std::int64_t)>& visit);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace compare
