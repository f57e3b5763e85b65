/*
 * Reads the bytes at one offset in one or two files and prints their readings as an aligned table
 * or as JSON Lines. printValues() works out each file's offset, makes sure at least one file has a
 * byte there, and builds a column per file from bytesAt(). The columns then go to valuesTable() or
 * valuesJson(), which both pair them row by row through compareReadings() and return the whole
 * text for a single append.
 */
#include "cli/ValuesPrinter.h"

// --- Project ---------------------------------------------------------------
#include "cli/ControlEscape.h"
#include "cli/JsonLines.h"
#include "text/CodePoint.h"
#include "platform/Cp932.h"
#include "platform/Errors.h"
#include "platform/HexText.h"
#include "platform/ReadAt.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace cli {

namespace {

/// Cells a terminal gives the text: wide characters two, a byte that is no
/// UTF-8 one.
std::size_t cellsOf(const std::string& text)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto n = static_cast<std::int64_t>(text.size());
    std::size_t cells = 0;
    for (std::int64_t k = 0; k < n;) {
        const text::Decoded d = text::decodeUtf8(p + k, n - k);
        cells += d.length > 0 && text::cellsOf(d.cp) == 2 ? 2 : 1;
        // Moves on by at least one byte even where nothing decodes, or the loop would never end.
        k += std::max(d.length, 1);
    }
    return cells;
}

// Width is in terminal cells, not bytes: three wide characters take 6 cells, so a width of 10 adds
// 4 spaces. Text wider than the column adds none; the min keeps the unsigned subtraction from
// wrapping round.
void pad(std::string& line, const std::string& text, std::size_t width)
{
    line += text;
    line.append(width - std::min(width, cellsOf(text)), ' ');
}

std::string address(std::int64_t offset) { return platform::hexText(static_cast<std::uint64_t>(offset), 7); }

/// The bytes at offset, up to the widest reading; fewer only where the file
/// ends (none at or past its end).
std::vector<std::uint8_t> bytesAt(const InputFile& file, std::int64_t offset)
{
    const std::int64_t want = offset >= file.size() ? 0 : std::min<std::int64_t>(dump::kReadingBytes, file.size() - offset);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(want));
    const std::int64_t got = want == 0 ? 0 : platform::readAt(file.fd(), offset, bytes.data(), want);
    if (got < 0)
        throw platform::IoError::cannotRead(file.path(), errno);
    // Fewer bytes than size() promised is an error, so a file cut short meanwhile is not shown as
    // one that simply ends here.
    if (got < want)
        throw platform::IoError::cannotRead(file.path(), platform::kErrorUnexpectedEnd);
    return bytes;
}

// The second offset is named only where it differs from the first; otherwise the second file just
// follows with "and of". files must not be empty, and at[1] is used only with two files.
std::string pastEndMessage(const std::vector<InputFile>& files, const std::int64_t (&at)[2])
{
    std::string message = "--values: offset " + address(at[0]) + " is past the end of \"" + files[0].path() + "\" ("
                          + platform::decimalText(files[0].size()) + " bytes)";
    if (files.size() == 2)
        message += (at[1] != at[0] ? " and " + address(at[1]) + " is past the end" : std::string(" and"))
                   + " of \"" + files[1].path() + "\" (" + platform::decimalText(files[1].size()) + " bytes)";
    return message;
}

/// A reading's value, or null where the file has ended.
std::string jsonValue(const std::string& value) { return value == dump::kPastEnd ? "null" : jsonString(value); }

} // namespace

// With a single column an empty list stands in for the second one's readings, so row.differs says
// nothing about a file and is neither printed nor counted. offsets[1] is likewise read only with
// two columns.
std::string valuesJson(const std::int64_t offsets[2], const std::vector<ValuesColumn>& columns, dump::ByteOrder order,
                       const text::TextEncoding& encoding)
{
    const bool two = columns.size() == 2;
    const std::vector<dump::ReadingRow> rows =
        dump::compareReadings(columns.empty() ? std::vector<dump::Reading>() : columns[0].readings,
                              two ? columns[1].readings : std::vector<dump::Reading>());
    std::string out;
    std::int64_t differing = 0;
    for (const dump::ReadingRow& row : rows) {
        out += "{\"type\":\"value\",\"reading\":" + jsonString(dump::readingInfo(row.id).key);
        out += ",\"value1\":" + jsonValue(row.upper);
        if (two) {
            out += ",\"value2\":" + jsonValue(row.lower);
            out += std::string(",\"differs\":") + (row.differs ? "true" : "false");
            differing += row.differs ? 1 : 0;
        }
        out += "}\n";
    }
    out += "{\"type\":\"summary\",\"offset1\":" + std::to_string(offsets[0]);
    if (two)
        out += ",\"offset2\":" + std::to_string(offsets[1]);
    out += std::string(",\"byte_order\":\"") + (order == dump::ByteOrder::Big ? "big" : "little") + "\"";
    out += ",\"text_encoding\":" + jsonString(encoding.name);
    if (two)
        out += ",\"differing\":" + std::to_string(differing);
    return out + "}\n";
}

std::string valuesTable(const std::string& firstLine, const std::vector<ValuesColumn>& columns)
{
    const bool marks = columns.size() == 2;
    std::size_t labelWidth = std::string_view("reading").size();
    // Measured over all of readingInfos(), not just the rows shown, so the label column has the
    // same width whatever the columns hold.
    for (const dump::ReadingInfo& info : dump::readingInfos())
        labelWidth = std::max(labelWidth, info.label.size());
    std::vector<std::size_t> widths;
    // A column is as wide as its widest cell, heading included: a heading of 8 cells over a value
    // of 12 gives 12.
    for (const ValuesColumn& c : columns) {
        std::size_t w = cellsOf(c.heading);
        for (const dump::Reading& r : c.readings)
            w = std::max(w, cellsOf(r.value));
        widths.push_back(w);
    }
    const std::vector<dump::ReadingRow> rows =
        dump::compareReadings(columns.empty() ? std::vector<dump::Reading>() : columns[0].readings,
                              columns.size() > 1 ? columns[1].readings : std::vector<dump::Reading>());
    // Two spaces between columns; nothing after the last one.
    auto line = [&](bool mark, std::string_view label, auto cell) {
        std::string text = marks ? (mark ? "* " : "  ") : "";
        pad(text, std::string(label), labelWidth);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            text += "  ";
            if (c + 1 < columns.size())
                pad(text, cell(c), widths[c]);
            else
                text += cell(c);
        }
        return text + "\n";
    };
    std::string out = firstLine + "\n";
    out += line(false, "reading", [&](std::size_t c) { return columns[c].heading; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The row's two sides serve as cells 0 and 1, so the table has values for at most two
        // columns; with one, marks keeps the row's differs out of the output.
        out += line(marks && rows[i].differs, dump::readingInfo(rows[i].id).label, [&](std::size_t c) {
            return c == 0 ? rows[i].upper : rows[i].lower;
        });
    }
    return out;
}

// Takes one or two files, as at[] has two entries. All files are read before anything is appended,
// so a failed read leaves no partial table or JSON behind.
void printValues(Output& out, const std::vector<InputFile>& files, std::int64_t offset, std::int64_t shift,
                 dump::ByteOrder order, const text::TextEncoding& encoding, bool json)
{
    std::int64_t at[2] = {offset, offset};
    // When a positive shift overflows, the builtin leaves the wrapped, negative sum in at[1],
    // which would pass for an offset before the end. The maximum is never below a file's size, so
    // FILE2 counts as ended instead.
    if (__builtin_add_overflow(offset, shift, &at[1]))
        at[1] = std::numeric_limits<std::int64_t>::max(); // beyond any file's end
    bool anyByte = false;
    // One file with a byte at its offset is enough: at offset 100 without a shift, files of 50 and
    // 200 bytes are accepted, and the first gets its readings from no bytes.
    for (std::size_t f = 0; f < files.size(); ++f)
        anyByte = anyByte || at[f] < files[f].size();
    if (!anyByte)
        throw std::out_of_range(pastEndMessage(files, at));
    std::vector<ValuesColumn> columns;
    for (std::size_t f = 0; f < files.size(); ++f) {
        const std::vector<std::uint8_t> bytes = bytesAt(files[f], at[f]);
        // The name as --print heads a page with it: control characters
        // written out, so it stays on its line and sends the terminal nothing.
        columns.push_back({platform::pathDisplayText(escapeControls(files[f].path())),
                           dump::readValues(bytes, order, encoding.codec)});
    }
    if (json) {
        out.append(valuesJson(at, columns, order, encoding));
        return;
    }
    std::string first = "offset " + address(offset);
    if (files.size() == 2 && shift != 0)
        first += " (FILE2 " + address(at[1]) + ")";
    first += order == dump::ByteOrder::Big ? ", big endian" : ", little endian";
    first += std::string(", text ") + encoding.name;
    out.append(valuesTable(first, columns));
}

} // namespace cli
