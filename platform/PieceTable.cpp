/*
 * Represents an edited file as an ordered list of stretches, each backed by the file on disk or by
 * bytes held in memory. An edit's bytes are first copied into the chunk store, then spliced in by
 * replaced(), which slices this table around the edit and builds a new one. Lookups rely on
 * starts_ running parallel to pieces_, beginning at 0 and strictly ascending, so no empty piece
 * may enter the list.
 */
#include "platform/PieceTable.h"

// --- Project ---------------------------------------------------------------
#include "platform/ReadAt.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace platform {

const std::uint8_t* EditBytes::keep(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return nullptr;
    std::uint8_t* out = nullptr;
    // Anything up to a quarter chunk (262144 bytes) is packed into shared chunks, so the tail
    // abandoned when an edit doesn't fit is always shorter than that.
    if (bytes.size() > kChunk / 4) {
        // A large edit gets a block of its own, so no chunk wastes much.
        large_.push_back(std::make_unique<std::uint8_t[]>(bytes.size()));
        held_ += bytes.size();
        out = large_.back().get();
    } else {
        if (chunks_.empty() || bytes.size() > kChunk - used_) {
            chunks_.push_back(std::make_unique<std::uint8_t[]>(kChunk));
            held_ += kChunk;
            used_ = 0;
        }
        out = chunks_.back().get() + used_;
        used_ += bytes.size();
    }
    std::memcpy(out, bytes.data(), bytes.size());
    return out;
}

PieceTable::PieceTable(std::int64_t fileLength) : fileLength_(fileLength), length_(fileLength)
{
    if (fileLength > 0) {
        pieces_.push_back(Piece{fileLength, 0, nullptr});
        starts_.push_back(0);
    }
}

bool PieceTable::unchanged() const
{
    if (length_ != fileLength_)
        return false;
    // Equal length is not enough, since overwriting one byte keeps it; the content must also be
    // one file piece from offset 0, or nothing at all.
    return pieces_.empty() || (pieces_.size() == 1 && !pieces_[0].data && pieces_[0].fileOffset == 0);
}

std::size_t PieceTable::pieceAt(std::int64_t offset) const
{
    // Finds the first start past offset and steps back one: with starts 0, 10, 15, offset 10 gives
    // piece 1. Needs a non-empty table and offset >= 0, or the subtraction wraps.
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

std::vector<Piece> PieceTable::slice(std::int64_t at, std::int64_t n) const
{
    std::vector<Piece> out;
    at = std::clamp<std::int64_t>(at, 0, length_);
    n = std::clamp<std::int64_t>(n, 0, length_ - at);
    if (n == 0)
        return out;
    // With pieces of 10 and 5 bytes, slice(8, 4) takes 2 bytes from each; only the first piece can
    // be entered midway.
    for (std::size_t i = pieceAt(at); n > 0; ++i) {
        const std::int64_t into = at - starts_[i];
        const std::int64_t take = std::min(pieces_[i].length - into, n);
        Piece p = pieces_[i];
        p.length = take;
        if (p.data)
            p.data += into;
        else
            p.fileOffset += into;
        out.push_back(p);
        at += take;
        n -= take;
    }
    return out;
}

namespace {

/// Whether b goes on where a ends, so the two are one piece.
bool continues(const Piece& a, const Piece& b)
{
    // Consecutive small edits often lie back to back in a chunk, so typed bytes merge into one
    // piece.
    if (a.data || b.data)
        return a.data && b.data && a.data + a.length == b.data;
    return a.fileOffset + a.length == b.fileOffset;
}

void append(std::vector<Piece>& out, const Piece& p)
{
    if (p.length <= 0)
        return;
    if (!out.empty() && continues(out.back(), p))
        out.back().length += p.length;
    else
        out.push_back(p);
}

} // namespace

std::shared_ptr<const PieceTable> PieceTable::replaced(std::int64_t at, std::int64_t removed,
                                                       std::span<const Piece> inserted) const
{
    // Compares with length_ - at because at + removed could overflow.
    if (at < 0 || removed < 0 || at > length_ || removed > length_ - at)
        throw std::out_of_range("edit outside the content");
    std::vector<Piece> before = slice(0, at);
    std::vector<Piece> after = slice(at + removed, length_ - at - removed);
    std::shared_ptr<PieceTable> t(new PieceTable());
    t->fileLength_ = fileLength_;
    // The store is inherited from this table, so inserted data must live in it or be kept alive
    // elsewhere.
    t->bytes_ = bytes_;
    t->pieces_.reserve(before.size() + inserted.size() + after.size());
    for (const Piece& p : before)
        append(t->pieces_, p);
    for (const Piece& p : inserted)
        append(t->pieces_, p);
    // Merging at the seam lets a removed insertion rejoin the file stretches around it, so
    // unchanged() can become true again.
    for (const Piece& p : after)
        append(t->pieces_, p);
    t->starts_.reserve(t->pieces_.size());
    std::int64_t start = 0;
    for (const Piece& p : t->pieces_) {
        t->starts_.push_back(start);
        start += p.length;
    }
    t->length_ = start;
    return t;
}

std::int64_t PieceTable::read(int fd, std::int64_t offset, void* buf, std::int64_t n) const
{
    if (n < 0 || offset < 0) {
        errno = EINVAL;
        return -1;
    }
    if (offset >= length_ || n == 0)
        return 0;
    n = std::min(n, length_ - offset);
    auto* out = static_cast<std::uint8_t*>(buf);
    std::int64_t got = 0;
    for (std::size_t i = pieceAt(offset); got < n; ++i) {
        const Piece& p = pieces_[i];
        const std::int64_t into = offset + got - starts_[i];
        const std::int64_t take = std::min(p.length - into, n - got);
        if (p.data) {
            std::memcpy(out + got, p.data + into, static_cast<std::size_t>(take));
        } else {
            const std::int64_t r = readAt(fd, p.fileOffset + into, out + got, take);
            if (r < 0)
                return -1;
            // Stops even if later pieces are in memory, because the count must describe an
            // unbroken run from offset.
            if (r < take)
                return got + r; // the file ended early: what it held
        }
        got += take;
    }
    return got;
}

} // namespace platform
