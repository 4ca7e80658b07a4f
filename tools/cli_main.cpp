// The companion's process: runs the tool on the arguments and writes what it
// produced to the real stdout and stderr. A failed write (a closed stdout, a
// full disk) is an error of its own: one line on stderr and status 1, never a
// silent success. Out of memory ends the same way instead of an abort. A
// broken pipe ends the program through SIGPIPE, as for any Unix filter.

#include <unistd.h>

#include <cerrno>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli.h"
#include "engine/decimal_separator.h"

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

int RunOnStandardStreams(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::ostringstream out;
    std::ostringstream err;
    const int status = clutchcast::cli::Run(args, out, err, clutchcast::UserDecimalSeparator());
    static_cast<void>(WriteAll(STDERR_FILENO, err.str()));

    const std::string text = out.str();
    if (text.empty()) {
        return status;
    }
    int error = WriteAll(STDOUT_FILENO, text);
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
