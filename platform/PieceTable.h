#pragma once

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

/// Bytes that edits brought in, kept for as long as any content that holds
/// them lives. Stored in chunks that never move once written, so a content
/// read on another thread keeps plain pointers into them while the window
/// appends more (appending is for one thread only).
class EditBytes {
public:
    /// Copies bytes in; the pointer stays valid as long as this store.
    const std::uint8_t* keep(std::span<const std::uint8_t> bytes);
    /// Heap bytes held.
    std::size_t memoryBytes() const { return held_; }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 20;
    std::vector<std::unique_ptr<std::uint8_t[]>> chunks_; ///< kChunk each, filled in turn
    std::vector<std::unique_ptr<std::uint8_t[]>> large_;  ///< one large edit each
    std::size_t used_ = 0; ///< bytes used of the last chunk
    std::size_t held_ = 0;
};

/// One stretch of an edited content: bytes of the file from fileOffset, or
/// bytes an edit brought (data set).
struct Piece {
    std::int64_t length = 0;
    std::int64_t fileOffset = 0;
    const std::uint8_t* data = nullptr;

    bool operator==(const Piece&) const = default;
};

/// A file's content with edits over it, as a piece table: the unchanged
/// file's stretches and the edits' bytes, in order. A table never changes;
/// an edit makes a new one (sharing the edits' bytes), so a long operation
/// on another thread reads the one it was given while the window edits on.
/// Memory grows with the edits (a piece each side of every edit), never
/// with the file.
class PieceTable {
public:
    /// The file of fileLength bytes, unchanged.
    explicit PieceTable(std::int64_t fileLength);

    /// The length the file had: what the unchanged stretches are read from.
    std::int64_t fileLength() const { return fileLength_; }
    /// The length of the edited content.
    std::int64_t length() const { return length_; }
    /// The pieces in order; adjacent ones never continue each other.
    const std::vector<Piece>& pieces() const { return pieces_; }
    /// True when the content is the file's, byte for byte in place (no
    /// edit, or edits undone).
    bool unchanged() const;

    /// The pieces that make [at, at + n) of the content (clipped to it).
    std::vector<Piece> slice(std::int64_t at, std::int64_t n) const;
    /// A table with [at, at + removed) replaced by the pieces given (which
    /// may come from slice(), of this or an older table). Throws
    /// std::out_of_range when the stretch does not lie within the content.
    std::shared_ptr<const PieceTable> replaced(std::int64_t at, std::int64_t removed,
                                               std::span<const Piece> inserted) const;

    /// Reads up to n bytes of the content at offset into buf: the file's
    /// stretches with pread on fd. The number read (fewer only at the end
    /// of the content or where the file ended early), or -1 with errno set.
    std::int64_t read(int fd, std::int64_t offset, void* buf, std::int64_t n) const;

    /// Keeps alive the bytes the pieces point into.
    void keepAlive(std::shared_ptr<const EditBytes> bytes) { bytes_ = std::move(bytes); }

private:
    PieceTable() = default;
    /// The index of the piece that holds offset (pieces_.size() at the end).
    std::size_t pieceAt(std::int64_t offset) const;

    std::vector<Piece> pieces_;
    std::vector<std::int64_t> starts_; ///< where each piece starts in the content
    std::int64_t fileLength_ = 0;
    std::int64_t length_ = 0;
    std::shared_ptr<const EditBytes> bytes_;
};

} // namespace platform
