#include "cli/Options.h"

// --- Project ---------------------------------------------------------------
#include "patch/PatchFormat.h"
#include "platform/HexText.h"
#include "text/TextEncoding.h"

// --- System ----------------------------------------------------------------
#include <charconv>
#include <limits>
#include <string_view>

namespace cli {

namespace {

// The largest file offset, used to test an offset plus a shift without overflowing.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// A bare "--" is not an option but the end of options, hence the size test.
bool isLongOption(const std::string& a) { return a.size() > 2 && a.compare(0, 2, "--") == 0; }

/// Splits "--name=value" into name and value; value empty when there is no
/// "=" (hasValue tells the two apart).
struct Split {
    std::string name;
    std::string value;
    bool hasValue = false;
};

Split split(const std::string& arg)
{
    // Only the first "=" splits, so "--find=a=b" gives the name "--find" and the value "a=b".
    const auto eq = arg.find('=');
    if (eq == std::string::npos)
        return Split{arg, {}, false};
    return Split{arg.substr(0, eq), arg.substr(eq + 1), true};
}

// Takes decimal digits only, and the whole text must be used: "12x" stops before the end and is
// refused, as are "0", "-3" and a number too large for 64 bits.
std::optional<std::int64_t> parsePages(const std::string& text)
{
    std::int64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || p != end || n < 1)
        return std::nullopt;
    return n;
}

/// Collects options in the order given and checks them once all are read.
class Parser {
public:
    // Keeps a reference, so the arguments must outlive the parser.
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    ParsedOptions run()
    {
        // The index is a member because value() moves it on when an option takes the next
        // argument. Reading ends at the first error: "--help --bogus" shows the help, while
        // "--bogus --help" reports the unknown option.
        for (i_ = 0; i_ < args_.size() && error_.empty(); ++i_) {
            const std::string& a = args_[i_];
            // "-" and an empty argument count as files, and so does everything after "--", even
            // when it begins with a dash.
            if (endOfOptions_ || a == "-" || a.empty() || a[0] != '-')
                opt_.files.push_back(a);
            else if (a == "--")
                endOfOptions_ = true;
            else
                option(a);
        }
        // Help and version need no mode and no files, so the combination is not checked for them.
        if (error_.empty() && !help_ && !version_)
            check();
        if (help_)
            opt_.mode = Mode::Help;
        else if (version_)
            opt_.mode = Mode::Version;
        if (help_ || version_)
            error_.clear();
        return ParsedOptions{opt_, error_};
    }

private:
    void option(const std::string& arg)
    {
        const Split s = split(arg);
        const std::string& n = s.name;
        if (n == "--help" || n == "-h")
            noValue(s), help_ = true;
        else if (n == "--version")
            noValue(s), version_ = true;
        else if (n == "--print")
            noValue(s), setMode(Mode::Print, n);
        else if (n == "--diff")
            noValue(s), setMode(Mode::Diff, n);
        else if (n == "--find")
            find(value(s));
        else if (n == "--values")
            values(value(s));
        else if (n == "--patch")
            patchFormat(value(s));
        else if (n == "--apply")
            noValue(s), setMode(Mode::Apply, n);
        else if (n == "-o" || n == "--output")
            output(s);
        else if (n == "--big-endian" || n == "--little-endian")
            noValue(s), opt_.bigEndian = n == "--big-endian";
        else if (n == "--hex")
            noValue(s), opt_.hexPattern = true;
        else if (n == "--ignore-case")
            noValue(s), opt_.ignoreCase = true;
        else if (n == "--count")
            noValue(s), setReport(DiffReport::Count, n);
        else if (n == "--first")
            noValue(s), setReport(DiffReport::First, n);
        else if (n == "--align")
            noValue(s), opt_.align = true;
        else if (n == "--offset")
            offset(value(s));
        else if (n == "--shift")
            shift(value(s));
        else if (n == "--pages")
            pages(value(s));
        else if (n == "--encoding")
            encoding(value(s));
        else if (n == "--text-encoding")
            textEncoding(value(s));
        else if (n == "--color" || n == "--colour")
            colour(s);
        else if (n == "--json")
            noValue(s), opt_.json = true;
        else if (n == "--quiet" || n == "--no-progress")
            noValue(s), opt_.progress = false;
        else
            fail(s.name + ": unknown option");
        if (n != "--help" && n != "-h" && n != "--version")
            used_.push_back(n);
    }

    void noValue(const Split& s)
    {
        if (s.hasValue)
            fail(s.name + ": takes no value");
    }

    /// The value after "=" or in the next argument.
    std::string value(const Split& s)
    {
        if (s.hasValue)
            return s.value;
        if (i_ + 1 >= args_.size()) {
            fail(s.name + ": needs a value");
            return {};
        }
        // The next argument is taken whatever it looks like, so "--shift -10" works and "--find
        // --hex" searches for the text "--hex". The loop in run() then steps past it.
        return args_[++i_];
    }

    void setMode(Mode m, const std::string& name)
    {
        if (opt_.mode != Mode::Window && opt_.mode != m)
            fail(name + ": give one of --print, --diff, --find, --values, --patch and --apply, not two");
        opt_.mode = m;
    }
    void find(const std::string& pattern)
    {
        if (!error_.empty())
            return;
        setMode(Mode::Find, "--find");
        opt_.pattern = pattern;
    }
    void patchFormat(const std::string& v)
    {
        if (!error_.empty())
            return;
        setMode(Mode::Patch, "--patch");
        if (!patch::parsePatchFormat(v))
            fail("--patch: '" + v + "' is not one of vcdiff, bps, ips");
        else
            opt_.patchFormat = patch::formatName(*patch::parsePatchFormat(v));
    }
    void output(const Split& s)
    {
        if (s.name == "-o" && s.hasValue) {
            fail("-o: give the file as the next argument (-o FILE) or as --output=FILE");
            return;
        }
        const std::string v = value(s);
        if (!error_.empty())
            return;
        if (v.empty())
            fail(s.name + ": needs a file name");
        else
            opt_.output = v;
    }
    void values(const std::string& v)
    {
        if (!error_.empty())
            return;
        setMode(Mode::Values, "--values");
        const auto a = parseAddress(v);
        if (!a)
            fail("--values: '" + v + "' is not a hexadecimal offset below 8000000000000000 (such as 1A00, $1A00 or 0x1A00)");
        else
            opt_.offset = *a;
    }
    void setReport(DiffReport r, const std::string& name)
    {
        if (opt_.report != DiffReport::Runs && opt_.report != r)
            fail(name + ": give either --count or --first, not both");
        opt_.report = r;
    }
    void offset(const std::string& v)
    {
        if (!error_.empty())
            return;
        const auto a = parseAddress(v);
        if (!a)
            fail("--offset: '" + v + "' is not a hexadecimal address from 0 to 7FFFFFFFFFFFFFFF (such as 1A00, $1A00 or 0x1A00)");
        else
            opt_.offset = *a;
    }
    void shift(const std::string& v)
    {
        if (!error_.empty())
            return;
        const auto a = parseShift(v);
        if (!a)
            fail("--shift: '" + v + "' is not a signed hexadecimal shift of at most 7FFFFFFFFFFFFFFF either way (such as 3, "
                 "-10, +$1A or -0x100)");
        else
            opt_.shift = *a;
    }
    void pages(const std::string& v)
    {
        if (!error_.empty())
            return;
        if (v == "all") {
            opt_.pages.reset();
            return;
        }
        const auto n = parsePages(v);
        if (!n)
            fail("--pages: '" + v + "' is neither a count of 1 or more nor 'all'");
        else
            opt_.pages = *n;
    }
    void encoding(const std::string& v)
    {
        if (!error_.empty())
            return;
        if (v == "utf-8" || v == "utf8" || v == "UTF-8")
            opt_.encoding = Encoding::Utf8;
        else if (v == "cp932" || v == "CP932")
            opt_.encoding = Encoding::Cp932;
        else
            fail("--encoding: '" + v + "' is not one of utf-8, cp932");
    }
    void textEncoding(const std::string& v)
    {
        if (!error_.empty())
            return;
        if (const text::TextEncoding* e = text::findTextEncoding(v))
            opt_.textEncoding = e->name;
        else
            fail("--text-encoding: '" + v + "' is not one of " + text::textEncodingNames());
    }
    void colour(const Split& s)
    {
        // A bare --color means always; its value only ever follows "=", so
        // "--color FILE" keeps FILE a path.
        if (!s.hasValue || s.value == "always")
            opt_.colour = ColourWhen::Always;
        else if (s.value == "never")
            opt_.colour = ColourWhen::Never;
        else if (s.value == "auto")
            opt_.colour = ColourWhen::Auto;
        else
            fail(s.name + ": '" + s.value + "' is not one of auto, always, never");
    }

    /// Options that belong to the other mode, and the number of files.
    void check()
    {
        if (opt_.mode == Mode::Window) {
            const std::string first = used_.empty() ? std::string("duoscope") : used_.front();
            fail(first + ": give --print, --diff, --find, --values, --patch or --apply with it");
            return;
        }
        if (opt_.mode == Mode::Patch || opt_.mode == Mode::Apply) {
            checkPatch();
            return;
        }
        if (opt_.output) {
            fail(std::string(outputName()) + ": goes with --patch or --apply");
            return;
        }
        if (opt_.mode == Mode::Find) {
            checkFind();
            return;
        }
        if (opt_.mode == Mode::Values) {
            checkValues();
            return;
        }
        const bool print = opt_.mode == Mode::Print;
        const char* const mode = print ? "--print" : "--diff";
        for (const std::string& n : used_) {
            const bool printOnly = n == "--offset" || n == "--pages" || n == "--encoding" ||
                                   n == "--text-encoding" || n == "--color" || n == "--colour";
            const bool diffOnly = n == "--count" || n == "--first" || n == "--align";
            if (n == "--hex" || n == "--ignore-case") {
                fail(n + ": goes with --find, not with " + mode);
                return;
            }
            if (n == "--json" && print) {
                fail(n + ": goes with --diff, --find, --values, --patch or --apply, not with --print");
                return;
            }
            if (n == "--big-endian" || n == "--little-endian") {
                fail(n + ": goes with --values, not with " + mode);
                return;
            }
            if ((printOnly && !print) || (diffOnly && print)) {
                fail(n + ": goes with " + (print ? "--diff" : "--print") + ", not with " + mode);
                return;
            }
        }
        if (opt_.align && opt_.report == DiffReport::Count) {
            fail("--align: give either --align or --count, not both");
            return;
        }
        const std::size_t files = opt_.files.size();
        if (print && (files < 1 || files > 2))
            fail("--print: takes one or two files, " + std::to_string(files) + " given");
        else if (!print && files != 2)
            fail("--diff: takes two files, " + std::to_string(files) + " given");
        else if (opt_.shift != 0 && files != 2)
            fail("--shift: moves FILE2 against FILE1; give two files");
        else if (print && opt_.shift < 0 && opt_.offset < -opt_.shift)
            fail("--shift: FILE2's first page would start before its first byte; give an --offset of at least the "
                 "shift's size");
        else if (print && opt_.shift > 0 && opt_.offset > kMax - opt_.shift)
            fail("--shift: FILE2's first page would start past the largest offset, 7FFFFFFFFFFFFFFF; give a smaller "
                 "--offset or shift");
    }

    void checkFind()
    {
        // A list of what is allowed, unlike the one in check(): a new option is refused with
        // --find until it is added here.
        for (const std::string& n : used_) {
            if (n != "--find" && n != "--hex" && n != "--ignore-case" && n != "--text-encoding" && n != "--json" &&
                n != "--quiet" && n != "--no-progress") {
                fail(n + ": does not go with --find");
                return;
            }
        }
        if (opt_.files.size() != 1)
            fail("--find: takes one file, " + std::to_string(opt_.files.size()) + " given");
    }

    const char* outputName() const
    {
        for (const std::string& n : used_)
            if (n == "-o" || n == "--output")
                return n == "-o" ? "-o" : "--output";
        return "-o";
    }

    /// --patch FORMAT FILE1 FILE2 [-o PATCH] and --apply PATCH FILE1 -o OUT.
    void checkPatch()
    {
        const bool apply = opt_.mode == Mode::Apply;
        const char* const mode = apply ? "--apply" : "--patch";
        for (const std::string& n : used_) {
            if (n != mode && n != "-o" && n != "--output" && n != "--json" && n != "--quiet" && n != "--no-progress") {
                fail(n + ": does not go with " + mode);
                return;
            }
        }
        const std::size_t files = opt_.files.size();
        if (files != 2)
            fail(std::string(mode) + ": takes two files (" + (apply ? "PATCH FILE1" : "FILE1 FILE2") + "), " +
                 std::to_string(files) + " given");
        else if (apply && !opt_.output)
            fail("--apply: give the file to write with -o OUT");
        else if (!apply && opt_.json && !opt_.output)
            fail("--json: the summary goes to standard output; give the patch a file with -o PATCH");
    }

    void checkValues()
    {
        // Also a list of what is allowed. --shift is on it because two files can be read at
        // different offsets; --offset is not, since --values carries its own.
        for (const std::string& n : used_) {
            if (n != "--values" && n != "--big-endian" && n != "--little-endian" && n != "--text-encoding" &&
                n != "--shift" && n != "--json" && n != "--quiet" && n != "--no-progress") {
                fail(n + ": does not go with --values");
                return;
            }
        }
        const std::size_t files = opt_.files.size();
        if (files < 1 || files > 2)
            fail("--values: takes one or two files, " + std::to_string(files) + " given");
        else if (opt_.shift != 0 && files != 2)
            fail("--shift: moves FILE2 against FILE1; give two files");
        else if (opt_.shift < 0 && opt_.offset < -opt_.shift)
            fail("--shift: FILE2's offset would be before its first byte; give an offset of at least the shift's size");
    }

    void fail(std::string message)
    {
        // Only the first message is kept, so later checks may call this freely without hiding the
        // original cause.
        if (error_.empty())
            error_ = std::move(message);
    }

    const std::vector<std::string>& args_;
    std::size_t i_ = 0;
    bool endOfOptions_ = false;
    bool help_ = false;
    bool version_ = false;
    // Options in the order given, without their values; help and version are left out.
    std::vector<std::string> used_;
    Options opt_;
    std::string error_;
};

} // namespace

// Looks only at the form of the arguments: an unknown long option also counts, so that the parser
// can report it. Other options with a single dash do not count, and nothing after "--" is looked
// at.
bool wantsHeadless(const std::vector<std::string>& args)
{
    for (const std::string& a : args) {
        if (a == "--")
            return false;
        if (isLongOption(a) || a == "-h")
            return true;
    }
    return false;
}

ParsedOptions parseOptions(const std::vector<std::string>& args)
{
    return Parser(args).run();
}

// Takes off one leading sign and leaves the rest, prefix included, to parseAddress(): "-0x10"
// gives -16 and "+$1A" gives 26.
std::optional<std::int64_t> parseShift(const std::string& text)
{
    const bool negative = !text.empty() && text[0] == '-';
    const bool sign = negative || (!text.empty() && text[0] == '+');
    const auto size = parseAddress(sign ? text.substr(1) : text);
    if (!size)
        return std::nullopt;
    // The size is at most the largest 64-bit value, so negating it cannot overflow, and neither
    // can negating the shift again in the checks above.
    return negative ? -*size : *size;
}

std::optional<std::int64_t> parseAddress(const std::string& text)
{
    // No sign and no blanks: an address is absolute. Every offset a file can
    // have fits; a larger number is no address.
    const platform::HexNumber n = platform::readHexNumber(text);
    if (!n.valid || n.huge)
        return std::nullopt;
    return n.value;
}

} // namespace cli
