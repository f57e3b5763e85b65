#include "cli/ErrorText.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"

namespace cli {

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

std::string errorText(const std::exception& e)
{
    const auto* io = dynamic_cast<const platform::IoError*>(&e);
    if (!io)
        return e.what();
    const char* verb = io->kind() == platform::IoError::Kind::Open    ? "cannot open "
                       : io->kind() == platform::IoError::Kind::Write ? "cannot write "
                                                                      : "cannot read ";
    // Every scan here is told its paths; a number alone would come from a
    // caller that forgot, and still says which file.
    const std::string file = io->fileNumber() > 0 ? "File-" + std::to_string(io->fileNumber()) : quotedName(io->path());
    return verb + file + ": " + io->reason();
}

std::string optionErrorText(const std::string& message) { return message + " (see duoscope --help)"; }

} // namespace cli
