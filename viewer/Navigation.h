#pragma once

// --- Project ---------------------------------------------------------------
#include "platform/OffsetInput.h"
#include "viewer/WheelModifiers.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <optional>
#include <string>

namespace viewer {

class Frontend;
class PageUpdates;
struct DumpState;

/// Moving the pages: steps by bytes and pages, the wheel, moves to an
/// offset, a row or the last page, the page's size in rows, and go-to. In
/// comparison mode slot 0's offset is shared and the lower page follows it
/// (see Viewer for each command's rules).
class Navigation {
public:
    Navigation(DumpState& state, Frontend& frontend, PageUpdates& pages)
        : state_(state), frontend_(frontend), pages_(pages)
    {
    }
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    void stepForward(std::int64_t n);
    void stepBack(std::int64_t n);
    void backOneByte();
    void turnWheel(const WheelModifiers& mods, std::int32_t delta);
    /// Keeps rows within 1 and dump::kMaxPageRows; true when the size changed.
    bool setPageRows(int rows);

    void moveTo(std::int64_t offset);
    void moveToRowOf(std::int64_t offset);
    void moveToEnd();

    std::optional<std::string> goTo(const std::string& text);
    platform::OffsetInput goToInput(const std::string& text);

    /// The offset of the page that holds the slot's last byte (0 if empty).
    std::int64_t lastPage(int slot) const;

private:
    /// The slot that moves and go-to work on: slot 0 when loaded (also the
    /// shared offset of comparison mode), else slot 1; -1 with none.
    int currentSlot() const;

    DumpState& state_;
    Frontend& frontend_;
    PageUpdates& pages_;
};

} // namespace viewer
