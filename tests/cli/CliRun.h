#pragma once

#include "cli/Headless.h"

#include <cctype>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <sys/wait.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace cli_test {

/// What one run of the headless program left behind.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

/// Everything written to fd since it was made, read back from the start.
inline std::string slurp(int fd)
{
    std::string s;
    char buf[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0)
            throw std::runtime_error("cannot read back the output");
        if (n == 0)
            return s;
        s.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
}

/// Runs cli::run in this process with standard output and error caught in
/// anonymous temporary files.
inline Result run(const std::vector<std::string>& args)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (!out || !err)
        throw std::runtime_error("tmpfile failed");
    Result r;
    r.status = cli::run(args, ::fileno(out), ::fileno(err));
    r.out = slurp(::fileno(out));
    r.err = slurp(::fileno(err));
    std::fclose(out);
    std::fclose(err);
    return r;
}

/// Runs a shell command and returns its standard output and exit status.
inline Result shell(const std::string& command)
{
    Result r;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        throw std::runtime_error("popen failed: " + command);
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int w = ::pclose(p);
    r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    return r;
}

/// n bytes of every value, the same for the same seed.
inline std::string randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() & 0xFF);
    return s;
}

/// A case's description as a test name: letters and digits, "_" between.
inline std::string testName(std::string description)
{
    for (char& ch : description)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return description;
}

/// Quotes a path for the shell, whatever bytes it holds.
inline std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace cli_test
