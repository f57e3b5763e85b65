#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// What a temporary file beside a file being saved holds: the new content
/// on its way in, or a link to the previous version on its way to NAME~.
enum class SaveTempRole { Content, Backup };

/// The name (no folder) of a temporary file that a save of the file named
/// name makes in the same folder: ".NAME.duoscope-save.PID.RANDOM", or
/// ".duoscope-backup." in place of ".duoscope-save." for the backup's link.
/// The leading dot keeps it out of ordinary listings; the name and the pid
/// let a later start tell whose it is and whether its process still runs.
/// When the whole would exceed nameMax bytes, NAME is cut to the longest
/// start that fits (never inside a UTF-8 sequence), the same cut for every
/// pid and role, so the file whose own name is nameMax long still saves
/// (two such long names that start alike then share their temporary names'
/// start; only the pid tells whose they are).
/// random is written as 8 hex digits.
std::string saveTempName(const std::string& name, SaveTempRole role, long pid, std::uint32_t random, long nameMax);

/// The pid written in entry, when entry (a name in a folder) is a temporary
/// file that saveTempName makes for name under nameMax, of either role;
/// nothing for any other name.
std::optional<long> saveTempOwner(const std::string& entry, const std::string& name, long nameMax);

} // namespace platform
