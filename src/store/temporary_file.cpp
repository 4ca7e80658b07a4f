#include "store/temporary_file.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace clutchcast {

namespace {

constexpr std::string_view kMark = ".clutchcast-";
// Keeps the whole name within NAME_MAX however long the target's is.
constexpr std::size_t kTargetNameKept = 96;
constexpr std::size_t kHostKept = 40;

std::string HostName()
{
    std::array<char, HOST_NAME_MAX + 1> host{};
    if (::gethostname(host.data(), host.size() - 1) != 0) {
        return "host";
    }
    std::string name(host.data());
    // The host must not bring a '-' or a '/' of its own into the name, which
    // is split at '-'.
    for (char& c : name) {
        if (c == '-' || c == '/') {
            c = '_';
        }
    }
    return name.substr(0, kHostKept);
}

std::filesystem::path FolderOf(const std::filesystem::path& target)
{
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// ".collection.sqlite.clutchcast-host-": what every temporary of target made
// on this host begins with.
std::string Prefix(const std::filesystem::path& target)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal
    // plus a temporary string at -O3.
    std::string prefix = ".";
    prefix += target.filename().string().substr(0, kTargetNameKept);
    prefix += kMark;
    prefix += HostName();
    prefix += "-";
    return prefix;
}

}  // namespace

int CreateTemporaryBeside(const std::filesystem::path& target, mode_t mode, std::filesystem::path& made)
{
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string start = Prefix(target) + std::to_string(::getpid()) + "-";
    std::random_device seed;
    std::mt19937_64 random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
    constexpr int kTries = 100;
    int error = EEXIST;
    for (int attempt = 0; attempt < kTries && error == EEXIST; ++attempt) {
        std::string name = start;
        for (int i = 0; i < 6; ++i) {
            name += kLetters[letter(random)];
        }
        made = FolderOf(target) / name;
        const int fd = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            return fd;
        }
        error = errno;
    }
    made.clear();
    return -error;
}

void RemoveStaleTemporaries(const std::filesystem::path& target)
{
    const std::string prefix = Prefix(target);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(FolderOf(target), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // "<pid>-XXXXXX", possibly followed by SQLite's "-journal".
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        pid_t pid = 0;
        const auto [pidEnd, problem] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (problem != std::errc{} || pid <= 0 || pidEnd == rest.data() + rest.size() || *pidEnd != '-') {
            continue;
        }
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) {
            continue;
        }
        std::error_code ignored;
        if (entry->symlink_status(ignored).type() == std::filesystem::file_type::regular) {
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

}  // namespace clutchcast
