// A failed open or read is data: its kind, the file (by path, or by its
// place in a pair) and the reason's code; what() is the English message
// logs and the default error box show.
#include "TempDir.h"
#include "platform/Errors.h"
#include "platform/FileProbe.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::IoError;

namespace {

// A case pairs an error made by one of the factories with the parts it must report. The factories
// taking two names for a file, path and number, are checked both ways: with a path the number
// comes back as 0, without one the number stays and the path is empty.
TEST(IoError, KeepsItsPartsAndWritesTheEnglishMessage)
{
    using Kind = IoError::Kind;
    struct Case {
        IoError error;
        Kind kind;
        std::string path;
        // 0 when the error names its file by path, otherwise the 1 or 2 that appears in "File-1"
        // and "File-2".
        int fileNumber;
        int code;
        std::string what;
    };
    // The literal is split before the C because a hex escape swallows every hex digit that follows
    // it: \x83C would be one escape with a value too large for a char, not the byte 0x83 and a
    // letter.
    const std::string sjis = "\x83t\x83@\x83""C\x83\x8B.bin"; // a Shift_JIS name, kept as its bytes
    const Case cases[] = {
        {IoError::cannotOpen("p", ENOENT), Kind::Open, "p", 0, ENOENT, "Cannot open file \"p\": No such file or directory."},
        {IoError::cannotOpen("p", platform::kErrorInUse), Kind::Open, "p", 0, platform::kErrorInUse,
         "Cannot open file \"p\": The file is in use by another process."},
        {IoError::cannotOpen("p", platform::kErrorNotRegular), Kind::Open, "p", 0, platform::kErrorNotRegular,
         "Cannot open file \"p\": Not a regular file."},
        {IoError::cannotOpen("p", platform::kErrorOpenInOtherPanel), Kind::Open, "p", 0,
         platform::kErrorOpenInOtherPanel, "Cannot open file \"p\": The file is already open in the other panel."},
        {IoError::cannotOpen("p", EFBIG), Kind::Open, "p", 0, EFBIG,
         "Cannot open file \"p\": It reports a size of 0 and holds more than 64 MiB, the most that is read into "
         "memory for such a file."},
        {IoError::cannotRead("a.bin", EIO), Kind::Read, "a.bin", 0, EIO, "File \"a.bin\" read error: Input/output error"},
        // EFBIG means ours only when opening a pseudo-file.
        {IoError::cannotRead("a.bin", EFBIG), Kind::Read, "a.bin", 0, EFBIG, "File \"a.bin\" read error: File too large"},
        {IoError::cannotRead(sjis, platform::kErrorUnexpectedEnd), Kind::Read, sjis, 0, platform::kErrorUnexpectedEnd,
         "File \"" + sjis + "\" read error: unexpected end of file"},
        {IoError::cannotRead(1, platform::kErrorUnexpectedEnd), Kind::Read, "", 1, platform::kErrorUnexpectedEnd,
         "File-1 read error: unexpected end of file"},
        // A file of a pair: by its path when it has one, else by its number.
        {IoError::cannotRead("", 2, platform::kErrorChangedWhileAligned), Kind::Read, "", 2,
         platform::kErrorChangedWhileAligned, "File-2 read error: the file changed while it was being aligned"},
        {IoError::cannotRead("b.bin", 2, platform::kErrorEndsBeforeSelection), Kind::Read, "b.bin", 0,
         platform::kErrorEndsBeforeSelection,
         "File \"b.bin\" read error: the file ends before the selection does; it has changed on disk"},
        {IoError::cannotWrite("c.bin", ENOSPC), Kind::Write, "c.bin", 0, ENOSPC,
         "Cannot save file \"c.bin\": No space left on device."},
        {IoError::cannotWrite("c.bin", platform::kErrorChangedOnDisk), Kind::Write, "c.bin", 0,
         platform::kErrorChangedOnDisk, "Cannot save file \"c.bin\": The file has changed on disk since it was opened."},
        {IoError::cannotWrite("c.bin", platform::kErrorHardLinked), Kind::Write, "c.bin", 0, platform::kErrorHardLinked,
         "Cannot save file \"c.bin\": The file has more than one hard link; save it under another name."},
        {IoError::cannotWrite("c.bin", platform::kErrorSaveCancelled), Kind::Write, "c.bin", 0,
         platform::kErrorSaveCancelled, "Cannot save file \"c.bin\": The save was cancelled."},
    };
    for (const Case& c : cases) {
        // The expected message differs from case to case, so it also serves as the label that
        // tells which case failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.error.kind(), c.kind);
        EXPECT_EQ(c.error.path(), c.path);
        EXPECT_EQ(c.error.fileNumber(), c.fileNumber);
        EXPECT_EQ(c.error.code(), c.code);
        EXPECT_EQ(std::string(c.error.what()), c.what);
    }
}

/// The probe's error for path; fails the test when there is none.
IoError probeError(const std::string& path)
{
    // What the probe returns is dropped, since the throw is what counts here. An exception of
    // another type is not caught and goes up to the calling test.
    try {
        platform::probeFileSize(path);
    } catch (const IoError& e) {
        // Returned by value, so the error outlives the handler that caught it.
        return e;
    }
    ADD_FAILURE() << "no error for " << path;
    // ADD_FAILURE records the failure but does not leave the function, so something must still be
    // returned. No errno failure has the code 0.
    return IoError::cannotOpen(path, 0);
}

TEST(IoError, TheProbeSaysWhyWithACode)
{
    testing_support::TempDir dir;
    const std::string fifo = dir.path() + "/fifo";
    // No writer ever opens this FIFO, so a probe that made a plain blocking open for reading would
    // hang here instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string locked = dir.write("locked", "data");
    // Read-only is enough, as flock asks for a descriptor and not for write access. The lock
    // belongs to this open file description, so it also conflicts with another open of the same
    // file inside this process.
    const int writer = ::open(locked.c_str(), O_RDONLY);
    // Held until the descriptor is closed after the loop; closing it earlier would let the probe
    // of the locked file succeed.
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    struct Case {
        std::string path;
        int code;
    };
    const Case cases[] = {
        {dir.path() + "/missing", ENOENT},
        {dir.path(), EISDIR},
        {fifo, platform::kErrorNotRegular},
        {locked, platform::kErrorInUse},
    };
    for (const Case& c : cases) {
        const IoError e = probeError(c.path);
        EXPECT_EQ(e.kind(), IoError::Kind::Open) << c.path;
        EXPECT_EQ(e.path(), c.path);
        EXPECT_EQ(e.code(), c.code) << c.path;
    }
    ::close(writer);
}

} // namespace
