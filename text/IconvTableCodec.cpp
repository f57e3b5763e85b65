/*
 * Decodes a character with up to three table look-ups, going on to the next byte only while the
 * bytes so far are incomplete. The first decode has build ask iconv about each single byte, then
 * about longer runs whose beginning was incomplete. Later decodes only read the finished table,
 * which threads share through ready_.
 */
#include "text/IconvTableCodec.h"

// --- Project ---------------------------------------------------------------
#include "text/IconvCharacter.h"

namespace text {

namespace {

/// One table entry from iconv's answer.
char32_t entry(const IconvCharacter::Result& r, char32_t invalid, char32_t incomplete)
{
    switch (r.status) {
    case IconvCharacter::Status::Character: return r.cp;
    case IconvCharacter::Status::Incomplete: return incomplete;
    case IconvCharacter::Status::Invalid: break;
    }
    return invalid;
}

} // namespace

IconvTableCodec::Table IconvTableCodec::build(const char* encoding)
{
    const IconvCharacter iconv(encoding);
    Table t;
    t.pairRow.fill(-1);
    t.tripleRow.assign(1 << 16, -1);
    std::uint8_t b[3] = {};
    for (int first = 0; first < 256; ++first) {
        b[0] = static_cast<std::uint8_t>(first);
        t.single[first] = entry(iconv.convert(b, 1), kInvalid, kIncomplete);
        if (t.single[first] != kIncomplete)
            continue;
        // The index is the row count before the new row is added.
        t.pairRow[first] = static_cast<std::int16_t>(t.rows.size());
        t.rows.emplace_back();
        for (int second = 0; second < 256; ++second) {
            b[1] = static_cast<std::uint8_t>(second);
            const char32_t pair = entry(iconv.convert(b, 2), kInvalid, kIncomplete);
            // The row is looked up anew each time, because the push_back below may move all rows.
            t.rows[static_cast<std::size_t>(t.pairRow[first])][second] = pair;
            if (pair != kIncomplete)
                continue;
            Row triples{};
            for (int third = 0; third < 256; ++third) {
                b[2] = static_cast<std::uint8_t>(third);
                // Nothing here is longer than three bytes.
                triples[third] = entry(iconv.convert(b, 3), kInvalid, kInvalid);
            }
            t.tripleRow[first << 8 | second] = static_cast<std::int16_t>(t.rows.size());
            t.rows.push_back(triples);
        }
    }
    return t;
}

const IconvTableCodec::Table& IconvTableCodec::table() const
{
    // Pairs with the release store below: a thread that sees the pointer also sees the filled
    // table.
    if (const Table* t = ready_.load(std::memory_order_acquire))
        return *t;
    // Threads arriving together wait while one builds; if build throws, the next call tries again.
    std::call_once(built_, [this] {
        table_ = std::make_unique<Table>(build(encoding_));
        ready_.store(table_.get(), std::memory_order_release);
    });
    return *table_;
}

Decoded IconvTableCodec::decode(const std::uint8_t* p, std::int64_t avail) const
{
    const Table& t = table();
    const char32_t one = t.single[p[0]];
    if (one != kIncomplete)
        return one == kInvalid ? Decoded{} : Decoded{1, one};
    if (avail < 2)
        return {};
    const char32_t two = t.rows[static_cast<std::size_t>(t.pairRow[p[0]])][p[1]];
    if (two != kIncomplete)
        return two == kInvalid ? Decoded{} : Decoded{2, two};
    if (avail < 3)
        return {};
    // Triples are never stored as incomplete, so only kInvalid is left to test.
    const char32_t three = t.rows[static_cast<std::size_t>(t.tripleRow[p[0] << 8 | p[1]])][p[2]];
    return three == kInvalid ? Decoded{} : Decoded{3, three};
}

} // namespace text
