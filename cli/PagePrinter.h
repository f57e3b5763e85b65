#pragma once

// --- Project ---------------------------------------------------------------
#include "cli/InputFile.h"
#include "cli/Output.h"
#include "dump/PageFormatter.h"
#include "dump/ShiftJisCodec.h"
#include "dump/TextCodec.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cli {

/// How a printed page is encoded and coloured.
struct PageStyle {
    /// Decode the text column to UTF-8; false keeps the codec's bytes.
    bool utf8 = false;
    /// Mark the hex cells and row addresses with ANSI colours.
    bool colour = false;
    /// How the text column reads the bytes.
    const dump::TextCodec* codec = &dump::shiftJis();
};

/// Every page a printed page is made of: the clipboard export's head (path,
/// empty line, heading, rule) for the file, then the page's text image.
class PagePrinter {
public:
    static constexpr std::int32_t kPageSize = 256;
    /// The most one page's text image takes in any style.
    static constexpr std::size_t kMaxPageBytes = dump::PageFormatter<dump::TextCodec, true, true>::kMaxBytes;

    PagePrinter(Output& out, PageStyle style) : out_(out), style_(style) {}

    /// The export's head for path in the printer's encoding.
    std::string head(const std::string& path) const;

    /// Writes one page of count bytes read at offset; other (otherCount
    /// bytes) is the other file's page at the same offset, which the
    /// colours compare with.
    void page(const std::string& head, const std::uint8_t* data, std::int64_t count, std::int64_t offset,
              const std::uint8_t* other = nullptr, std::int64_t otherCount = 0);

    /// Bytes read per file at a time (small values are for tests).
    std::size_t blockSize = std::size_t{1} << 20;
    /// Called every few hundred pages with the bytes printed of all asked
    /// for (to the longer file's end when all pages are).
    std::function<void(std::int64_t done, std::int64_t total)> progress;

    /// pages consecutive pages from offset (empty: to the end), each file's
    /// page in turn at every offset. Printing stops after the page that
    /// holds the longer file's last byte, but the first page is always
    /// printed, if need be empty. Stops early when the output closes; throws
    /// platform::IoError when a file cannot be read or holds fewer bytes
    /// than when it was measured. With a shift, the second file's page
    /// starts at offset + shift (>= 0) and its bytes are compared with the
    /// first file's page.
    void print(const std::vector<InputFile>& files, std::int64_t offset, std::optional<std::int64_t> pages,
               std::int64_t shift = 0);

private:
    Output& out_;
    PageStyle style_;
};

} // namespace cli
