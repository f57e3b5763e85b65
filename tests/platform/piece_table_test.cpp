/*
 * Exercises a table that describes an edited file as pieces, each a stretch of the original file
 * or of bytes held in an EditBytes store. An edit goes through replaced(), which hands back a new
 * table and leaves the old one readable, so tables are const, shared and chained. Content is read
 * through a ByteSource made of the file's descriptor and a table, or through read() directly. The
 * largest test drives a seeded series of edits and undos beside a plain byte vector, which is the
 * reference for length and content.
 */
#include "platform/ByteSource.h"
#include "platform/PieceTable.h"

// --- Tests -----------------------------------------------------------------
#include "TempDir.h"

// --- System ----------------------------------------------------------------
#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::TempDir;

using Bytes = std::vector<std::uint8_t>;

// Declared after the TempDir in each test, so the descriptor is closed before the folder goes
// away. Not to be copied, as both copies would close the same descriptor.
struct OpenFile {
    explicit OpenFile(const std::string& path) : fd(::open(path.c_str(), O_RDONLY)) {}
    ~OpenFile() { ::close(fd); }
    int fd;
};

// Asks for 7 bytes more than the content should have, so a source that runs past its end is
// caught: for length 5 the buffer holds 12 bytes and the read must still give 5.
Bytes readAll(const platform::ByteSource& source, std::int64_t length)
{
    Bytes out(static_cast<std::size_t>(length) + 7, 0xEE);
    const std::int64_t got = platform::readAt(source, 0, out.data(), length + 7);
    EXPECT_EQ(got, length);
    // A negative result is taken as 0, since cast to size_t it would become a huge size.
    out.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
    return out;
}

// Kind 3 repeats AB7, so five bytes are "AB7AB". Only kind 0 draws from rng for its bytes.
Bytes content(std::mt19937& rng, std::size_t n, int kind)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = kind == 0 ? static_cast<std::uint8_t>(rng()) : kind == 1 ? 0x00 : kind == 2 ? 0xFF : static_cast<std::uint8_t>("AB7"[i % 3]);
    return b;
}

TEST(PieceTable, UnchangedReadsTheFileAndKnowsItIsUnchanged)
{
    TempDir dir;
    const Bytes bytes = {1, 2, 3, 4, 5};
    const std::string path = dir.write("f", std::string(bytes.begin(), bytes.end()));
    OpenFile file(path);
    auto table = std::make_shared<const platform::PieceTable>(5);
    EXPECT_TRUE(table->unchanged());
    EXPECT_EQ(readAll(platform::ByteSource(file.fd, table), 5), bytes);

    // Overwriting a byte with what it was, through the file's own piece, is
    // no change at all.
    const auto same = table->replaced(2, 1, table->slice(2, 1));
    // The pieces for 0-1, 2 and 3-4 follow one another in the file, so they must be joined into
    // the single piece 0-4 again.
    EXPECT_TRUE(same->unchanged());
    EXPECT_EQ(same->pieces().size(), 1u);
}

TEST(PieceTable, EditsOutsideTheContentAreRefused)
{
    const platform::PieceTable table(10);
    EXPECT_THROW(table.replaced(11, 0, {}), std::out_of_range);
    // Removal may not pass the end: 5 + 6 is 11, one more than the length of 10.
    EXPECT_THROW(table.replaced(5, 6, {}), std::out_of_range);
    EXPECT_THROW(table.replaced(-1, 0, {}), std::out_of_range);
    // An offset equal to the length is valid and means appending.
    EXPECT_NO_THROW(table.replaced(10, 0, {}));
}

TEST(PieceTable, AFileThatEndedEarlyGivesWhatItHeld)
{
    TempDir dir;
    const std::string path = dir.write("f", "abc");
    OpenFile file(path);
    // Measured at 6 bytes, the file now holds 3: a read stops short, as a
    // read of the file itself would.
    auto edited = std::make_shared<const platform::PieceTable>(6);
    platform::EditBytes store;
    const Bytes x = {'X'};
    // Length, file offset, data: with data set, the bytes come from memory and the offset plays no
    // part. The store must live as long as tables that use the piece.
    const platform::Piece one{1, 0, store.keep(x)};
    edited = edited->replaced(0, 1, std::span(&one, 1));
    Bytes out(6);
    // One byte comes from memory, then the file gives b and c from offset 1 and ends: 1 + 2 = 3.
    EXPECT_EQ(platform::readAt(platform::ByteSource(file.fd, edited), 0, out.data(), 6), 3);
    EXPECT_EQ(out[0], 'X');
    EXPECT_EQ(out[2], 'c');
}

// Random replacements, insertions, deletions and undos (re-inserting the
// pieces a slice gave) against a plain byte array, on random, zero, $FF and
// repeating files; every table kept along the way still reads as it did.
TEST(PieceTable, MatchesAByteArrayThroughRandomEditsAndUndos)
{
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        // A fixed seed for each kind lets a failing run be repeated.
        std::mt19937 rng(1234 + kind);
        TempDir dir;
        const Bytes original = content(rng, 5000, kind);
        const std::string path = dir.write("f", std::string(original.begin(), original.end()));
        OpenFile file(path);
        auto store = std::make_shared<platform::EditBytes>();
        auto table = std::make_shared<const platform::PieceTable>(5000);
        Bytes model = original;

        // Reverses one edit: at this offset, take out the inserted bytes and put the removed
        // pieces back. Keeping pieces and not bytes lets stretches of the file return as the
        // file's own, which the final unchanged() check needs.
        struct Undo {
            std::int64_t at;
            std::int64_t inserted;
            std::vector<platform::Piece> removed;
            Bytes before;
        };
        std::vector<Undo> undos;
        std::vector<std::pair<std::shared_ptr<const platform::PieceTable>, Bytes>> kept;
        for (int step = 0; step < 400; ++step) {
            const std::int64_t len = static_cast<std::int64_t>(model.size());
            // About one step in four undoes the newest edit. Undos must go last in, first out,
            // because their offsets hold only for the content right after their own edit.
            if (!undos.empty() && rng() % 4 == 0) {
                Undo u = std::move(undos.back());
                undos.pop_back();
                table = table->replaced(u.at, u.inserted, u.removed);
                model = std::move(u.before);
            } else {
                const std::int64_t at = len == 0 ? 0 : static_cast<std::int64_t>(rng() % (len + 1));
                // Stays inside the content: at 4900 of 5000 bytes, from 0 to 100 bytes are
                // removed.
                const std::int64_t removed = static_cast<std::int64_t>(rng() % (std::min<std::int64_t>(len - at, 300) + 1));
                const Bytes fresh = content(rng, rng() % 3 == 0 ? 0 : rng() % 200 + 1, rng() % 4);
                std::vector<platform::Piece> inserted;
                if (rng() % 3 == 0 && len > 0) {
                    // Bytes taken from elsewhere in the content, as a copy does.
                    const std::int64_t from = static_cast<std::int64_t>(rng() % len);
                    // The length asked for may run past the end, so the bytes inserted are counted
                    // below from the pieces that came back.
                    inserted = table->slice(from, static_cast<std::int64_t>(rng() % 100));
                } else if (!fresh.empty()) {
                    inserted.push_back({static_cast<std::int64_t>(fresh.size()), 0, store->keep(fresh)});
                }
                // The expected bytes are gathered from the pieces by hand, without the table's own
                // read, so an error there cannot hide itself.
                Bytes insertedBytes;
                for (const platform::Piece& p : inserted) {
                    Bytes b(static_cast<std::size_t>(p.length));
                    if (p.data)
                        std::copy(p.data, p.data + p.length, b.begin());
                    else
                        std::copy(original.begin() + p.fileOffset, original.begin() + p.fileOffset + p.length, b.begin());
                    insertedBytes.insert(insertedBytes.end(), b.begin(), b.end());
                }
                // Must come before table and model change: it stores the pieces about to be
                // removed and the model as it stands.
                undos.push_back({at, static_cast<std::int64_t>(insertedBytes.size()), table->slice(at, removed), model});
                table = table->replaced(at, removed, inserted);
                model.erase(model.begin() + at, model.begin() + at + removed);
                model.insert(model.begin() + at, insertedBytes.begin(), insertedBytes.end());
            }
            ASSERT_EQ(table->length(), static_cast<std::int64_t>(model.size()));
            if (step % 40 == 0)
                kept.emplace_back(table, model);
            // A read at a random place and length, across pieces.
            const std::int64_t n = static_cast<std::int64_t>(model.size());
            const std::int64_t from = n == 0 ? 0 : static_cast<std::int64_t>(rng() % n);
            const std::int64_t want = static_cast<std::int64_t>(rng() % 700);
            Bytes part(static_cast<std::size_t>(want));
            const std::int64_t got = table->read(file.fd, from, part.data(), want);
            // The wanted length may reach past the end, where the read must stop short; on empty
            // content this expects 0.
            ASSERT_EQ(got, std::min(want, n - from));
            ASSERT_TRUE(std::equal(part.begin(), part.begin() + got, model.begin() + from));
        }
        EXPECT_EQ(readAll(platform::ByteSource(file.fd, table), table->length()), model);
        for (const auto& [older, bytes] : kept)
            EXPECT_EQ(readAll(platform::ByteSource(file.fd, older), older->length()), bytes);
        // Undoing everything gives the file back, unchanged.
        while (!undos.empty()) {
            table = table->replaced(undos.back().at, undos.back().inserted, undos.back().removed);
            undos.pop_back();
        }
        EXPECT_TRUE(table->unchanged());
        EXPECT_EQ(readAll(platform::ByteSource(file.fd, table), 5000), original);
    }
}

} // namespace
