// A streamed save: what the writer puts in the temporary file (and may read
// back) becomes the target whole; whatever it throws leaves the target and
// the folder as they were.
#include "TempDir.h"
#include "platform/Errors.h"
#include "platform/SafeSave.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::contentOf;
using testing_support::TempDir;

namespace {

// Lists the folder's entries as a set, so the order readdir gives them in does not matter to a
// comparison. Hidden names stay in, which lets the tests notice a temporary file left behind. A
// folder that cannot be opened gives an empty set, not an error.
std::set<std::string> namesIn(const std::string& dir)
{
    std::set<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            names.insert(e->d_name); // hidden temporary files too
        ::closedir(d);
    }
    names.erase(".");
    names.erase("..");
    return names;
}

void writeAll(int fd, const std::string& s)
{
    // A short write fails here as well as an error. ASSERT_EQ returns only from this helper, so
    // the calling writer carries on after a failure.
    ASSERT_EQ(::write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size()));
}

} // namespace

TEST(SaveStreamed, WritesReadsBackAndRenamesIntoPlace)
{
    TempDir dir;
    // The new-file pass has to come first: nothing removes "out" between passes.
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "over a file" : "a new file");
        const std::string target = dir.path() + "/out";
        if (replacing)
            dir.write("out", "old content");
        platform::saveStreamed(target, [](int fd) {
            writeAll(fd, "hello ");
            char back[5] = {};
            // pread leaves the file offset at 6, after "hello ", so the next write appends the
            // five bytes read back, giving "hello hello".
            ASSERT_EQ(::pread(fd, back, 5, 0), 5); // open for reading too
            writeAll(fd, std::string(back, 5));
        });
        EXPECT_EQ(contentOf(target), "hello hello");
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out"});
    }
}

TEST(SaveStreamed, AFailureLeavesNoFileAndTheOldOneWhole)
{
    TempDir dir;
    struct Case {
        const char* name;
        bool existing;
    };
    for (const Case c : {Case{"a new file", false}, Case{"over a file", true}}) {
        SCOPED_TRACE(c.name);
        const std::string target = dir.path() + "/out";
        ::unlink(target.c_str());
        if (c.existing)
            dir.write("out", "old content");
        // Taken after the setup, so it is empty or holds just "out"; a leftover temporary file
        // would add a name.
        const std::set<std::string> before = namesIn(dir.path());
        EXPECT_THROW(platform::saveStreamed(target,
                                            [](int fd) {
                                                writeAll(fd, "half");
                                                throw std::runtime_error("the writer gave up");
                                            }),
                     std::runtime_error);
        EXPECT_EQ(namesIn(dir.path()), before);
        EXPECT_EQ(contentOf(target), c.existing ? "old content" : "");
        // An empty content could also mean an empty file, so stat tells a missing target from one
        // created empty.
        struct stat st {};
        EXPECT_EQ(::stat(target.c_str(), &st) == 0, c.existing);
    }
    // The save's own failure: a folder that is not there.
    try {
        // The writer does nothing, so the error can only come from the save itself.
        platform::saveStreamed(dir.path() + "/none/out", [](int) {});
        ADD_FAILURE() << "no error";
    } catch (const platform::IoError& e) {
        EXPECT_EQ(e.kind(), platform::IoError::Kind::Write);
        EXPECT_EQ(e.code(), ENOENT);
    }
}
