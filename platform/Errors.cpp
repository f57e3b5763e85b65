#include "platform/Errors.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <cstring>
#include <string.h>
#include <utility>

namespace platform {

namespace {

/// The English message: what the program has always written, so logs and
/// the default error box read as before.
std::string messageOf(IoError::Kind kind, const std::string& path, int fileNumber, const std::string& reason)
{
    if (kind == IoError::Kind::Open)
        return "Cannot open file \"" + path + "\": " + reason + ".";
    if (kind == IoError::Kind::Write)
        return "Cannot save file \"" + path + "\": " + reason + ".";
    const std::string file = fileNumber > 0 ? "File-" + std::to_string(fileNumber) : "File \"" + path + "\"";
    return file + " read error: " + reason;
}

/// The reason for code: ours in English, the system's as strerror says it.
std::string reasonOf(IoError::Kind kind, int code)
{
    switch (code) {
    case kErrorInUse: return "The file is in use by another process";
    case kErrorNotRegular: return "Not a regular file";
    case kErrorOpenInOtherPanel: return "The file is already open in the other panel";
    case kErrorUnexpectedEnd: return "unexpected end of file";
    case kErrorChangedWhileAligned: return "the file changed while it was being aligned";
    case kErrorEndsBeforeSelection: return "the file ends before the selection does; it has changed on disk";
    case kErrorChangedOnDisk: return "The file has changed on disk since it was opened";
    case kErrorHardLinked: return "The file has more than one hard link; save it under another name";
    case kErrorSaveCancelled: return "The save was cancelled";
    case EFBIG:
        // Only the open of a pseudo-file gives it a meaning of ours.
        if (kind == IoError::Kind::Open)
            return "It reports a size of 0 and holds more than 64 MiB, the most that is read into memory for such a file";
        break;
    default: break;
    }
    // Scans fail on worker threads: the reentrant form (GNU's, which returns
    // the text).
    char buf[256];
    return ::strerror_r(code, buf, sizeof buf);
}

} // namespace

IoError::IoError(Kind kind, std::string path, int fileNumber, int code, std::string reason)
    : std::runtime_error(messageOf(kind, path, fileNumber, reason)), kind_(kind), path_(std::move(path)),
      fileNumber_(fileNumber), code_(code), reason_(std::move(reason))
{
}

IoError::IoError(Kind kind, std::string path, int fileNumber, int code)
    : IoError(kind, std::move(path), fileNumber, code, reasonOf(kind, code))
{
}

IoError IoError::cannotOpen(const std::string& path, int code) { return IoError(Kind::Open, path, 0, code); }

IoError IoError::cannotRead(const std::string& path, int code) { return IoError(Kind::Read, path, 0, code); }

IoError IoError::cannotRead(int fileNumber, int code) { return IoError(Kind::Read, {}, fileNumber, code); }

IoError IoError::cannotWrite(const std::string& path, int code) { return IoError(Kind::Write, path, 0, code); }

IoError IoError::cannotRead(const std::string& path, int fileNumber, int code)
{
    return path.empty() ? cannotRead(fileNumber, code) : cannotRead(path, code);
}

} // namespace platform
