/*
 * Copies out of DumpState what a task needs to read the pair, and sets up scans from that copy;
 * the constructor does not test the reopened descriptors, so of() does.
 */
#include "viewer/ReopenedPair.h"

// --- Project ---------------------------------------------------------------
#include "viewer/DumpState.h"

namespace viewer {

ReopenedPair::ReopenedPair(const DumpState& st)
    : file_{platform::ReopenedFile(st.panel[0].handle.fd()), platform::ReopenedFile(st.panel[1].handle.fd())},
      shift_(st.shift)
{
    for (int f = 0; f < 2; ++f) {
        const dump::Panel& p = st.panel[static_cast<std::size_t>(f)];
        edits_[f] = p.handle.edits();
        length_[f] = p.fileLen;
        diskLength_[f] = p.diskLen;
        written_[f] = p.fileTime;
        path_[f] = st.slot[static_cast<std::size_t>(f)].fileName;
    }
}

std::shared_ptr<const ReopenedPair> ReopenedPair::of(const DumpState& st)
{
    if (!st.comparing())
        return nullptr;
    auto pair = std::make_shared<const ReopenedPair>(st);
    // A negative descriptor marks a file that could not be reopened; one such file is enough to
    // give up the pair.
    return pair->fd(0) >= 0 && pair->fd(1) >= 0 ? pair : nullptr;
}

compare::DiffScan ReopenedPair::scan(std::size_t block, const std::atomic<bool>& cancel,
                                     const compare::DiffScan::Progress& progress) const
{
    compare::DiffScan s(source(0), length_[0], source(1), length_[1], block);
    s.nameFiles(path_[0], path_[1]);
    s.setShift(shift_);
    // The scan is given the flag's address, so the flag must outlive the scan.
    s.setCancelFlag(&cancel);
    s.setProgress(progress);
    return s;
}

} // namespace viewer
