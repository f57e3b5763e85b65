#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/PageFormatter.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace dump {

/// A page's text image as the page walk hands it the rows: one CR LF line
/// per drawn row, the row address, the hex cells, two spaces and the text
/// column in the codec's bytes; a partial row is padded so its text column
/// lines up; a blank row is an empty line.
class TextImage {
    using Formatter = PageFormatter<text::TextCodec, false, false>;

public:
    /// For a page of pageSize bytes: its rows and two lines more.
    explicit TextImage(const text::TextCodec& codec, std::int32_t pageSize = 256)
        : buf_(Formatter::maxBytes(static_cast<std::size_t>(std::max(pageSize, 0) / 16 + 2))), out_(buf_.data(), codec)
    {
    }

    void row(std::int64_t address, const std::uint8_t* bytes, const text::RowLayout& row) { out_.row(address, bytes, row); }
    void blankRows(int count) { out_.blankRows(count); }

    /// The lines written so far.
    std::string text() const { return std::string(buf_.data(), static_cast<const char*>(out_.end())); }

private:
    std::vector<char> buf_;
    Formatter out_;
};

} // namespace dump
