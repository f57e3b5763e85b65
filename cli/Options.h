#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cli {

enum class Mode { Window, Help, Version, Print, Diff, Find, Values, Patch, Apply };
enum class Encoding { Utf8, Cp932 };
enum class ColourWhen { Auto, Always, Never };
enum class DiffReport { Runs, Count, First };

/// What the command line asks for.
struct Options {
    Mode mode = Mode::Window;
    std::int64_t offset = 0; ///< --offset, or the offset --values reads at
    std::optional<std::int64_t> pages = 1; ///< empty: all pages to the end
    Encoding encoding = Encoding::Utf8;
    /// iconv's name of the encoding the text column reads (see text::TextEncoding).
    std::string textEncoding = "CP932";
    ColourWhen colour = ColourWhen::Auto;
    DiffReport report = DiffReport::Runs;
    bool align = false;     ///< --align: hunks that line the files up again
    std::int64_t shift = 0; ///< FILE2's offset minus FILE1's, for both modes
    std::string pattern;      ///< --find: as typed, hex digits or UTF-8 text
    bool hexPattern = false;  ///< --hex
    bool ignoreCase = false;  ///< --ignore-case
    bool bigEndian = false;   ///< --big-endian (--values)
    bool json = false;        ///< --json: JSON Lines for --diff and --find
    bool progress = true;     ///< off with --quiet or --no-progress
    std::string patchFormat;  ///< --patch: vcdiff, bps or ips (checked)
    std::optional<std::string> output; ///< -o / --output: the file --patch or --apply writes
    std::vector<std::string> files;
};

/// The parsed command line, or why it cannot be used: one line that starts
/// with the option it is about ("--pages: '0' is neither ..."), without the
/// program's name or the pointer to --help.
struct ParsedOptions {
    Options options;
    std::string error;

    bool ok() const { return error.empty(); }
};

/// True when the arguments (without the program name) are for the headless
/// mode: one of them, before a "--", is a long option ("--x...") or -h.
/// Plain paths, and Qt's own one-dash options such as -platform, are left to
/// the window.
bool wantsHeadless(const std::vector<std::string>& args);

/// Reads the arguments (without the program name). --help and --version win
/// over everything else; otherwise exactly one of --print, --diff, --find, --values, --patch
/// and --apply, with
/// the options that belong to it and its files.
ParsedOptions parseOptions(const std::vector<std::string>& args);

/// A hexadecimal offset with an optional "$" or "0x" prefix.
std::optional<std::int64_t> parseAddress(const std::string& text);

/// A shift: an address as parseAddress reads it, with an optional sign
/// ("-3", "+$10", "0x100").
std::optional<std::int64_t> parseShift(const std::string& text);

} // namespace cli
