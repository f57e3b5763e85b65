#pragma once

#include "RecordingCanvas.h"
#include "dump/Display.h"
#include "viewer/Frontend.h"
#include "viewer/StatusText.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/// Records what the viewer does to the window and answers open dialogs from
/// a script. Events are kept in order, so the order of error boxes shows.
class FakeFrontend : public viewer::Frontend {
public:
    dump::Canvas& panelCanvas(int panel) override { return canvas[panel]; }
    void showError(const std::string& t) override { errors.push_back(t); events.push_back("error:" + t); }
    void enableCopy(int panel) override { copyEnabled[panel] = true; }
    void showLengthNotice() override { writeBanner(dump::Colour::Red, dump::lengthNoticeText()); }
    void showDate() override { writeBanner(dump::Colour::Black, "  " + platform::bannerDateText(today())); }
    /// The status line as the classic window writes it (UTF-8).
    void setStatus(int slot, const std::string& path, std::int64_t length) override
    {
        status[slot] = viewer::statusText(path, length);
    }
    void enableSlot2Button() override { slot2Button = true; }
    void beep() override { ++beeps; events.push_back("beep"); }
    std::optional<std::string> runOpenDialog(int slot) override
    {
        dialogSlots.push_back(slot);
        if (dialogAnswers.empty())
            return std::nullopt;
        auto a = dialogAnswers.front();
        dialogAnswers.pop_front();
        return a;
    }
    void reportFailure(const std::exception& e) override { showError(e.what()); }
    void setClipboard(const std::string& t, const text::TextCodec&) override { clipboard = t; }
    void setClipboardText(const std::string& t) override { clipboard = t; }
    void selectionChanged() override { ++selectionChanges; }
    bool confirmLargeCopy(std::int64_t bytes) override
    {
        questions.push_back(bytes);
        return answerLargeCopy;
    }
    void refuseLargeCopy(std::int64_t bytes, std::int64_t limit) override
    {
        refusals.push_back({bytes, limit});
    }
    /// Answers from settleAnswers in turn (true: the changes were saved or
    /// discarded), then true.
    bool settleEdits(int slot) override
    {
        settled.push_back(slot);
        if (settleAnswers.empty())
            return true;
        const bool a = settleAnswers.front();
        settleAnswers.pop_front();
        return a;
    }
    void contentEdited(int slot, bool tableKept) override { edited.push_back({slot, tableKept}); }
    std::deque<bool> settleAnswers;
    std::vector<int> settled;
    std::vector<std::pair<int, bool>> edited;
    void filesChanged(std::array<bool, 2> changed) override
    {
        for (int slot = 0; slot < 2; ++slot) {
            if (!changed[static_cast<std::size_t>(slot)])
                continue;
            changedFiles.push_back(slot);
            events.push_back("changed:" + std::to_string(slot));
        }
    }
    platform::Date today() override { return date; }
    void shiftChanged(bool leftAlignment) override
    {
        ++shiftChanges;
        if (leftAlignment)
            events.push_back("aligned off");
    }

    /// Text operations drawn on a panel since the last clear.
    std::size_t drawCount(int panel) const { return canvas[panel].ops.size(); }
    void clearDrawing()
    {
        canvas[0].ops.clear();
        canvas[1].ops.clear();
    }

    RecordingCanvas canvas[2];
    std::vector<std::string> errors;
    std::vector<std::string> events;
    bool copyEnabled[2] = {false, false};
    dump::Colour bannerColour = dump::Colour::Blue;
    std::string banner;
    int bannerWrites = 0;
    std::string status[2];
    bool slot2Button = false;
    int beeps = 0;
    std::deque<std::optional<std::string>> dialogAnswers;
    std::vector<int> dialogSlots; ///< the slot of each open dialog run, in order
    std::string clipboard;
    std::vector<int> changedFiles; ///< slots whose file changed on disk, in order
    int selectionChanges = 0;
    int shiftChanges = 0; ///< changes of the shift told, each once
    std::vector<std::int64_t> questions; ///< sizes of the large copies asked about
    std::vector<std::pair<std::int64_t, std::int64_t>> refusals; ///< (size, limit) of copies refused
    bool answerLargeCopy = true;
    platform::Date date{2004, 2, 16, 1};

private:
    /// The banner as the classic window writes it (CP932).
    void writeBanner(dump::Colour c, const std::string& t)
    {
        bannerColour = c;
        banner = t;
        ++bannerWrites;
    }
};

} // namespace testing_support
