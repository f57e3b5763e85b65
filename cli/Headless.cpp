#include "cli/Headless.h"

// --- Project ---------------------------------------------------------------
#include "cli/AlignPrinter.h"
#include "cli/ControlEscape.h"
#include "cli/DiffPrinter.h"
#include "cli/ErrorText.h"
#include "cli/InputFile.h"
#include "cli/JsonLines.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/PagePrinter.h"
#include "cli/PatchCommand.h"
#include "cli/ProgressLine.h"
#include "cli/ScanThreads.h"
#include "cli/ValuesPrinter.h"
#include "compare/BlockReader.h"
#include "compare/DiffLine.h"
#include "cli/HelpText.h"
#include "compare/Finder.h"
#include "compare/Pattern.h"
#include "platform/HexText.h"
#include "text/TextEncoding.h"
#include "platform/Errors.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace cli {

namespace {

constexpr int kSame = 0;
constexpr int kDiffer = 1;
constexpr int kTrouble = 2;

void say(int fd, const std::string& message)
{
    // One line, whatever names the message carries.
    const std::string line = "duoscope: " + escapeControls(message) + "\n";
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n <= 0)
            return; // standard error is gone: nothing more can be said
        done += static_cast<std::size_t>(n);
    }
}

std::vector<InputFile> openAll(const std::vector<std::string>& paths)
{
    std::vector<InputFile> files;
    for (const std::string& p : paths)
        files.emplace_back(p);
    return files;
}

bool wantColour(const Options& o, int outFd)
{
    switch (o.colour) {
    case ColourWhen::Always: return true;
    case ColourWhen::Never: return false;
    case ColourWhen::Auto: break;
    }
    return o.files.size() == 2 && ::isatty(outFd) == 1;
}

/// A mistake in what the command line gave, found only when it is used.
struct OptionError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

/// Every match's offset, one a line; kSame when there was one.
int find(const Options& o, Output& out, ProgressLine& progress)
{
    const compare::Pattern pattern = o.hexPattern ? compare::hexPattern(o.pattern) : compare::textPattern(o.pattern, o.textEncoding);
    if (!pattern.ok())
        throw OptionError("--find: " + pattern.error);
    const InputFile file(o.files[0]);
    // A text is matched as characters: a match begins where one does, and
    // case is ignored only in letters that stand alone.
    const compare::FindRules rules{o.ignoreCase, o.hexPattern ? compare::CharacterLayout::Bytes
                                                              : compare::characterLayoutOf(o.textEncoding)};
    compare::Finder finder(file.fd(), file.size(), pattern.bytes, rules);
    finder.nameFile(file.path());
    finder.setProgress([&progress](std::int64_t done, std::int64_t total) { progress.update(done, total); });
    finder.setThreads(scanThreads());
    std::int64_t matches = 0;
    finder.forEach(0, [&](std::int64_t at) {
        char* p = out.reserve(kMaxMatchJson);
        p = o.json ? writeMatchJson(p, at) : platform::writeHex(p, static_cast<std::uint64_t>(at), 7);
        *p++ = '\n';
        out.commitTo(p);
        ++matches;
        return out.open(); // a reader that left (or a failed write) needs no more
    });
    if (o.json && out.open())
        out.append(findSummaryJson(matches, pattern.bytes, file.size()) + "\n");
    return matches > 0 ? kSame : kDiffer;
}

/// Runs the chosen mode; the status when the output stays sound.
int perform(const Options& o, Output& out, ProgressLine& progress)
{
    const auto report = [&progress](std::int64_t done, std::int64_t total) { progress.update(done, total); };
    switch (o.mode) {
    case Mode::Help:
        out.append(kHelpText);
        return kSame;
    case Mode::Version:
        out.append(kVersionText);
        return kSame;
    case Mode::Print: {
        const std::vector<InputFile> files = openAll(o.files);
        PageStyle style;
        style.utf8 = o.encoding == Encoding::Utf8;
        style.colour = wantColour(o, out.fd());
        style.codec = &text::findTextEncoding(o.textEncoding)->codec;
        PagePrinter printer(out, style);
        printer.progress = report;
        printer.print(files, o.offset, o.pages, o.shift);
        return kSame;
    }
    case Mode::Diff: {
        const std::vector<InputFile> files = openAll(o.files);
        if (o.align) {
            AlignPrinter printer(out, files[0], files[1], o.shift, o.json);
            printer.setProgress(report);
            return printer.report(o.report == DiffReport::First) ? kDiffer : kSame;
        }
        DiffPrinter printer(out, files[0], files[1], o.shift, o.json);
        printer.setProgress(report);
        return printer.report(o.report) ? kDiffer : kSame;
    }
    case Mode::Find: return find(o, out, progress);
    case Mode::Patch: return makePatch(o, out, report);
    case Mode::Apply: return applyPatch(o, out);
    case Mode::Values:
        printValues(out, openAll(o.files), o.offset, o.shift, o.bigEndian ? dump::ByteOrder::Big : dump::ByteOrder::Little,
                    *text::findTextEncoding(o.textEncoding), o.json);
        return kSame;
    case Mode::Window: break;
    }
    return kTrouble;
}

} // namespace

int run(const std::vector<std::string>& args, int outFd, int errFd)
{
    const ParsedOptions parsed = parseOptions(args);
    if (!parsed.ok()) {
        say(errFd, optionErrorText(parsed.error));
        return kTrouble;
    }
    // Checked before any file is opened: a file would take the free
    // descriptor, and the output would then go to it, or fail obscurely.
    if (::fcntl(outFd, F_GETFD) < 0 && errno == EBADF) {
        say(errFd, "standard output is closed; give it a file or a pipe to write to");
        return kTrouble;
    }
    const Options& o = parsed.options;
    Output out(outFd);
    ProgressLine progress(errFd, wantProgress(o.progress, errFd), progressDelay());
    if (progress.on() && ::isatty(outFd) == 1)
        out.setBeforeWrite([&progress] { progress.erase(); });
    int status = kTrouble;
    try {
        status = perform(o, out, progress);
    } catch (const OptionError& e) {
        progress.erase();
        say(errFd, optionErrorText(e.what()));
        return kTrouble;
    } catch (const std::exception& e) {
        progress.erase();
        say(errFd, errorText(e));
        return kTrouble;
    }
    progress.erase();
    out.flush();
    if (out.error() != 0) {
        say(errFd, std::string("cannot write the output: ") + std::strerror(out.error()));
        return kTrouble;
    }
    return status;
}

std::optional<int> runHeadless(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!wantsHeadless(args))
        return std::nullopt;
    // A reader that leaves early (| head) must not kill us mid-write: the
    // write then fails with EPIPE and the output ends quietly.
    std::signal(SIGPIPE, SIG_IGN);
    return run(args, STDOUT_FILENO, STDERR_FILENO);
}

} // namespace cli
