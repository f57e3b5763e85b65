#include "platform/SaveNames.h"

// --- System ----------------------------------------------------------------
#include <cstdio>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kContentTag = ".duoscope-save.";
constexpr std::string_view kBackupTag = ".duoscope-backup.";
constexpr std::size_t kPidDigits = 10;   // the most a pid can take
constexpr std::size_t kRandomDigits = 8;

/// What is left of name in its temporary files: all of it, or, when the
/// longest temporary name would not fit, the longest start that does.
std::string stemOf(const std::string& name, long nameMax)
{
    const std::size_t fixed = 1 + kBackupTag.size() + kPidDigits + 1 + kRandomDigits;
    if (nameMax <= 0 || name.size() + fixed <= static_cast<std::size_t>(nameMax))
        return name;
    std::size_t cut = static_cast<std::size_t>(nameMax) > fixed ? static_cast<std::size_t>(nameMax) - fixed : 1;
    // A name cut inside a UTF-8 character would show as a broken one.
    for (int back = 0; back < 3 && cut > 1 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    return name.substr(0, cut);
}

bool allOf(std::string_view s, bool (*pick)(char))
{
    for (char c : s)
        if (!pick(c))
            return false;
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLowerHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); }

} // namespace

std::string saveTempName(const std::string& name, SaveTempRole role, long pid, std::uint32_t random, long nameMax)
{
    char tail[32];
    std::snprintf(tail, sizeof tail, "%ld.%08x", pid, static_cast<unsigned>(random));
    const std::string_view tag = role == SaveTempRole::Content ? kContentTag : kBackupTag;
    return "." + stemOf(name, nameMax) + std::string(tag) + tail;
}

std::optional<long> saveTempOwner(const std::string& entry, const std::string& name, long nameMax)
{
    const std::string head = "." + stemOf(name, nameMax);
    std::string_view rest(entry);
    if (!rest.starts_with(head))
        return std::nullopt;
    rest.remove_prefix(head.size());
    if (rest.starts_with(kContentTag))
        rest.remove_prefix(kContentTag.size());
    else if (rest.starts_with(kBackupTag))
        rest.remove_prefix(kBackupTag.size());
    else
        return std::nullopt;
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > kPidDigits)
        return std::nullopt;
    const std::string_view pid = rest.substr(0, dot);
    const std::string_view random = rest.substr(dot + 1);
    if (!allOf(pid, isDigit) || random.size() != kRandomDigits || !allOf(random, isLowerHex))
        return std::nullopt;
    return std::stol(std::string(pid));
}

} // namespace platform
