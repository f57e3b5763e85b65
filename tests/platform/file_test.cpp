/*
 * Exercises opening, measuring, locking and reading files against the real file system. Most tests
 * build their files in a TempDir, while the pseudo-file tests use entries under /proc. Many cases
 * go through both probeFileSize, which throws an IoError, and FileHandle::open, which returns
 * false, so that the two agree on what is accepted. Where a lock or a permission has to be seen
 * from another process, a forked child makes the attempt and reports through its exit status.
 */
#include "TempDir.h"
#include "platform/Errors.h"
#include "platform/FileHandle.h"
#include "platform/FileProbe.h"
#include "platform/ReadAt.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::FileHandle;
using platform::IoError;
using platform::probeFileSize;
using testing_support::TempDir;

namespace {

/// The message the probe throws for path, or "" when it succeeds.
std::string probeError(const std::string& path)
{
    try {
        probeFileSize(path);
    } catch (const IoError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(FileHandle, ReadsFromSeekPositionAndStopsAtEnd)
{
    TempDir dir;
    const auto path = dir.write("a.bin", "0123456789");
    FileHandle h;
    ASSERT_TRUE(h.open(path));
    char buf[8] = {};
    // Offset 7 of 10 leaves three bytes, so the read of 8 comes back short with "789".
    EXPECT_EQ(h.seek(7), 7);
    EXPECT_EQ(h.read(buf, 8), 3);
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_EQ(h.read(buf, 8), 0) << "at the end of the file";
    EXPECT_EQ(h.seek(100), 100) << "seeking past the end is allowed";
    EXPECT_EQ(h.read(buf, 8), 0);
    EXPECT_EQ(h.seek(-1), -1) << "a negative offset fails";
}

TEST(ReadAt, ReadsWholeStretchesAndFewerOnlyAtTheEnd)
{
    TempDir dir;
    std::string data(300000, '\0');
    // 13 is odd, so i * 13 runs through all 256 byte values in each block of 256, and i / 256
    // shifts every block by one. A read that lands 256 bytes off therefore doesn't match.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 13 + i / 256);
    const int fd = ::open(dir.write("a.bin", data).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::string buf(400000, '?');
    struct Case {
        std::int64_t offset, n, want;
    };
    // Offset 299990 leaves 10 of the 100 bytes asked for. Starting at or beyond the end, or asking
    // for nothing, gives 0, which is not an error.
    const Case cases[] = {
        {0, 300000, 300000}, {1, 10, 10}, {299990, 100, 10}, {300000, 5, 0}, {999999, 5, 0}, {7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.n));
        ASSERT_EQ(platform::readAt(fd, c.offset, buf.data(), c.n), c.want);
        // The offset is clamped to the data's size because substr throws when its start lies
        // beyond the end; for 999999 both sides become empty strings.
        EXPECT_EQ(buf.substr(0, static_cast<std::size_t>(c.want)),
                  data.substr(static_cast<std::size_t>(std::min<std::int64_t>(c.offset, 300000)),
                              static_cast<std::size_t>(c.want)));
    }
    ::close(fd);
}

TEST(ReadAt, RefusalsAreMinusOneWithTheReason)
{
    char c;
    // Cleared first, so that an EBADF left by an earlier call can't satisfy the check.
    errno = 0;
    EXPECT_EQ(platform::readAt(-1, 0, &c, 1), -1);
    EXPECT_EQ(errno, EBADF);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    EXPECT_EQ(platform::readAt(pipeFds[0], 0, &c, 1), -1) << "a pipe has no offsets";
    EXPECT_EQ(errno, ESPIPE);
    // The same pipe now gives EINVAL in place of ESPIPE: the negative offset is reported ahead of
    // the pipe's lack of offsets.
    EXPECT_EQ(platform::readAt(pipeFds[0], -1, &c, 1), -1);
    EXPECT_EQ(errno, EINVAL);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

TEST(FileHandle, ClosedOrNeverOpenedHandleFailsQuietly)
{
    FileHandle never;
    never.close();
    never.close();
    char c;
    EXPECT_EQ(never.seek(0), -1);
    EXPECT_EQ(never.read(&c, 1), -1);

    TempDir dir;
    FileHandle h;
    ASSERT_TRUE(h.open(dir.write("a", "x")));
    h.close();
    h.close();
    EXPECT_FALSE(h.isOpen());
    EXPECT_EQ(h.seek(0), -1);
}

TEST(FileHandle, DescriptorZeroIsAValidHandle)
{
    TempDir dir;
    const auto path = dir.write("a", "abc");
    // Free descriptor 0 so the open receives it.
    int saved = ::dup(0);
    ::close(0);
    {
        // open returns the lowest free descriptor, which is now 0. The inner block ends the
        // handle's life before dup2 puts the saved descriptor back in that place.
        FileHandle h;
        ASSERT_TRUE(h.open(path));
        EXPECT_EQ(h.fd(), 0);
        EXPECT_TRUE(h.isOpen());
        char buf[3];
        EXPECT_EQ(h.seek(0), 0);
        EXPECT_EQ(h.read(buf, 3), 3);
    }
    ::dup2(saved, 0);
    ::close(saved);
}

namespace {

/// Whether another process can take an flock of kind on path right now.
bool otherProcessCanLock(const std::string& path, int kind)
{
    // A flock belongs to the open file description, so the child opens the path afresh; a
    // descriptor inherited from the parent would share the parent's lock. LOCK_NB turns a conflict
    // into an immediate failure. Exit status 1 means the lock was granted, and _exit avoids
    // running the parent's exit handlers in the child.
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(path.c_str(), O_RDONLY);
        _exit(::flock(fd, kind | LOCK_NB) == 0 ? 1 : 0);
    }
    int status = 0;
    // Once the child has been waited for, its lock and its inherited copies of the parent's
    // descriptors are gone, so they can't affect the next check.
    waitpid(pid, &status, 0);
    return WEXITSTATUS(status) == 1;
}

} // namespace

TEST(FileHandle, HoldsTheFileSharedSoReadersShareItButAWritersLockIsRefused)
{
    TempDir dir;
    const auto path = dir.write("held", "data");
    FileHandle first;
    ASSERT_TRUE(first.open(path));

    FileHandle second;
    EXPECT_TRUE(second.open(path)) << "another window reads it too";
    EXPECT_EQ(probeFileSize(path), 4) << "and the headless mode";
    EXPECT_TRUE(otherProcessCanLock(path, LOCK_SH));
    EXPECT_FALSE(otherProcessCanLock(path, LOCK_EX)) << "a writer asking for a lock is kept out";

    // Each handle holds its own shared lock, so both have to be closed before an exclusive lock
    // can be granted.
    first.close();
    second.close();
    EXPECT_TRUE(otherProcessCanLock(path, LOCK_EX)) << "released by close";
}

TEST(FileHandle, AWritersExclusiveLockKeepsItOutWithAClearMessage)
{
    TempDir dir;
    const auto path = dir.write("written", "data");
    // A read-only descriptor is enough here, since flock doesn't depend on the mode the file was
    // opened with. Closing it later drops the lock, and the same handle can then open the file.
    int writer = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    const auto msg = probeError(path);
    EXPECT_NE(msg.find("in use"), std::string::npos) << msg;
    EXPECT_NE(msg.find(path), std::string::npos) << msg;
    FileHandle h;
    EXPECT_FALSE(h.open(path));
    ::close(writer);
    EXPECT_TRUE(h.open(path));
}

TEST(FileHandle, KnowsTheFilesIdentityThroughLinks)
{
    TempDir dir;
    const auto path = dir.write("one", "abc");
    const auto hard = dir.path() + "/hard";
    const auto soft = dir.path() + "/soft";
    ASSERT_EQ(::link(path.c_str(), hard.c_str()), 0);
    ASSERT_EQ(::symlink(path.c_str(), soft.c_str()), 0);
    // The same content under a separate file shows that identity comes from the file and not from
    // its bytes.
    const auto other = dir.write("other", "abc");
    FileHandle h;
    ASSERT_TRUE(h.open(path));
    EXPECT_EQ(platform::fileIdOf(hard), h.id());
    EXPECT_EQ(platform::fileIdOf(soft), h.id());
    EXPECT_NE(platform::fileIdOf(other), h.id());
    EXPECT_EQ(platform::fileIdOf(dir.path() + "/missing"), std::nullopt);
}

TEST(PseudoFile, IsMeasuredAndReadAsOneCopyOfItsContent)
{
    // /proc/version says 0 bytes and does not change while we run.
    const std::string path = "/proc/version";
    const std::string content = testing_support::contentOf(path);
    ASSERT_FALSE(content.empty());
    EXPECT_EQ(probeFileSize(path), static_cast<std::int64_t>(content.size()));
    FileHandle h;
    ASSERT_TRUE(h.open(path));
    EXPECT_EQ(h.length(), static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(platform::fileIdOf(path), h.id()) << "the file's identity, not the copy's";
    // Ten bytes of spare room make the read ask for more than there is. Starting at offset 1, it
    // has to stop after size - 1 bytes.
    std::string got(content.size() + 10, '\0');
    EXPECT_EQ(h.seek(1), 1);
    EXPECT_EQ(h.read(got.data(), static_cast<std::int64_t>(got.size())),
              static_cast<std::int64_t>(content.size()) - 1);
    EXPECT_EQ(got.substr(0, content.size() - 1), content.substr(1));
}

TEST(PseudoFile, ATrulyEmptyFileStaysItself)
{
    TempDir dir;
    const auto path = dir.write("empty", "");
    FileHandle h;
    ASSERT_TRUE(h.open(path));
    EXPECT_EQ(h.length(), 0);
    // A copy would have an inode of its own, so equal inode numbers show that the handle is on the
    // file itself.
    struct stat a {}, b {};
    ::fstat(h.fd(), &a);
    ::stat(path.c_str(), &b);
    EXPECT_EQ(a.st_ino, b.st_ino) << "no copy is made of nothing";
}

TEST(PseudoFile, LargerThanTheLimitIsRefusedWithAClearMessage)
{
    // Our own page map says 0 bytes and holds 8 bytes per page of address
    // space: far more than the limit.
    const auto msg = probeError("/proc/self/pagemap");
    EXPECT_NE(msg.find("/proc/self/pagemap"), std::string::npos) << msg;
    EXPECT_NE(msg.find("64 MiB"), std::string::npos) << msg;
    FileHandle h;
    EXPECT_FALSE(h.open("/proc/self/pagemap"));
    // errno has to survive whatever cleanup open does after refusing the file, because the caller
    // reads the reason from it.
    EXPECT_EQ(errno, EFBIG);
}

TEST(FileProbe, MeasuresRegularFilesAndLinksToThem)
{
    TempDir dir;
    EXPECT_EQ(probeFileSize(dir.write("empty", "")), 0);
    const auto path = dir.write("seven", "1234567");
    EXPECT_EQ(probeFileSize(path), 7);
    const auto link = dir.path() + "/link";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    EXPECT_EQ(probeFileSize(link), 7);
    FileHandle h;
    EXPECT_TRUE(h.open(link));
}

TEST(FileProbe, MeasuresFilesBeyondFourGiB)
{
    TempDir dir;
    // The 64-bit operand is needed because 5 << 30 overflows int. The size is 5368709123; cut to
    // 32 bits it would read as 1073741827.
    const std::int64_t size = (std::int64_t{5} << 30) + 3;
    EXPECT_EQ(probeFileSize(dir.sparse("big", size, 0, "")), size);
}

TEST(FileProbe, RefusesWhatIsNotARegularFileWithAClearMessage)
{
    TempDir dir;
    const auto fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const auto sock = dir.path() + "/sock";
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
    // Binding creates the socket's entry in the directory, which is all the probe needs; nothing
    // has to listen on it.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        std::string path;
        std::string reason;
    };
    // The reasons are the system's own texts except for "Not a regular file", which covers the
    // FIFO, the socket and the device. The 5000-character name exceeds the limit on a file name's
    // length.
    const Case cases[] = {
        {dir.path() + "/missing", "No such file or directory"},
        {dir.path(), "Is a directory"},
        {fifo, "Not a regular file"},
        {sock, "Not a regular file"},
        {"/dev/null", "Not a regular file"},
        {"", "No such file or directory"},
        {dir.path() + "/" + std::string(5000, 'n'), "File name too long"},
    };
    for (const auto& c : cases) {
        const auto msg = probeError(c.path);
        EXPECT_NE(msg.find(c.reason), std::string::npos) << c.path << ": " << msg;
        FileHandle h;
        EXPECT_FALSE(h.open(c.path)) << c.path; // and never waits for a FIFO writer
    }
    ::close(s);
}

TEST(FileProbe, UnreadableFileIsRefused)
{
    TempDir dir;
    const auto path = dir.write("secret", "x");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // The directory must let other users through, or the child's "Permission denied" could come
    // from the directory instead of the file.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    // Root reads anything, so check as an ordinary user in a child process.
    pid_t pid = fork();
    if (pid == 0) {
        // The group is changed first, because after setuid the process no longer has the right to
        // change it. Status 3 keeps a failure to switch user apart from a wrong result, which is
        // 1.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        const auto msg = probeError(path);
        FileHandle h;
        // A failed expectation in the child wouldn't reach the parent's test results, so both
        // outcomes are folded into the exit status: 0 only if the probe names the reason and open
        // refuses too.
        _exit(msg.find("Permission denied") != std::string::npos && !h.open(path) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FileProbe, OddNamesWork)
{
    TempDir dir;
    // Linux takes any bytes in a file name except a slash and a zero byte, so names have to pass
    // through unchanged, with no decoding on the way.
    const std::string names[] = {
        "\x83\x65\x83\x58\x83\x67.bin", // Shift_JIS bytes, not UTF-8
        "日本語 ファイル.bin",
        "with\nnewline",
    };
    for (const auto& n : names) {
        const auto path = dir.write(n, "abc");
        EXPECT_EQ(probeFileSize(path), 3) << n;
        FileHandle h;
        EXPECT_TRUE(h.open(path)) << n;
    }
}
