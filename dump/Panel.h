#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/Canvas.h"
#include "text/ShiftJisCodec.h"
#include "text/TextCodec.h"
#include "platform/FileHandle.h"

// --- System ----------------------------------------------------------------
#include <array>
#include <cstdint>
#include <string>

namespace dump {

/// Bytes a page asks for: sixteen rows of sixteen; the buffer holds one
/// more, as the page layout allows.
constexpr int kPageSize = 256;
/// The most rows a page may show when its rows follow the window's height,
/// and the bytes such a page asks for.
constexpr int kMaxPageRows = 256;
constexpr int kMaxPageSize = kMaxPageRows * 16;

/// [start, end) of a file's bytes; empty when end <= start.
struct ByteSpan {
    std::int64_t start = 0;
    std::int64_t end = 0;

    bool holds(std::int64_t at) const { return at >= start && at < end; }
    bool operator==(const ByteSpan&) const = default;
};

/// Where a panel draws the cursor: the byte of its file it stands on (none
/// when below 0), and whether that is the cursor itself or its counterpart
/// in the other file, drawn thinner.
struct CursorMark {
    std::int64_t at = -1;
    bool counterpart = false;

    bool operator==(const CursorMark&) const = default;
};

/// One dump panel's file and what its last successful draw left behind.
struct Panel {
    platform::FileHandle handle;              ///< read by the page renderer
    std::int64_t fileLen = 0;                 ///< from the last successful size probe, or of the edited content
    std::int64_t diskLen = 0;                 ///< the file's length on disk, as last seen (fileLen unless edited)
    std::int64_t fileTime = -1;               ///< when the file was last written, as last seen
    std::int32_t pageSize = kPageSize;        ///< bytes a draw asks for: whole rows, at most kMaxPageSize
    std::array<std::uint8_t, kMaxPageSize + 1> pageBuf{};
    std::int64_t readLen = 0;                 ///< bytes of the last read, -1 when it failed
    std::int64_t pageOffset = 0;              ///< where in the file the last read was made
    std::string copyText;                     ///< text image of the page last drawn (codec column bytes)
    const text::TextCodec* codec = &text::shiftJis();     ///< how the text column reads the bytes
    ByteSpan mark;                            ///< the selection, drawn on the Found ground (bytes picked, a match)
    CursorMark cursor;                        ///< framed in its hex cell, underlined in the text column
};

/// What the dump display needs from the window besides drawing.
class DisplayPort {
public:
    virtual ~DisplayPort() = default;
    /// The canvas of panel 0 (upper) or 1 (lower).
    virtual Canvas& panelCanvas(int panel) = 0;
    /// A modal error box with one of the display's fixed texts
    /// ("File-1 Open error."); returns when the user closes it.
    virtual void showError(const std::string& fixedText) = 0;
    /// Enables the copy command of panel 0 or 1.
    virtual void enableCopy(int panel) = 0;
    /// The banner's red notice that the two files differ in length.
    virtual void showLengthNotice() = 0;
};

} // namespace dump
