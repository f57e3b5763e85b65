#pragma once

// --- Project ---------------------------------------------------------------
#include "platform/PieceTable.h"
#include "platform/ReadAt.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

/// Where a file's bytes are read from: its descriptor and, when the file
/// is being edited, the edited content over it. Made from a bare descriptor
/// (the file as it is) wherever one is given, so every scan reads an edited
/// file as the window shows it. The descriptor is borrowed.
struct ByteSource {
    int fd = -1;
    std::shared_ptr<const PieceTable> edits; ///< none: the file itself

    ByteSource() = default;
    ByteSource(int descriptor) : fd(descriptor) {} // NOLINT(google-explicit-constructor): a descriptor is a source
    ByteSource(int descriptor, std::shared_ptr<const PieceTable> content)
        : fd(descriptor), edits(std::move(content))
    {
    }

    /// True when the bytes are the file's, offset for offset, so what is
    /// known of the file itself (its holes) holds for them.
    bool plain() const { return !edits; }
};

/// Reads n bytes at offset of source into buf, as readAt does for a file:
/// the number read, fewer only at the end, or -1 with errno set.
inline std::int64_t readAt(const ByteSource& source, std::int64_t offset, void* buf, std::int64_t n)
{
    return source.edits ? source.edits->read(source.fd, offset, buf, n) : readAt(source.fd, offset, buf, n);
}

} // namespace platform
