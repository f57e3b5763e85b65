#include "patch/IpsDecoder.h"

// --- Project ---------------------------------------------------------------
#include "patch/PatchError.h"

// --- System ----------------------------------------------------------------
#include <string>
#include <vector>

namespace patch {

namespace {

std::string n(std::int64_t v) { return std::to_string(v); }

std::int64_t be(const std::uint8_t* b, int count)
{
    std::int64_t v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 8) | b[i];
    return v;
}

} // namespace

IpsDecoder::IpsDecoder(PatchReader& patch, const FileBytes& source, TargetOutput& out)
    : patch_(patch), source_(source), out_(out)
{
}

ApplySummary IpsDecoder::apply()
{
    patch_.skip(5); // "PATCH"
    out_.putFrom(source_, 0, source_.length);
    ApplySummary s;
    s.format = PatchFormat::Ips;
    for (;;) {
        if (patch_.remaining() < 3)
            throw PatchError("the IPS patch ends without its \"EOF\" mark: it is cut short");
        std::uint8_t head[5];
        patch_.read(head, 3);
        if (head[0] == 'E' && head[1] == 'O' && head[2] == 'F')
            break;
        patch_.read(head + 3, 2);
        const std::int64_t at = be(head, 3);
        const std::int64_t size = be(head + 3, 2);
        const std::string which = "record " + n(s.steps) + " at offset " + n(at) + ": ";
        if (at > out_.size())
            throw PatchError(which + "it starts past the end of the file (" + n(out_.size()) + " bytes)");
        if (size > 0) {
            const std::vector<std::uint8_t> bytes = patch_.bytes(size);
            out_.writeAt(at, bytes.data(), size);
        } else {
            std::uint8_t rle[3];
            patch_.read(rle, 3);
            const std::vector<std::uint8_t> bytes(static_cast<std::size_t>(be(rle, 2)), rle[2]);
            out_.writeAt(at, bytes.data(), static_cast<std::int64_t>(bytes.size()));
        }
        ++s.steps;
    }
    if (patch_.remaining() == 3) {
        std::uint8_t cut[3];
        patch_.read(cut, 3);
        const std::int64_t length = be(cut, 3);
        if (length > out_.size())
            throw PatchError("the IPS patch cuts the file to " + n(length) + " bytes, more than its " +
                             n(out_.size()));
        out_.truncate(length);
    } else if (!patch_.atEnd()) {
        throw PatchError("the IPS patch has " + n(patch_.remaining()) +
                         " bytes after \"EOF\"; only a 3-byte length to cut the file to may follow it");
    }
    out_.flush();
    s.length2 = out_.size();
    return s;
}

} // namespace patch
