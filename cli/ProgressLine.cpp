/*
 * Keeps one row of a terminal up to date by rewriting it in place with a carriage return and an
 * erase sequence. Each update passes a time gate first, and only then is the text built from the
 * byte counts and the time since construction, cut to the terminal's width and written straight to
 * the descriptor. Whether the row is showing is remembered, so erasing writes only when there is
 * something to remove.
 */
#include "cli/ProgressLine.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cli {

namespace {

void writeAll(int fd, const std::string& s)
{
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n <= 0)
            return; // a terminal that refuses is not worth an error of its own
        done += static_cast<std::size_t>(n);
    }
}

/// "0:07", "12:34", "1:02:03".
std::string durationText(double seconds)
{
    // The cap keeps llround within range when a tiny rate makes the estimate enormous. 3723
    // seconds gives 1, 62 % 60 = 2 and 3: "1:02:03".
    const auto s = static_cast<long long>(std::llround(std::min(seconds, 1e9)));
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
    return buf;
}

} // namespace

// nextDraw_ is computed from start_, which relies on start_ being declared first in the class.
ProgressLine::ProgressLine(int fd, bool on, Clock::duration delay)
    : fd_(fd), on_(on), start_(Clock::now()), nextDraw_(start_ + delay)
{
}

ProgressLine::~ProgressLine() { erase(); }

void ProgressLine::update(std::int64_t done, std::int64_t total)
{
    if (!on_)
        return;
    const Clock::time_point now = Clock::now();
    if (now < nextDraw_)
        return;
    // Counted from now, not from the missed deadline, so a late update is not followed by a burst
    // of redraws. erase() leaves this deadline alone.
    nextDraw_ = now + kRedraw;
    draw(done, total, now);
}

void ProgressLine::draw(std::int64_t done, std::int64_t total, Clock::time_point now)
{
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // Back to the line's start, the text, and the rest of the row cleared.
    writeAll(fd_, "\r" + text(done, total, seconds, width()) + "\x1b[K");
    shown_ = true;
}

void ProgressLine::erase()
{
    if (!shown_)
        return;
    writeAll(fd_, "\r\x1b[K");
    shown_ = false;
}

int ProgressLine::width() const
{
    winsize ws{};
    if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        return ws.ws_col - 1; // the last column would wrap on some terminals
    return 79;
}

std::string ProgressLine::sizeText(double bytes)
{
    static const char* const kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    int unit = 0;
    // The limits here and below are where rounding would add a digit: 999.5 would print as "1000",
    // so it moves on to "0.98 KiB".
    while (bytes >= 999.5 && unit < 6) {
        bytes /= 1024;
        ++unit;
    }
    char buf[32];
    if (unit == 0)
        std::snprintf(buf, sizeof buf, "%.0f B", bytes);
    else
        std::snprintf(buf, sizeof buf, bytes < 9.995 ? "%.2f %s" : bytes < 99.95 ? "%.1f %s" : "%.0f %s", bytes,
                      kUnits[unit]);
    return buf;
}

std::string ProgressLine::text(std::int64_t done, std::int64_t total, double seconds, int width)
{
    done = std::clamp<std::int64_t>(done, 0, std::max<std::int64_t>(total, 0));
    std::string line = "duoscope: " + sizeText(static_cast<double>(done)) + " of " + sizeText(static_cast<double>(total));
    if (total > 0)
        line += " (" + std::to_string(static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(total))) + "%)";
    // A zero rate leaves out speed and time left, which avoids dividing by it. 1 GiB of 4 GiB
    // after 2 s gives 512 MiB/s and "0:06 left".
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    if (rate > 0) {
        line += ", " + sizeText(rate) + "/s, " + durationText(static_cast<double>(total - done) / rate) + " left";
    }
    // A wrapped line would outlive the carriage return, which reaches only the start of the
    // cursor's row.
    if (width >= 0 && line.size() > static_cast<std::size_t>(width))
        line.resize(static_cast<std::size_t>(width));
    return line;
}

bool wantProgress(bool asked, int errFd) { return asked && ::isatty(errFd) == 1; }

ProgressLine::Clock::duration progressDelay()
{
    if (const char* v = std::getenv("DUOSCOPE_PROGRESS_DELAY")) {
        char* end = nullptr;
        const double seconds = std::strtod(v, &end);
        // The whole value must be a number: "2s" or an empty string falls back to the default, as
        // does NaN, which fails both comparisons.
        if (end != v && *end == '\0' && seconds >= 0 && seconds < 1e6)
            return std::chrono::duration_cast<ProgressLine::Clock::duration>(std::chrono::duration<double>(seconds));
    }
    return ProgressLine::kDefaultDelay;
}

} // namespace cli
