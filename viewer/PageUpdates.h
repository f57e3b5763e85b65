#pragma once

namespace viewer {

/// What the viewer's controllers ask of the viewer once they have changed
/// what the pages show: one way to draw them again, and one to take the
/// lengths the files have now, whichever controller made the change.
class PageUpdates {
public:
    /// Draws whatever the current mode shows at the stored offsets: the
    /// pair when comparing, else slot's page. A page that came up short of
    /// the length known (the file shrank meanwhile) takes the new lengths
    /// and is drawn again.
    virtual void redraw(int slot) = 0;
    /// Draws again what the panels show: slot 0 alone, slot 1 alone, or
    /// both compared; nothing before any open.
    virtual void redrawShown() = 0;
    /// Measures the open files again and takes the new length of any that
    /// changed on disk; true when any did.
    virtual bool takeNewLengths() = 0;

protected:
    ~PageUpdates() = default;
};

} // namespace viewer
