/*
 * Checks how the buffered writer cli::Output and cli::run behave on real descriptors: a temporary
 * file, pipes whose reader is there or gone, and /dev/full. The first tests drive the writer by
 * hand through append, reserve with commit, and flush, then ask it how things ended; the later
 * ones hand the same kinds of descriptor to cli::run and check status and messages. A reader that
 * has left is a quiet end with error() at 0, a full device an error with its errno. Tests writing
 * to a readerless pipe hold an IgnorePipeSignal, since SIGPIPE's default action would kill the
 * test process.
 */
#include "cli/Output.h"
#include "CliRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

using testing_support::TempDir;

namespace {

/// SIGPIPE ignored for the test's lifetime, as runHeadless ignores it.
struct IgnorePipeSignal {
    // std::signal returns the handler it replaces; keeping it lets the destructor restore it for
    // later tests in the same process.
    IgnorePipeSignal() { old = std::signal(SIGPIPE, SIG_IGN); }
    ~IgnorePipeSignal() { std::signal(SIGPIPE, old); }
    void (*old)(int);
};

TEST(Output, LargeOutputArrivesWholeAndInOrder)
{
    std::FILE* f = std::tmpfile();
    std::string expected;
    {
        cli::Output out(::fileno(f), 4096);
        // Every seventh piece carries 5000 z's and so is larger than the 4096-byte buffer; the
        // others are at most 5 bytes and have to collect in it.
        for (int i = 0; i < 5000; ++i) {
            const std::string piece = std::to_string(i) + (i % 7 == 0 ? std::string(5000, 'z') : ",");
            out.append(piece);
            expected += piece;
        }
        char* p = out.reserve(3);
        p[0] = 'e', p[1] = 'n', p[2] = 'd';
        out.commit(3);
        expected += "end";
        EXPECT_TRUE(out.flush());
        EXPECT_EQ(out.error(), 0);
    }
    EXPECT_EQ(cli_test::slurp(::fileno(f)), expected);
    std::fclose(f);
}

TEST(Output, APipeGrowsToHoldAWholeBufferAndCarriesEverything)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string expected;
    // Three times the capacity is meant to exceed what the pipe holds, so the reader thread must
    // drain it while append and flush run.
    for (int i = 0; expected.size() < 3 * cli::Output::kCapacity; ++i)
        expected += std::to_string(i) + (i % 5 == 0 ? "\n" : " ");
    std::string got;
    std::thread reader([&] {
        char buf[65536];
        // read returns 0 only once the write end is closed, so join() would hang without the close
        // in the block below. got needs no lock: it is read after the join.
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            got.append(buf, static_cast<std::size_t>(n));
    });
    {
        cli::Output out(fds[1]);
        std::ifstream limit("/proc/sys/fs/pipe-max-size");
        long most = 0;
        // If the limit cannot be read or is below the capacity, the size check is skipped, but the
        // transfer is still tested.
        if (limit >> most && most >= static_cast<long>(cli::Output::kCapacity)) {
            EXPECT_GE(::fcntl(fds[1], F_GETPIPE_SZ), static_cast<int>(cli::Output::kCapacity));
        }
        out.append(expected);
        EXPECT_TRUE(out.flush());
        ::close(fds[1]);
    }
    reader.join();
    ::close(fds[0]);
    EXPECT_EQ(got, expected);
}

TEST(Output, ALargerPipeIsNotShrunk)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Four times the default; allowed beyond pipe-max-size only to root.
    if (::fcntl(fds[1], F_SETPIPE_SZ, 4 * static_cast<int>(cli::Output::kCapacity)) < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        GTEST_SKIP() << "this user may not make a pipe that large";
    }
    // The kernel may round the requested size up, so the size it really gave is the one to compare
    // with.
    const int before = ::fcntl(fds[1], F_GETPIPE_SZ);
    { cli::Output out(fds[1]); }
    EXPECT_EQ(::fcntl(fds[1], F_GETPIPE_SZ), before);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(Output, ClosedPipeEndsQuietly)
{
    IgnorePipeSignal guard;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    cli::Output out(fds[1], 4096);
    out.append(std::string(10000, 'x'));
    EXPECT_FALSE(out.flush());
    EXPECT_TRUE(out.closed());
    EXPECT_EQ(out.error(), 0);
    EXPECT_FALSE(out.open());
    ::close(fds[1]);
}

TEST(Output, FullDeviceIsAnError)
{
    const int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full";
    cli::Output out(fd, 4096);
    out.append(std::string(10000, 'x'));
    EXPECT_FALSE(out.flush());
    EXPECT_FALSE(out.closed());
    EXPECT_EQ(out.error(), ENOSPC);
    ::close(fd);
}

TEST(Run, WriteErrorIsReportedWithStatusTwo)
{
    const int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    const std::string a = dir.write("a.bin", "abc");
    const std::string b = dir.write("b.bin", "abd");
    std::FILE* err = std::tmpfile();
    for (const auto& args : {std::vector<std::string>{"--print", a}, std::vector<std::string>{"--diff", a, b},
                             std::vector<std::string>{"--help"}}) {
        // Truncating does not move the file offset; the lseek at the end of the loop does, or the
        // next message would land behind a gap of zero bytes.
        ASSERT_EQ(::ftruncate(::fileno(err), 0), 0);
        const int status = cli::run(args, fd, ::fileno(err));
        // The write error outranks the command's own answer: --diff on these two files would
        // otherwise return 1.
        EXPECT_EQ(status, 2) << args[0];
        EXPECT_EQ(cli_test::slurp(::fileno(err)), "duoscope: cannot write the output: No space left on device\n");
        ::lseek(::fileno(err), 0, SEEK_SET);
    }
    std::fclose(err);
    ::close(fd);
}

TEST(Run, ReaderGoneEarlyEndsQuietly)
{
    IgnorePipeSignal guard;
    TempDir dir;
    const std::string big = dir.write("big.bin", std::string(1 << 20, 'q'));
    const std::string other = dir.write("other.bin", std::string(1 << 20, 'r'));
    for (const auto& args : {std::vector<std::string>{"--print", "--pages", "all", big},
                             std::vector<std::string>{"--diff", big, other}}) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ::close(fds[0]);
        std::FILE* err = std::tmpfile();
        const int status = cli::run(args, fds[1], ::fileno(err));
        EXPECT_EQ(status, args[0] == "--diff" ? 1 : 0) << "the answer stands; the reader just left";
        EXPECT_EQ(cli_test::slurp(::fileno(err)), "");
        std::fclose(err);
        ::close(fds[1]);
    }
}

/// How many bytes this process has read so far (/proc/self/io), or -1.
std::int64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = -1;
    // Each line is a key and a number; rchar counts bytes returned by read calls, even those
    // served from the page cache.
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// --find stops reading once its reader has gone: a pattern found on every
// byte of 64 MiB fills the output's buffer within the first block read.
TEST(Run, FindStopsWhenItsReaderHasGone)
{
    IgnorePipeSignal guard;
    TempDir dir;
    const std::string big = dir.write("big.bin", std::string(64 << 20, 'x'));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    std::FILE* err = std::tmpfile();
    const std::int64_t before = bytesRead();
    EXPECT_EQ(cli::run({"--find", "x", big}, fds[1], ::fileno(err)), 0);
    // 8 MiB is an eighth of the file, so reading on to the end would fail here.
    EXPECT_LT(bytesRead() - before, 8 << 20);
    EXPECT_EQ(cli_test::slurp(::fileno(err)), "");
    std::fclose(err);
    ::close(fds[1]);
}

} // namespace
