#include "platform/SafeSave.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"
#include "platform/ReadAt.h"
#include "platform/SaveNames.h"
#include "platform/WriteAt.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

/// Between two blocks of this size a save looks at its cancel flag.
constexpr std::int64_t kBlock = std::int64_t{8} << 20;
/// The plain copy's buffer, where copy_file_range cannot be used.
constexpr std::int64_t kPlainBlock = std::int64_t{1} << 20;
/// The most links followed, as the system's own path lookup allows.
constexpr int kMaxLinkHops = 40;
/// Tries at a temporary name before giving up on the folder.
constexpr int kNameTries = 16;

/// A save's failure on its way out: the code, to become an IoError that
/// names the path as the caller gave it.
struct SaveFailure {
    int code;
};

[[noreturn]] void fail(int code) { throw SaveFailure{code}; }

/// The target of path once every symbolic link at its end is followed (a
/// relative link from the link's own folder); path itself when it is no
/// link or does not exist yet (a dangling link gives the name it points
/// at, so Save As through it creates its target).
std::string followLinks(std::string path)
{
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return path;
            fail(errno);
        }
        if (!S_ISLNK(st.st_mode))
            return path;
        if (hop == kMaxLinkHops)
            fail(ELOOP);
        std::string text(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 256, '\0');
        const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0)
            fail(errno);
        if (static_cast<std::size_t>(n) == text.size())
            fail(ENAMETOOLONG); // the link grew under us; give up rather than cut it
        text.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        path = text.starts_with('/') || slash == std::string::npos ? text : path.substr(0, slash + 1) + text;
    }
}

/// Where a file lives: its folder and its own name in it.
struct Place {
    std::string folder;
    std::string name;
};

Place placeOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    Place p;
    if (slash == std::string::npos)
        p = {".", path};
    else
        p = {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
    if (p.name.empty() || p.name == "." || p.name == "..")
        fail(EISDIR);
    return p;
}

/// A descriptor that closes itself.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

/// The folder a save writes in, open for syncing where it can be read
/// (O_PATH otherwise: a folder we may write but not list still works).
int openFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    return fd;
}

long nameMaxOf(int folderFd)
{
    const long n = ::fpathconf(folderFd, _PC_NAME_MAX);
    return n > 0 ? n : NAME_MAX;
}

std::uint32_t randomWord()
{
    thread_local std::mt19937 rng{std::random_device{}()};
    return static_cast<std::uint32_t>(rng());
}

/// A name in the folder that is removed when the save fails before it has
/// been renamed into place.
struct TempName {
    int folderFd;
    std::string name;
    bool armed = false;
    ~TempName()
    {
        if (armed)
            ::unlinkat(folderFd, name.c_str(), 0);
    }
};

/// Creates a temporary file of role for name in the folder with mode (the
/// umask applies), recorded in temp; its descriptor.
int createTemp(TempName& temp, const std::string& name, SaveTempRole role, mode_t mode, long nameMax)
{
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        temp.name = saveTempName(name, role, static_cast<long>(::getpid()), randomWord(), nameMax);
        const int fd = ::openat(temp.folderFd, temp.name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode);
        if (fd >= 0) {
            temp.armed = true;
            return fd;
        }
        if (errno != EEXIST)
            fail(errno);
    }
    fail(EEXIST);
}

ExpectedFile lookOf(const struct stat& st)
{
    return {FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

/// Writes all n bytes at offset, or fails with the system's reason.
void writeAllAt(int fd, const std::uint8_t* data, std::int64_t n, std::int64_t offset)
{
    if (writeAt(fd, offset, data, n) < 0)
        fail(errno);
}

/// True when copy_file_range refuses for reasons a plain copy does not
/// share (another file system, an old kernel, a file kind it cannot copy).
bool wantsPlainCopy(int err) { return err == EXDEV || err == ENOSYS || err == EINVAL || err == EOPNOTSUPP; }

/// Writes a save's content into the temporary file, block by block,
/// looking at cancel and telling progress between blocks.
struct ContentWriter {
    ContentWriter(int sourceFd, int outFd, std::int64_t all, const std::atomic<bool>* cancelFlag,
                  const SaveProgress& told)
        : source(sourceFd), out(outFd), total(all), cancel(cancelFlag), progress(told)
    {
    }

    int source;
    int out;
    std::int64_t total;
    const std::atomic<bool>* cancel;
    const SaveProgress& progress;
    std::int64_t done = 0;
    bool plain = false; // set once copy_file_range has refused
    std::vector<std::uint8_t> buffer;

    void between()
    {
        if (progress)
            progress(done, total);
        if (cancel && cancel->load(std::memory_order_relaxed))
            fail(kErrorSaveCancelled);
    }

    void write(const SaveExtent& e)
    {
        for (std::int64_t at = 0; at < e.length;) {
            between();
            const std::int64_t n = std::min(kBlock, e.length - at);
            if (e.data)
                writeAllAt(out, e.data + at, n, done);
            else
                copyFromSource(e.sourceOffset + at, n);
            at += n;
            done += n;
        }
    }

    /// n bytes of the original from offset, to the end of what is written.
    void copyFromSource(std::int64_t offset, std::int64_t n)
    {
        loff_t in = offset;
        loff_t to = done;
        while (!plain && to < done + n) {
            const ssize_t r = ::copy_file_range(source, &in, out, &to, static_cast<std::size_t>(done + n - to), 0);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0 && !wantsPlainCopy(errno))
                fail(errno);
            // 0 before the end: the source may have ended; the plain copy says.
            if (r <= 0)
                plain = true;
        }
        if (to < done + n)
            copyPlain(in, to, done + n - to);
    }

    void copyPlain(std::int64_t from, std::int64_t to, std::int64_t n)
    {
        buffer.resize(static_cast<std::size_t>(kPlainBlock));
        while (n > 0) {
            const std::int64_t want = std::min(kPlainBlock, n);
            const std::int64_t got = readAt(source, from, buffer.data(), want);
            if (got < 0)
                fail(errno);
            if (got < want)
                fail(kErrorUnexpectedEnd);
            writeAllAt(out, buffer.data(), got, to);
            from += got;
            to += got;
            n -= got;
        }
    }
};

/// The sum of the extents' lengths; EINVAL for a negative one, EOVERFLOW
/// when they add up beyond 64 bits.
std::int64_t totalOf(std::span<const SaveExtent> content)
{
    std::int64_t total = 0;
    for (const SaveExtent& e : content) {
        if (e.length < 0 || (!e.data && e.sourceOffset < 0))
            fail(EINVAL);
        if (e.length > std::numeric_limits<std::int64_t>::max() - total)
            fail(EOVERFLOW);
        total += e.length;
    }
    return total;
}

/// Gives the temporary file what the file it replaces had: its owner where
/// we may (else its group where we may), then its permission bits, in that
/// order because a change of owner clears set-id bits.
void takeOwnerAndMode(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM)
            fail(errno);
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)
            fail(errno);
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        fail(errno);
}

void syncAndClose(Fd& file)
{
    if (::fsync(file.fd) != 0)
        fail(errno);
    const int fd = file.fd;
    file.fd = -1;
    // Some file systems (NFS) tell of a failed write only here; EINTR has
    // still closed it.
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno);
}

/// A plain copy of the file name as a temporary backup, for folders whose
/// file system cannot hard-link.
void copyForBackup(TempName& backup, const std::string& name, const struct stat& old, long nameMax)
{
    Fd from(::openat(backup.folderFd, name.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.fd < 0)
        fail(errno);
    Fd to(createTemp(backup, name, SaveTempRole::Backup, 0600, nameMax));
    const SaveExtent whole{0, nullptr, static_cast<std::int64_t>(old.st_size)};
    const SaveProgress untold;
    ContentWriter writer(from.fd, to.fd, whole.length, nullptr, untold);
    writer.write(whole);
    takeOwnerAndMode(to.fd, old);
    syncAndClose(to);
}

/// Makes name~ hold the file name now holds, in one rename, so that it is
/// never a mix of versions: a second link to the file (a copy where links
/// are not supported) under a temporary name, renamed over name~.
void keepPrevious(int folderFd, const std::string& name, const struct stat& old, long nameMax)
{
    TempName backup{folderFd, {}};
    bool linked = false;
    for (int attempt = 0; attempt < kNameTries && !linked; ++attempt) {
        backup.name = saveTempName(name, SaveTempRole::Backup, static_cast<long>(::getpid()), randomWord(), nameMax);
        if (::linkat(folderFd, name.c_str(), folderFd, backup.name.c_str(), 0) == 0)
            linked = backup.armed = true;
        else if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK || errno == ENOSYS)
            break;
        else if (errno != EEXIST)
            fail(errno);
    }
    if (!linked)
        copyForBackup(backup, name, old, nameMax);
    if (::renameat(folderFd, backup.name.c_str(), folderFd, (name + "~").c_str()) != 0)
        fail(errno);
    backup.armed = false;
}

/// The file at name in the folder, links followed; false when there is none.
bool lookUp(int folderFd, const std::string& name, struct stat& st)
{
    if (::fstatat(folderFd, name.c_str(), &st, 0) == 0)
        return true;
    if (errno != ENOENT)
        fail(errno);
    return false;
}

/// A refusal for a file that exists but is no plain file with one name.
void requireSingleRegular(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        fail(EISDIR);
    if (!S_ISREG(st.st_mode))
        fail(kErrorNotRegular);
    if (st.st_nlink > 1)
        fail(kErrorHardLinked);
}

/// Refuses unless the file at name is still the one expected.
void requireUnchanged(int folderFd, const std::string& name, const ExpectedFile& expected)
{
    struct stat st {};
    if (!lookUp(folderFd, name, st) || lookOf(st) != expected)
        fail(kErrorChangedOnDisk);
}

void checkCancel(const std::atomic<bool>* cancel)
{
    if (cancel && cancel->load(std::memory_order_relaxed))
        fail(kErrorSaveCancelled);
}

/// Both saves: expected is null for Save As.
/// Writes the new content into the temporary file's descriptor.
using ContentFill = std::function<void(int outFd)>;

ExpectedFile save(const std::string& path, const ExpectedFile* expected, const ContentFill& fill,
                  const SaveOptions& options, const std::atomic<bool>* cancel)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        fail(ENOENT);
    checkCancel(cancel);
    const Place place = placeOf(followLinks(path));
    Fd folder(openFolder(place.folder));
    const long nameMax = nameMaxOf(folder.fd);

    struct stat old {};
    const bool exists = lookUp(folder.fd, place.name, old);
    if (expected && (!exists || lookOf(old) != *expected))
        fail(kErrorChangedOnDisk);
    if (exists)
        requireSingleRegular(old);

    // Owner-only while incomplete when it replaces a file (whose bits may be
    // stricter than the umask's); a new file is made as any new file is.
    TempName temp{folder.fd, {}};
    Fd out(createTemp(temp, place.name, SaveTempRole::Content, exists ? 0600 : 0666, nameMax));
    fill(out.fd);
    if (exists)
        takeOwnerAndMode(out.fd, old);
    struct stat written {};
    if (::fstat(out.fd, &written) != 0)
        fail(errno);
    syncAndClose(out);

    // The copy may have taken long: the file must still be the one opened.
    if (expected)
        requireUnchanged(folder.fd, place.name, *expected);
    checkCancel(cancel);
    if (exists && options.keepBackup)
        keepPrevious(folder.fd, place.name, old, nameMax);
    if (::renameat(folder.fd, temp.name.c_str(), folder.fd, place.name.c_str()) != 0)
        fail(errno);
    temp.armed = false;
    // The rename is what makes the save; a folder that cannot be synced
    // (some file systems refuse) does not undo it.
    ::fsync(folder.fd);
    return lookOf(written);
}

bool running(long pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return true; // no pid we write: not ours to judge
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

/// The fill that copies extents, block by block.
ContentFill extentFill(int sourceFd, std::span<const SaveExtent> content, const std::atomic<bool>* cancel,
                       const SaveProgress& progress)
{
    const std::int64_t total = totalOf(content); // refused before any file is made
    return [=, &progress](int outFd) {
        ContentWriter writer(sourceFd, outFd, total, cancel, progress);
        for (const SaveExtent& e : content)
            writer.write(e);
        writer.between();
    };
}

} // namespace

ExpectedFile saveOver(const std::string& path, const ExpectedFile& expected, int sourceFd,
                      std::span<const SaveExtent> content, const SaveOptions& options,
                      const std::atomic<bool>* cancel, const SaveProgress& progress)
{
    try {
        return save(path, &expected, extentFill(sourceFd, content, cancel, progress), options, cancel);
    } catch (const SaveFailure& f) {
        throw IoError::cannotWrite(path, f.code);
    }
}

ExpectedFile saveAs(const std::string& target, int sourceFd, std::span<const SaveExtent> content,
                    const SaveOptions& options, const std::atomic<bool>* cancel, const SaveProgress& progress)
{
    try {
        return save(target, nullptr, extentFill(sourceFd, content, cancel, progress), options, cancel);
    } catch (const SaveFailure& f) {
        throw IoError::cannotWrite(target, f.code);
    }
}

ExpectedFile saveStreamed(const std::string& target, const std::function<void(int outFd)>& write,
                          const SaveOptions& options)
{
    try {
        return save(target, nullptr, write, options, nullptr);
    } catch (const SaveFailure& f) {
        throw IoError::cannotWrite(target, f.code);
    }
}

int removeStaleSaves(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return 0;
    try {
        const Place place = placeOf(followLinks(path));
        const int fd = ::open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return 0;
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return 0;
        }
        const long nameMax = nameMaxOf(fd);
        const long self = static_cast<long>(::getpid());
        int removed = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const std::optional<long> owner = saveTempOwner(entry->d_name, place.name, nameMax);
            if (owner && *owner != self && !running(*owner) && ::unlinkat(fd, entry->d_name, 0) == 0)
                ++removed;
        }
        ::closedir(dir);
        return removed;
    } catch (const SaveFailure&) {
        return 0;
    }
}

} // namespace platform
