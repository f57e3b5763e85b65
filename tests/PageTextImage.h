#pragma once

#include "dump/PageWalker.h"
#include "text/ShiftJisCodec.h"
#include "dump/TextImage.h"

#include <cstdint>
#include <string>

namespace testing_support {

/// The text image of count bytes of data read at offset, for a page of
/// pageSize bytes (count may be 0, or -1 for a failed read), as the panel
/// keeps it.
inline std::string pageTextImage(const std::uint8_t* data, std::int64_t count, std::int64_t offset,
                                 std::int32_t pageSize = 256, const text::TextCodec& codec = text::shiftJis())
{
    dump::TextImage sink(codec);
    dump::walkPage(codec, data, count, offset, pageSize, sink);
    return sink.text();
}

} // namespace testing_support
