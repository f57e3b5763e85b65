// A save replaces a file whole or not at all: the new bytes land through a
// temporary file beside it that is renamed into place; every refusal and
// failure leaves the original's bytes, its inode and the folder's listing as
// they were.
#include "CrashContent.h"
#include "TempDir.h"
#include "platform/Errors.h"
#include "platform/FileHandle.h"
#include "platform/FileProbe.h"
#include "platform/SafeSave.h"
#include "platform/SaveNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <random>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::ExpectedFile;
using platform::IoError;
using platform::SaveExtent;
using testing_support::contentOf;
using testing_support::TempDir;

namespace {

/// The names in folder, sorted, without "." and "..".
std::vector<std::string> listing(const std::string& folder)
{
    // A folder that cannot be opened gives an empty list, not an error.
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (dir) {
        const dirent* e = ::readdir(dir);
        if (!e)
            break;
        const std::string n = e->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    if (dir)
        ::closedir(dir);
    // readdir promises no order, so the names are sorted to make two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Uses lstat, so a symbolic link is seen itself and not its target; the checks that a link stays a
// link depend on it.
struct stat statOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

/// What a window that opened path sees: its identity, length and write time.
ExpectedFile expectedOf(const std::string& path)
{
    // Uses stat, unlike statOf: for a link the identity is that of the file it leads to, which is
    // the one a save replaces.
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // The write time becomes one count of nanoseconds: 2 s and 5 ns give 2'000'000'005.
    return {{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

/// Bytes that differ from offset to offset, so a stretch taken from the
/// wrong place shows.
std::string patterned(std::size_t n, unsigned seed)
{
    // The same size and seed give the same bytes on every run.
    std::string s(n, '\0');
    std::mt19937 rng(seed);
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

/// A content list under construction: stretches of the original and of
/// memory, whose bytes it keeps alive.
class Content {
public:
    Content& original(std::int64_t offset, std::int64_t length)
    {
        // A null data pointer marks a stretch of the original; the offset counts from the start of
        // the source file.
        extents_.push_back({offset, nullptr, length});
        return *this;
    }
    Content& memory(const std::string& bytes)
    {
        // The extent must point into the kept string, as the argument is often a temporary. A
        // deque leaves its elements in place when it grows at the end; a vector would move the
        // strings and leave earlier extents pointing at old storage.
        const std::string& kept = held_.emplace_back(bytes);
        extents_.push_back({0, reinterpret_cast<const std::uint8_t*>(kept.data()),
                            static_cast<std::int64_t>(kept.size())});
        return *this;
    }
    // The view holds until the next stretch is added or the object ends.
    std::span<const SaveExtent> extents() const { return extents_; }

private:
    // The extents point into these strings, so a Content is moved into a case and not copied: a
    // moved deque hands over its strings where they lie, while a copy would keep pointers into the
    // source's strings. The chained calls return an lvalue reference, hence the std::move around
    // them.
    std::deque<std::string> held_;
    std::vector<SaveExtent> extents_;
};

/// The IoError that save throws; fails the test when it throws none.
IoError errorOf(const std::function<void()>& save)
{
    try {
        save();
    } catch (const IoError& e) {
        return e;
    }
    ADD_FAILURE() << "the save succeeded";
    // Reached only after the failure is recorded, because ADD_FAILURE does not return from the
    // function.
    return IoError::cannotWrite("", 0);
}

/// An original file in a fresh folder, open as a window holds it.
struct Opened {
    // First, because path is made by writing into it, and because members are destroyed in
    // reverse: the handle closes before the folder goes.
    TempDir dir;
    std::string path;
    platform::FileHandle handle;
    ExpectedFile expected;

    // The mode is set with chmod after the file is written, so the process's umask cannot narrow
    // it.
    explicit Opened(const std::string& bytes, mode_t mode = 0644, const std::string& name = "a.bin")
        : path(dir.write(name, bytes))
    {
        ::chmod(path.c_str(), mode);
        reopen();
    }
    // Takes the handle and the expected look from whatever is at path now. Call it again after a
    // test has changed or saved the file on purpose, or the next saveOver compares with an
    // outdated look.
    void reopen()
    {
        EXPECT_TRUE(handle.open(path));
        expected = expectedOf(path);
    }
    // Returns the look of the saved file but leaves expected as it was.
    ExpectedFile saveOver(const Content& c, platform::SaveOptions options = {}, const std::atomic<bool>* cancel = nullptr,
                          const platform::SaveProgress& progress = {})
    {
        return platform::saveOver(path, expected, handle.fd(), c.extents(), options, cancel, progress);
    }
};

/// What a refusal must leave as it was.
struct Snapshot {
    // Bytes alone would not show a file replaced by an identical one, so the inode is kept too.
    // Take the snapshot after the set-up is finished, since it also records the folder's names.
    std::string bytes;
    ino_t inode = 0;
    std::vector<std::string> names;
    // The folder is the path up to its last slash, so the path must contain one.
    explicit Snapshot(const std::string& path)
        : bytes(contentOf(path)), inode(statOf(path).st_ino),
          names(listing(path.substr(0, path.rfind('/'))))
    {
    }
    void expectSame(const std::string& path) const
    {
        EXPECT_EQ(contentOf(path), bytes) << "the original's bytes";
        EXPECT_EQ(statOf(path).st_ino, inode) << "the original itself";
        EXPECT_EQ(listing(path.substr(0, path.rfind('/'))), names) << "no temporary file left";
    }
};

// --- What is written ---------------------------------------------------------

TEST(SafeSave, WritesTheExtentsInOrderThroughARename)
{
    const std::string big = patterned(std::size_t{20} << 20, 1); // copy_file_range loops over it
    const std::int64_t half = 10 << 20;
    struct Case {
        std::string name;
        std::string original;
        Content content;
        std::string expected;
        mode_t mode;
    };
    // The interleaved case reads as "<", then 012 from offset 0, "ab", then 789 from offset 7, and
    // ">". The case out of order takes 89, then 0123, then 4. Zero-length stretches add nothing,
    // even at offset 9, so only the 23 from offset 2 is left.
    Case cases[] = {
        {"empty content", "0123456789", Content(), "", 0640},
        {"all original", "0123456789", std::move(Content().original(0, 10)), "0123456789", 0755},
        {"all memory", "0123456789", std::move(Content().memory("new bytes")), "new bytes", 0600},
        {"interleaved", "0123456789",
         std::move(Content().memory("<").original(0, 3).memory("ab").original(7, 3).memory(">")), "<012ab789>", 0640},
        {"out of the original's order", "0123456789",
         std::move(Content().original(8, 2).original(0, 4).original(4, 1)), "8901234", 0644},
        {"zero-length extents", "0123456789",
         std::move(Content().original(3, 0).memory("").original(2, 2).memory("").original(9, 0)), "23", 0640},
        {"the same stretch twice", "0123456789", std::move(Content().original(1, 2).original(1, 2)), "1212", 0644},
        {"an empty original grown", "", std::move(Content().memory("grown")), "grown", 0644},
        {"20 MiB, halves swapped, an edit between", big,
         std::move(Content().original(half, half).memory("EDIT").original(0, half)),
         big.substr(static_cast<std::size_t>(half)) + "EDIT" + big.substr(0, static_cast<std::size_t>(half)), 0640},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened file(c.original, c.mode);
        const ino_t before = statOf(file.path).st_ino;
        const ExpectedFile now = file.saveOver(c.content);
        EXPECT_EQ(contentOf(file.path), c.expected);
        const struct stat after = statOf(file.path);
        // The old file is still held open by the handle, so its inode number cannot have been
        // given out again.
        EXPECT_NE(after.st_ino, before) << "a new file was renamed into place";
        // The mask keeps the permission, set-id and sticky bits and drops the file type.
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(listing(file.dir.path()), std::vector<std::string>{"a.bin"});
        // The returned look can serve as the expected one for the next save without another stat.
        EXPECT_EQ(now, expectedOf(file.path)) << "the look returned is the file's now";
    }
}

TEST(SafeSave, CopiesFromASourceOnAnotherFileSystem)
{
    // A pseudo-file is held as an in-memory copy: copy_file_range refuses
    // it, the plain copy takes over, also in the middle of a stretch.
    const std::string old = patterned((std::size_t{9} << 20) + 3, 2);
    TempDir dir;
    const std::string path = dir.write("a.bin", old);
    // The target's path and expected look belong to the file on disk, while the bytes come from
    // this descriptor; the two need not be the same file.
    const int memory = ::memfd_create("source", MFD_CLOEXEC);
    ASSERT_GE(memory, 0);
    ASSERT_EQ(::write(memory, old.data(), old.size()), static_cast<ssize_t>(old.size()));
    Content c;
    // Starts 5 bytes in and later goes back to 0, so the copy must seek by the extent's offset and
    // cannot rely on where the last read stopped.
    c.original(5, static_cast<std::int64_t>(old.size()) - 5).memory("+").original(0, 5);
    platform::saveOver(path, expectedOf(path), memory, c.extents(), {});
    EXPECT_EQ(contentOf(path), old.substr(5) + "+" + old.substr(0, 5));
    ::close(memory);
}

TEST(SafeSave, ProgressRisesToTheTotal)
{
    Opened file(patterned(std::size_t{20} << 20, 3));
    Content c;
    c.original(0, 20 << 20).memory(std::string(3 << 20, 'm'));
    std::vector<std::pair<std::int64_t, std::int64_t>> told;
    file.saveOver(c, {}, nullptr, [&](std::int64_t done, std::int64_t total) { told.emplace_back(done, total); });
    // One report at 0, one at the total and at least one in between.
    ASSERT_GE(told.size(), 3u) << "a report between blocks";
    const std::int64_t total = 23 << 20;
    EXPECT_EQ(told.front(), std::make_pair(std::int64_t{0}, total));
    EXPECT_EQ(told.back(), std::make_pair(total, total));
    // Equal neighbours are allowed; only a step backwards fails.
    for (std::size_t i = 1; i < told.size(); ++i)
        EXPECT_LE(told[i - 1].first, told[i].first);
}

TEST(SafeSave, KeepBackupLeavesTheOldBytesInNameTilde)
{
    Opened file("old bytes", 0640);
    const std::string backup = file.path + "~";
    // A backup from an earlier save is already there, so making the new one has to replace an
    // existing name.
    file.dir.write("a.bin~", "an older backup");
    const ino_t oldInode = statOf(file.path).st_ino;
    Content c;
    // "new " and the 5 bytes from offset 4 of "old bytes", which are "bytes".
    c.memory("new ").original(4, 5);
    const ExpectedFile now = file.saveOver(c, {.keepBackup = true});
    EXPECT_EQ(contentOf(file.path), "new bytes");
    EXPECT_EQ(contentOf(backup), "old bytes") << "the older backup is replaced";
    // The same inode shows that the old file itself got the backup name; a copy would have a new
    // one.
    EXPECT_EQ(statOf(backup).st_ino, oldInode) << "the previous version itself, linked";
    EXPECT_EQ(statOf(backup).st_mode & 07777, 0640u);
    // A link count of 2 would mean the backup and the file share one inode, and saves refuse such
    // a file.
    EXPECT_EQ(statOf(file.path).st_nlink, 1u) << "the next save is not refused as hard-linked";
    EXPECT_EQ(listing(file.dir.path()), (std::vector<std::string>{"a.bin", "a.bin~"}));

    // And once more, over the version just saved.
    file.handle.close();
    // The file at path is a new one since the save, so the handle and the expected look are taken
    // afresh; the look must match what the save returned.
    file.reopen();
    EXPECT_EQ(file.expected, now);
    file.saveOver(std::move(Content().memory("third")), {.keepBackup = true});
    EXPECT_EQ(contentOf(file.path), "third");
    EXPECT_EQ(contentOf(backup), "new bytes");
}

TEST(SafeSave, KeepsTheOwnerWhereAllowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    Opened file("someone else's", 04750); // a set-id bit that a change of owner would clear
    ASSERT_EQ(::chown(file.path.c_str(), 65534, 65534), 0);
    // Set again because chown clears the set-user-id bit of an executable file, even for root.
    ASSERT_EQ(::chmod(file.path.c_str(), 04750), 0);
    file.reopen();
    // The first 7 bytes, "someone", and then " file".
    file.saveOver(std::move(Content().original(0, 7).memory(" file")));
    const struct stat after = statOf(file.path);
    EXPECT_EQ(contentOf(file.path), "someone file");
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    // A save has to give the new file its owner first and its mode second; the other way round the
    // 04000 bit would be lost and 0750 would be left.
    EXPECT_EQ(after.st_mode & 07777, 04750u);
}

TEST(SafeSave, SavesThroughASymbolicLink)
{
    // a chain: link → ../sub-link (relative, from its own folder) → real/target
    TempDir dir;
    ASSERT_EQ(::mkdir((dir.path() + "/real").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir.path() + "/links").c_str(), 0755), 0);
    const std::string target = dir.write("real/target", "old");
    // A relative target is resolved from the folder that holds the link, here the temp folder
    // itself.
    ASSERT_EQ(::symlink("real/target", (dir.path() + "/sub-link").c_str()), 0);
    const std::string link = dir.path() + "/links/link";
    ASSERT_EQ(::symlink("../sub-link", link.c_str()), 0);
    platform::FileHandle handle;
    ASSERT_TRUE(handle.open(link));
    const ExpectedFile expected = expectedOf(link);
    Content c;
    c.original(0, 3).memory(" and new");
    // The path given is the outer link, while the expected look and the descriptor are those of
    // the target at the end of the chain.
    platform::saveOver(link, expected, handle.fd(), c.extents(), {.keepBackup = true});
    // A rename onto the path as given would have put a regular file in place of the link.
    EXPECT_TRUE(S_ISLNK(statOf(link).st_mode)) << "the link stays a link";
    EXPECT_TRUE(S_ISLNK(statOf(dir.path() + "/sub-link").st_mode));
    EXPECT_EQ(contentOf(target), "old and new");
    EXPECT_EQ(contentOf(target + "~"), "old") << "the backup beside the target";
    EXPECT_EQ(listing(dir.path() + "/real"), (std::vector<std::string>{"target", "target~"}));
    // Nothing was made beside the link; the temporary file and the backup belong in the target's
    // folder, where a rename stays within one folder.
    EXPECT_EQ(listing(dir.path() + "/links"), std::vector<std::string>{"link"});
}

TEST(SafeSave, ANameOfTheLongestLengthSaves)
{
    // With the name already at the limit, a temporary name cannot simply add to it and has to
    // shorten it.
    const std::string name(NAME_MAX, 'n');
    Opened file("old", 0644, name);
    file.saveOver(std::move(Content().original(0, 3).memory("+")));
    EXPECT_EQ(contentOf(file.path), "old+");
    EXPECT_EQ(listing(file.dir.path()), std::vector<std::string>{name});

    // NAME~ cannot exist beside it: refused before anything changes.
    file.reopen();
    // Taken after the first save and the reopening, so it describes the file holding "old+".
    const Snapshot before(file.path);
    const IoError e = errorOf([&] { file.saveOver(std::move(Content().memory("x")), {.keepBackup = true}); });
    // The name with its tilde would be NAME_MAX + 1 bytes long.
    EXPECT_EQ(e.code(), ENAMETOOLONG);
    before.expectSame(file.path);
}

TEST(SafeSave, SaveAsWritesANewFileOrReplacesOne)
{
    TempDir dir;
    // The umask belongs to the whole process, so it is put back right after the first save.
    const mode_t oldMask = ::umask(027);
    const std::string fresh = dir.path() + "/fresh.bin";
    Content c;
    c.memory("from memory only");
    // With no stretch of an original in the list, -1 will do as the source descriptor.
    platform::saveAs(fresh, -1, c.extents(), {});
    ::umask(oldMask);
    EXPECT_EQ(contentOf(fresh), "from memory only");
    // 0666 without the bits of 027 is 0640.
    EXPECT_EQ(statOf(fresh).st_mode & 07777, 0640u) << "as any new file under umask 027";

    const std::string existing = dir.write("existing.bin", "was here");
    ::chmod(existing.c_str(), 0604);
    // The mode 0604 is one that the umask would not usually produce, so keeping it shows that it
    // was taken from the replaced file.
    platform::saveAs(existing, -1, c.extents(), {.keepBackup = true});
    EXPECT_EQ(contentOf(existing), "from memory only");
    EXPECT_EQ(statOf(existing).st_mode & 07777, 0604u) << "a file replaced keeps its mode";
    EXPECT_EQ(contentOf(existing + "~"), "was here");

    // A dangling link: Save As creates what it points at.
    ASSERT_EQ(::symlink("made.bin", (dir.path() + "/dangling").c_str()), 0);
    platform::saveAs(dir.path() + "/dangling", -1, c.extents(), {});
    EXPECT_EQ(contentOf(dir.path() + "/made.bin"), "from memory only");
    EXPECT_TRUE(S_ISLNK(statOf(dir.path() + "/dangling").st_mode));
    // Only existing.bin has a backup: it is the one file that was there before and was saved with
    // keepBackup.
    EXPECT_EQ(listing(dir.path()),
              (std::vector<std::string>{"dangling", "existing.bin", "existing.bin~", "fresh.bin", "made.bin"}));
}

// --- Refusals and failures ---------------------------------------------------

TEST(SafeSave, RefusesAFileThatIsNoLongerTheOneOpened)
{
    using Change = std::function<void(Opened&)>;
    // Sets the write time alone; UTIME_OMIT leaves the access time. The count is split back into
    // seconds and the rest: 1'500'000'000 gives 1 s and 500'000'000 ns.
    const auto setWritten = [](const std::string& path, std::int64_t ns) {
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(ns / 1'000'000'000), ns % 1'000'000'000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    struct Case {
        std::string name;
        Change before; // after the open, before the save
        Change during; // while the save copies
    };
    const Change none = [](Opened&) {};
    // Each case changes one thing a save must notice. The rewrite keeps all 8 bytes of length and
    // moves the time by a full second, so it does not depend on how fine the file system's clock
    // is. A time 1 ns earlier must also be refused, so the comparison is for equality and not for
    // newer. The replaced file has the same text but another inode.
    const Case cases[] = {
        {"rewritten, same size, another write time",
         [&](Opened& f) {
             f.dir.write("a.bin", "ORIGINAL");
             setWritten(f.path, f.expected.written + 1'000'000'000);
         },
         none},
        {"only its write time changed",
         [&](Opened& f) { setWritten(f.path, f.expected.written - 1); }, none},
        {"grown", [](Opened& f) { f.dir.write("a.bin", "original and more"); }, none},
        {"replaced by another file",
         [](Opened& f) {
             // Written under another name first and then renamed, because writing to a.bin
             // directly could keep the same inode.
             const std::string other = f.dir.write("other", "original");
             ASSERT_EQ(::rename(other.c_str(), f.path.c_str()), 0);
         },
         none},
        {"grown while the save copies", none, [](Opened& f) { f.dir.write("a.bin", "original, grown"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened file("original");
        c.before(file);
        // Taken after the early change, so a refusal is measured against the changed file and not
        // the one first opened.
        const Snapshot before(file.path);
        // Makes the change during the copy happen once, and selects the check below. In the cases
        // changed beforehand it has to stay false: a refusal that came only after copying had
        // begun would set it, and the comparison with "original, grown" would fail.
        bool changed = false;
        const IoError e = errorOf([&] {
            // The 9 MiB of memory give the copy enough work to report progress while it is still
            // under way.
            file.saveOver(std::move(Content().original(0, 4).memory(std::string(9 << 20, 'x'))), {.keepBackup = true},
                          nullptr, [&](std::int64_t done, std::int64_t) {
                              if (done > 0 && !changed) {
                                  changed = true;
                                  c.during(file);
                              }
                          });
        });
        EXPECT_EQ(e.kind(), IoError::Kind::Write);
        EXPECT_EQ(e.code(), platform::kErrorChangedOnDisk);
        EXPECT_EQ(e.path(), file.path);
        // The file grown during the copy keeps its grown content, so the save did not overwrite
        // the other writer's bytes.
        if (changed) {
            EXPECT_EQ(contentOf(file.path), "original, grown");
        } else {
            before.expectSame(file.path);
        }
        EXPECT_EQ(listing(file.dir.path()), before.names) << "no temporary file, no backup";
    }

    // Only the name is gone; the handle still holds the file open and expected still describes it.
    Opened removed("original");
    ::unlink(removed.path.c_str());
    EXPECT_EQ(errorOf([&] { removed.saveOver(std::move(Content().memory("x"))); }).code(),
              platform::kErrorChangedOnDisk)
        << "a file removed since it was opened";
    // The save must not bring the removed name back.
    EXPECT_TRUE(listing(removed.dir.path()).empty());
}

TEST(SafeSave, RefusesWhatItCannotReplaceSafely)
{
    TempDir dir;
    // A rename would replace one name only and leave the other with the old bytes, so the two
    // would part.
    const std::string linked = dir.write("linked", "two names");
    ASSERT_EQ(::link(linked.c_str(), (dir.path() + "/second-name").c_str()), 0);
    const std::string fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::mkdir((dir.path() + "/folder").c_str(), 0755), 0);
    const std::string shortFile = dir.write("short", "0123456789");
    const std::string plain = dir.write("plain", "0123456789");
    const int shortFd = ::open(shortFile.c_str(), O_RDONLY | O_CLOEXEC);
    struct Case {
        std::string name;
        std::string path;
        int sourceFd;
        Content content;
        int code;
    };
    // The short file has 10 bytes and the stretch from 8 with length 3 would end at 11. For a
    // stretch of the original with -1 as its source the code is EBADF, and a negative length gives
    // EINVAL.
    Case cases[] = {
        {"more than one hard link", linked, -1, std::move(Content().memory("x")), platform::kErrorHardLinked},
        {"a FIFO", fifo, -1, std::move(Content().memory("x")), platform::kErrorNotRegular},
        {"a folder", dir.path() + "/folder", -1, std::move(Content().memory("x")), EISDIR},
        {"a path ending in a slash", dir.path() + "/new/", -1, std::move(Content().memory("x")), EISDIR},
        {"a missing folder", dir.path() + "/missing/new", -1, std::move(Content().memory("x")), ENOENT},
        {"an original that ends before an extent does", shortFile, shortFd,
         std::move(Content().original(0, 4).original(8, 3)), platform::kErrorUnexpectedEnd},
        {"an original stretch without a source", plain, -1, std::move(Content().original(0, 4)), EBADF},
        {"a negative length", plain, shortFd, std::move(Content().original(0, -1)), EINVAL},
    };
    // Listed once, after all the set-up; since every case must leave the folder alone, the same
    // list holds for all of them.
    const std::vector<std::string> names = listing(dir.path());
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool fifo = c.path.ends_with("/fifo"); // reading one would wait for a writer
        const std::string bytesBefore = fifo ? "" : contentOf(c.path);
        // Asks for a backup as well, so the listing check also catches a refusal that comes only
        // after the backup was made.
        const IoError e = errorOf([&] { platform::saveAs(c.path, c.sourceFd, c.content.extents(), {.keepBackup = true}); });
        EXPECT_EQ(e.kind(), IoError::Kind::Write);
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.path(), c.path);
        if (!fifo) {
            EXPECT_EQ(contentOf(c.path), bytesBefore);
        }
        EXPECT_EQ(listing(dir.path()), names);
    }
    ::close(shortFd);
    // saveOver says the same of a hard-linked file it was given as expected.
    platform::FileHandle handle;
    ASSERT_TRUE(handle.open(linked));
    // The temporary Content lives until the end of the full expression, so its extents stay valid
    // throughout the call.
    EXPECT_EQ(errorOf([&] {
                  platform::saveOver(linked, expectedOf(linked), handle.fd(), Content().memory("x").extents(), {});
              }).code(),
              platform::kErrorHardLinked);
    // Read through the other name, which shares the inode and would show a write made in place.
    EXPECT_EQ(contentOf(dir.path() + "/second-name"), "two names");
}

TEST(SafeSave, ACancelledSaveChangesNothing)
{
    // The early round finds the flag set before the call; in the other the first report above 0
    // sets it, while part of the 20 MiB has already been written to the temporary file.
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "cancelled before it starts" : "cancelled between blocks");
        Opened file(patterned(std::size_t{20} << 20, 4));
        const Snapshot before(file.path);
        std::atomic<bool> cancel{early};
        const IoError e = errorOf([&] {
            file.saveOver(std::move(Content().original(0, 20 << 20)), {.keepBackup = true}, &cancel,
                          [&](std::int64_t done, std::int64_t) {
                              if (done > 0)
                                  cancel = true;
                          });
        });
        EXPECT_EQ(e.code(), platform::kErrorSaveCancelled);
        before.expectSame(file.path);
    }
}

TEST(SafeSave, AReadOnlyFolderIsRefusedByName)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, whom permission bits do not stop; the read-only file system case covers it";
    Opened file("original");
    // Without write permission on the folder no temporary file can be made in it, though the file
    // itself stays writable. The mode is put back right after the save, ahead of the checks, so
    // the folder can be emptied at the end.
    ASSERT_EQ(::chmod(file.dir.path().c_str(), 0555), 0);
    const Snapshot before(file.path);
    const IoError e = errorOf([&] { file.saveOver(std::move(Content().memory("new"))); });
    ::chmod(file.dir.path().c_str(), 0755);
    // The error has to carry the path the caller gave, not the name of the temporary file that
    // could not be made.
    EXPECT_TRUE(e.code() == EACCES || e.code() == EROFS) << e.what();
    EXPECT_EQ(e.path(), file.path);
    before.expectSame(file.path);
}

/// A tiny tmpfs mounted in a temp folder (root only), unmounted at the end.
class SmallFileSystem {
public:
    SmallFileSystem() : mounted_(::mount("duoscope-test", dir_.path().c_str(), "tmpfs", 0, "size=64k") == 0) {}
    ~SmallFileSystem()
    {
        // The destructor's body runs before the members are destroyed, so the mount is gone before
        // TempDir removes its folder. MNT_DETACH unmounts even if a descriptor on it is still
        // open.
        if (mounted_)
            ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    std::string path() const { return dir_.path(); }
    bool makeReadOnly() const
    {
        // Remounting changes the flags of the existing mount, so the files already on it stay.
        return ::mount(nullptr, dir_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    // Must be declared before mounted_, whose initialiser mounts onto this folder.
    TempDir dir_;
    bool mounted_;
};

TEST(SafeSave, AFullOrReadOnlyFileSystemLeavesTheOriginal)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        SmallFileSystem fs;
        if (!fs.mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        const std::string path = fs.path() + "/a.bin";
        {
            // The file has to be written while the mount still accepts writes; the remount
            // follows.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_EQ(::write(fd, "original", 8), 8);
            ::close(fd);
        }
        if (readOnly) {
            ASSERT_TRUE(fs.makeReadOnly());
        }
        platform::FileHandle handle;
        ASSERT_TRUE(handle.open(path));
        const Snapshot before(path);
        Content c;
        // 8 bytes and 200 KiB are more than the 64 KiB mount can hold, so the writing itself
        // fails. On the read-only mount a few bytes are enough, as nothing can be created there.
        c.original(0, 8).memory(std::string(readOnly ? 10 : 200 << 10, 'z')); // 200 KiB do not fit
        const IoError e = errorOf([&] { platform::saveOver(path, expectedOf(path), handle.fd(), c.extents(), {}); });
        EXPECT_EQ(e.code(), readOnly ? EROFS : ENOSPC) << e.what();
        EXPECT_EQ(e.path(), path);
        // On the full mount this also shows that the partly written temporary file was removed
        // again.
        before.expectSame(path);
    }
}

// --- Temporary files ---------------------------------------------------------

TEST(SafeSaveNames, NameTheirFileAndProcessAndAlwaysFit)
{
    using platform::SaveTempRole;
    const std::string kana = "\xE3\x81\x82"; // one character, three bytes in UTF-8
    struct Case {
        std::string name;
        std::string stem; // what the temporary name keeps of it
    };
    // 37 bytes are kept free for what surrounds the stem. With NAME_MAX at 255 the stem has at
    // most 218 bytes; for the backup name that makes 1 + 218 + 17 for the tag + 7 for the pid + 1
    // + 8 hex digits = 252. Of the three-byte characters 72 fit, in 216 bytes, as a 73rd would
    // need 219.
    const Case cases[] = {
        {"a.bin", "a.bin"},
        {std::string(NAME_MAX - 37, 'n'), std::string(NAME_MAX - 37, 'n')},
        {std::string(NAME_MAX - 36, 'n'), std::string(NAME_MAX - 37, 'n')},
        {std::string(NAME_MAX, 'n'), std::string(NAME_MAX - 37, 'n')},
        // 85 characters (255 bytes): cut at a character's start, 72 of them
        {[&] { std::string s; for (int i = 0; i < 85; ++i) s += kana; return s; }(),
         [&] { std::string s; for (int i = 0; i < 72; ++i) s += kana; return s; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        // The backup tag is two characters longer than the other, yet the stem is cut at the same
        // length for both.
        for (const SaveTempRole role : {SaveTempRole::Content, SaveTempRole::Backup}) {
            const std::string temp = platform::saveTempName(c.name, role, 4194303, 0xdeadbeef, NAME_MAX);
            const std::string tag = role == SaveTempRole::Content ? ".duoscope-save." : ".duoscope-backup.";
            EXPECT_EQ(temp, "." + c.stem + tag + "4194303.deadbeef");
            EXPECT_LE(temp.size(), std::size_t{NAME_MAX});
            // The pid is read back even when the stem was cut, so the owner of a long name's
            // leftover can still be told.
            EXPECT_EQ(platform::saveTempOwner(temp, c.name, NAME_MAX), 4194303);
            // The extra letter goes in front, because names that differ only after the cut would
            // share one stem.
            EXPECT_EQ(platform::saveTempOwner(temp, "x" + c.name, NAME_MAX), std::nullopt) << "another file's";
        }
    }
    const std::string a = "a.bin";
    // Near misses that must not pass for temporary files: no random part, 7 hex digits, a G among
    // them, a pid that is not a number or is empty, text after the end, and another file's stem. A
    // looser match would let the clean-up delete files that are not its own.
    for (const std::string other : {"a.bin", ".a.bin", "a.bin~", ".a.bin.duoscope-save.", ".a.bin.duoscope-save.12",
                                    ".a.bin.duoscope-save.12.1234567", ".a.bin.duoscope-save.12.1234567G",
                                    ".a.bin.duoscope-save.x2.12345678", ".a.bin.duoscope-save..12345678",
                                    ".a.bin.duoscope-save.12.12345678.old", ".b.bin.duoscope-save.12.12345678"})
        EXPECT_EQ(platform::saveTempOwner(other, a, NAME_MAX), std::nullopt) << other;
}

/// A pid that ran and has ended.
pid_t endedPid()
{
    // The child leaves by _exit, so it neither flushes the parent's copied buffers nor runs its
    // exit handlers. The wait is needed as well: until it is reaped, an ended child still occupies
    // its pid and would look alive.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST(SafeSave, RemoveStaleSavesTakesOnlyThoseOfEndedProcesses)
{
    using platform::SaveTempRole;
    TempDir dir;
    const std::string path = dir.write("a.bin", "original");
    const long dead = endedPid();
    const long self = ::getpid();
    // The partial file's name is built by the same function the saves use, so only role, pid and
    // file name differ between the leftovers.
    const auto temp = [&](const std::string& name, SaveTempRole role, long pid) {
        return dir.write(platform::saveTempName(name, role, pid, 0x1234abcd, NAME_MAX).c_str(), "partial");
    };
    temp("a.bin", SaveTempRole::Content, dead);
    temp("a.bin", SaveTempRole::Backup, dead);
    const std::string own = temp("a.bin", SaveTempRole::Content, self);
    // Left by an ended process too, but for b.bin, so a clean-up for a.bin must not touch it.
    const std::string othersFile = temp("b.bin", SaveTempRole::Content, dead);
    dir.write("a.bin~", "backup");
    dir.write(".a.bin.duoscope-save.notapid.1234abcd", "unrelated");
    ASSERT_EQ(::symlink("a.bin", (dir.path() + "/link").c_str()), 0);

    // The two are the ended process's content and backup files for a.bin. The running process's
    // file, the one for b.bin, the user's own a.bin~ and the name without a numeric pid all stay.
    EXPECT_EQ(platform::removeStaleSaves(dir.path() + "/link"), 2) << "through a link, as a save goes";
    std::vector<std::string> kept = {".a.bin.duoscope-save.notapid.1234abcd", own.substr(own.rfind('/') + 1),
                                     othersFile.substr(othersFile.rfind('/') + 1), "a.bin", "a.bin~", "link"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(listing(dir.path()), kept);
    EXPECT_EQ(contentOf(path), "original");
    EXPECT_EQ(platform::removeStaleSaves(path), 0);
    // A folder that does not exist counts as nothing to remove and raises no error.
    EXPECT_EQ(platform::removeStaleSaves(dir.path() + "/missing-folder/a.bin"), 0);
}

// --- Killed in the middle ----------------------------------------------------

/// Runs the crash child over path; its pid.
pid_t startSave(const std::string& path)
{
    // The child becomes a separate program, so killing it cannot harm the test itself. If it
    // cannot be started it exits with 127, which the first run's status check reports. The caller
    // has to wait for the pid.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(SAVE_CRASH_CHILD, SAVE_CRASH_CHILD, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

TEST(SafeSave, AKilledSaveLeavesTheOldFileOrTheNewWhole)
{
    const std::string old = patterned(std::size_t{24} << 20, 5);
    std::string fresh;
    {
        // The new version put together by hand from the child's description.
        const std::vector<std::uint8_t> memory = crash_content::memoryBytes();
        // Extents with data are taken from memory and the others cut out of the old content, so
        // the expected result does not come from the code under test. The memory bytes must
        // outlive the loop, as the extents point into them.
        for (const SaveExtent& e : crash_content::extents(static_cast<std::int64_t>(old.size()), memory))
            fresh += e.data ? std::string(reinterpret_cast<const char*>(e.data), static_cast<std::size_t>(e.length))
                            : old.substr(static_cast<std::size_t>(e.sourceOffset), static_cast<std::size_t>(e.length));
    }
    TempDir dir;
    const std::string path = dir.write("a.bin", old);

    // One uninterrupted save: how long the kills may wait.
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t first = startSave(path);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child saves when left alone";
    const auto usual = std::chrono::steady_clock::now() - t0;
    // Confirms the version put together by hand before the rounds below rely on it.
    ASSERT_EQ(contentOf(path), fresh);

    // The seed fixes the delays drawn for a given range, but the range is measured and scheduling
    // varies, so the kills do not land at the same points in every run.
    std::mt19937 rng(20270104);
    // Up to 6/5 of the usual time: a save of 100 ms gives delays from 0 to 120 ms, so some kills
    // may come only after the save has finished.
    std::uniform_int_distribution<std::int64_t> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(usual).count() * 6 / 5);
    int wholeOld = 0, wholeNew = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round starts from the old version, put in place whole by a rename, whatever the
        // round before left behind.
        dir.write("a.bin.next", old);
        ASSERT_EQ(::rename((dir.path() + "/a.bin.next").c_str(), path.c_str()), 0);
        const pid_t child = startSave(path);
        // The child may have ended by the time of the kill. It has not been waited for yet, so its
        // pid cannot belong to another process and the signal does no harm.
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string now = contentOf(path);
        const bool isOld = now == old, isNew = now == fresh;
        // Either version is right, depending on when the kill came; a mixture or a shortened file
        // is not.
        EXPECT_TRUE(isOld || isNew) << "a file of " << now.size() << " bytes, neither version";
        wholeOld += isOld;
        wholeNew += isNew;
        // Has to follow the waitpid above, because leftovers are removed only when their process
        // has ended.
        platform::removeStaleSaves(path);
        EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"a.bin"}) << "no stray file after the clean-up";
    }
    // Recorded and not checked, since how the rounds divide depends on the machine's timing.
    RecordProperty("rounds_old", wholeOld);
    RecordProperty("rounds_new", wholeNew);
}

} // namespace
