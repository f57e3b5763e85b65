#include "cli/ErrorText.h"

// --- Project ---------------------------------------------------------------
#include "compare/BlockReader.h"
#include "platform/FileProbe.h"

namespace cli {

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

} // namespace

std::string quotedName(const std::string& path)
{
    std::string q = "'";
    for (const char c : path) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

std::string openErrorText(const std::string& path, const std::string& message)
{
    // The probe's own wording around a reason, found by giving it a marker.
    const std::string shape = platform::ioErrorText(path, std::string(1, '\x01'));
    const std::size_t mark = shape.find('\x01');
    const std::string before = shape.substr(0, mark);
    const std::string after = shape.substr(mark + 1);
    if (message.size() < before.size() + after.size() || !startsWith(message, before) ||
        message.compare(message.size() - after.size(), after.size(), after) != 0)
        return message;
    const std::string reason = message.substr(before.size(), message.size() - before.size() - after.size());
    return "cannot open " + quotedName(path) + ": " + reason;
}

std::string readErrorText(const std::string& message, const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        const std::string prefix = compare::fileLabel(path) + " read error: ";
        if (startsWith(message, prefix))
            return "cannot read " + quotedName(path) + ": " + message.substr(prefix.size());
    }
    return message;
}

std::string optionErrorText(const std::string& message) { return message + " (see duoscope --help)"; }

} // namespace cli
