#pragma once

// --- System ----------------------------------------------------------------
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace cli {

/// Standard output as one large buffer drained with large write(2) calls.
///
/// Producers reserve room, fill it through per-byte tables and commit; the
/// buffer is written out whenever it runs low. A pipe is grown to hold a
/// whole buffer (where the system allows), so a write rarely waits for the
/// reader. A reader that has gone away
/// (EPIPE) closes the output quietly; any other write error is kept so the
/// caller can report it. Once closed or failed, further output is dropped,
/// and producers stop early by watching open().
class Output {
public:
    static constexpr std::size_t kCapacity = std::size_t{1} << 20;

    explicit Output(int fd, std::size_t capacity = kCapacity);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    /// A place for at least n bytes (n <= capacity); drains the buffer first
    /// when the free room is smaller.
    char* reserve(std::size_t n)
    {
        if (capacity_ - used_ < n)
            drain();
        return buf_.get() + used_;
    }
    /// Marks n bytes written at the last reserve() as output.
    void commit(std::size_t n) { used_ += n; }
    /// Marks everything written from the last reserve() up to end as output.
    void commitTo(const char* end) { used_ = static_cast<std::size_t>(end - buf_.get()); }

    void append(std::string_view text);
    /// Writes everything buffered; false when the output is no longer open.
    bool flush();

    int fd() const { return fd_; }

    /// Called before every write(2): a progress line on the same terminal
    /// steps aside for the output.
    void setBeforeWrite(std::function<void()> hook) { beforeWrite_ = std::move(hook); }

    /// Still accepting output (no closed pipe, no write error).
    bool open() const { return error_ == 0 && !closed_; }
    /// The reader closed the pipe; output ended quietly.
    bool closed() const { return closed_; }
    /// errno of a write error, 0 when none.
    int error() const { return error_; }

private:
    void drain();

    int fd_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buf_;
    std::size_t used_ = 0;
    bool closed_ = false;
    int error_ = 0;
    std::function<void()> beforeWrite_;
};

} // namespace cli
