#pragma once

// --- System ----------------------------------------------------------------
#include <chrono>
#include <cstdint>
#include <string>

namespace cli {

/// One self-updating line on a terminal that tells how far a long command
/// has come: "duoscope: 1.50 GiB of 4.00 GiB (37%), 812 MiB/s, 0:03 left".
///
/// It appears only once the command has run for `delay`, is redrawn a few
/// times a second at most, and is erased when the command ends (or before
/// anything else is written to the same terminal). A line that is off never
/// writes a byte. Updates cost one clock read, so a scan may report every
/// block.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kDefaultDelay{1000};
    static constexpr std::chrono::milliseconds kRedraw{250};

    /// fd: the terminal the line goes to; on: whether it may be shown at all.
    ProgressLine(int fd, bool on, Clock::duration delay = kDefaultDelay);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    /// done of total bytes are behind the command.
    void update(std::int64_t done, std::int64_t total);
    /// Removes the line if it is shown; the next update draws it again.
    void erase();
    /// Whether the line may be shown at all.
    bool on() const { return on_; }
    /// Whether the line is on the terminal now.
    bool shown() const { return shown_; }

    /// The line's text for done of total bytes after `seconds`, at most
    /// width characters (without the line end).
    static std::string text(std::int64_t done, std::int64_t total, double seconds, int width);
    /// "812 B", "1.50 KiB", "23.4 MiB", "512 GiB": three digits at most.
    static std::string sizeText(double bytes);

private:
    void draw(std::int64_t done, std::int64_t total, Clock::time_point now);
    int width() const;

    int fd_;
    bool on_;
    Clock::time_point start_;
    Clock::time_point nextDraw_;
    bool shown_ = false;
};

/// Whether a headless command shows progress on errFd: only on a terminal,
/// and not when asked to be quiet. The delay before it appears:
/// $DUOSCOPE_PROGRESS_DELAY seconds when set (as git's GIT_PROGRESS_DELAY),
/// else a second.
bool wantProgress(bool asked, int errFd);
ProgressLine::Clock::duration progressDelay();

} // namespace cli
