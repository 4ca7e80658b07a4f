// The companion's process: runs the tool on the arguments and writes what it
// produced to the real stdout and stderr. A failed write (a closed stdout, a
// full disk) is an error of its own: one line on stderr and status 1, never a
// silent success. Out of memory ends the same way instead of an abort. A
// broken pipe ends the program through SIGPIPE, as for any Unix filter.

#include <unistd.h>

#include <array>
#include <cerrno>
#include <new>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli.h"
#include "engine/cross/decimal_separator.h"

namespace {

// Writes all of text; on failure returns the error number, else 0.
int WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Last words, without allocating: they are also what is said when memory ran out.
void SayError(std::string_view what)
{
    static_cast<void>(WriteAll(STDERR_FILENO, "clutchcast-cli: "));
    static_cast<void>(WriteAll(STDERR_FILENO, what));
    static_cast<void>(WriteAll(STDERR_FILENO, "\n"));
}

// The standard output as a stream that writes straight to its descriptor,
// so that a large grid is never held twice in memory. It remembers the first
// failed write; after one, everything else is dropped.
class DescriptorOutput : public std::streambuf {
public:
    explicit DescriptorOutput(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

    // The error number of the first failed write, or 0.
    [[nodiscard]] int Error() const { return error_; }
    // Whether anything at all was handed to the descriptor.
    [[nodiscard]] bool Wrote() const { return wrote_; }

protected:
    int_type overflow(int_type ch) override
    {
        if (!Drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        if (!pending.empty() && error_ == 0) {
            wrote_ = true;
            error_ = WriteAll(fd_, pending);
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return error_ == 0;
    }

    int fd_;
    int error_ = 0;
    bool wrote_ = false;
    std::array<char, 1 << 16> buffer_{};
};

int RunOnStandardStreams(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    DescriptorOutput stdoutBuffer(STDOUT_FILENO);
    std::ostream out(&stdoutBuffer);
    std::ostringstream err;
    const int status = clutchcast::cli::Run(args, out, err, clutchcast::UserDecimalSeparator());
    out.flush();
    static_cast<void>(WriteAll(STDERR_FILENO, err.str()));

    if (!stdoutBuffer.Wrote()) {
        return status;
    }
    int error = stdoutBuffer.Error();
    // A file system may only report a failed write when the file is closed.
    if (error == 0 && close(STDOUT_FILENO) != 0 && errno != EINTR) {
        error = errno;
    }
    if (error != 0) {
        SayError("cannot write the output: " + std::generic_category().message(error));
        return clutchcast::cli::kExitFailure;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return RunOnStandardStreams(argc, argv);
    } catch (const std::bad_alloc&) {
        SayError("out of memory");
    } catch (const std::exception& error) {
        SayError(error.what());
    }
    return clutchcast::cli::kExitFailure;
}
