/*
 * Keeps one table that ties each encoding's name, menu label and aliases to a shared codec object,
 * and answers lookups by walking it from the front. Table and codecs are built on the first call
 * and last until the program exits, so the references and pointers handed out stay valid. The
 * first row doubles as the default, so the order of rows matters.
 */
#include "text/TextEncoding.h"

// --- Project ---------------------------------------------------------------
#include "text/IconvTableCodec.h"
#include "text/ShiftJisCodec.h"
#include "text/Utf16Codec.h"
#include "text/Utf8Codec.h"

// --- System ----------------------------------------------------------------
#include <algorithm>
#include <cctype>

namespace text {

const std::vector<TextEncoding>& textEncodings()
{
    static const Utf8Codec utf8;
    static const IconvTableCodec eucJp("EUC-JP");
    static const Utf16Codec utf16le(false);
    static const Utf16Codec utf16be(true);
    static const IconvTableCodec windows1252("WINDOWS-1252");
    static const IconvTableCodec ascii("ASCII");
    // Each row holds only a reference to its codec, so the codecs are static too and come first.
    static const std::vector<TextEncoding> all = {
        {"CP932", "Shift_JIS", {"SHIFT_JIS", "SJIS", "WINDOWS-31J", "MS932", "MS_KANJI"}, shiftJis()},
        {"UTF-8", "UTF-8", {"UTF8"}, utf8},
        {"EUC-JP", "EUC-JP", {"EUCJP", "UJIS"}, eucJp},
        {"UTF-16LE", "UTF-16LE", {}, utf16le},
        {"UTF-16BE", "UTF-16BE", {}, utf16be},
        {"WINDOWS-1252", "Windows-1252", {"CP1252", "MS-ANSI"}, windows1252},
        {"ASCII", "ASCII", {"US-ASCII", "ANSI_X3.4-1968"}, ascii},
    };
    return all;
}

const TextEncoding& defaultTextEncoding() { return textEncodings().front(); }

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts keep bytes from 0x80 up from reaching toupper as negative values, which
               // it does not accept.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

const TextEncoding* findTextEncoding(std::string_view name)
{
    for (const TextEncoding& e : textEncodings()) {
        if (sameName(name, e.name) || std::any_of(e.aliases.begin(), e.aliases.end(), [&](std::string_view a) {
                return sameName(name, a);
            }))
            return &e;
    }
    return nullptr;
}

std::string textEncodingNames()
{
    std::string out;
    for (const TextEncoding& e : textEncodings())
        out += (out.empty() ? "" : ", ") + std::string(e.name);
    return out;
}

const TextEncoding& encodingOfCodec(const TextCodec& codec)
{
    // Codecs match by address, not by type: another Utf8Codec object would fall through to the
    // default.
    for (const TextEncoding& e : textEncodings())
        if (&e.codec == &codec)
            return e;
    return defaultTextEncoding();
}

} // namespace text
