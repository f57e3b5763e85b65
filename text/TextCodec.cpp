/*
 * Converts a whole text to UTF-8 by splitting it with the codec's characters() and decoding each
 * piece alone.
 */
#include "text/TextCodec.h"


namespace text {

std::string TextCodec::toUtf8(std::string_view text) const
{
    std::vector<TextChar> chars;
    characters(text, chars);
    std::string out;
    out.reserve(text.size() * 2);
    for (const TextChar& c : chars)
        out += unicode(text.substr(static_cast<std::size_t>(c.first), static_cast<std::size_t>(c.length)));
    return out;
}

} // namespace text
