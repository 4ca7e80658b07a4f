/*
 * Starts the built window program as a child process and checks how it ends when it must finish
 * before a window appears: no usable display or platform, help and version, and a stdout that
 * cannot be written. Each test calls RunApp, which puts the program path before the arguments and
 * hands them to Spawn with an environment; the SpawnResult that comes back holds signal, status,
 * stdout and stderr. The parameterised suites take their cases from row structs whose name also
 * labels the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_process.h"

namespace clutchcast {
namespace {

using testing::Spawn;
using testing::SpawnResult;
using testing::Stdout;

// The environment is passed whole, and the empty lists in the rows below count on the child seeing
// no DISPLAY from the session the tests run in.
SpawnResult RunApp(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                   Stdout stdoutTo = Stdout::Pipe)
{
    std::vector<std::string> argv = {CLUTCHCAST_APP_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return Spawn(std::move(argv), environment, stdoutTo);
}

// Compared with the whole of stderr, so a second line or a warning from Qt fails the test too.
const std::string kNoDisplay =
    "clutchcast: no display found: start Clutchcast from a desktop session, or under xvfb-run\n";

struct NoDisplayRow {
    std::string name;
    std::vector<std::string> args;
    std::vector<std::string> environment;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type. Without it a failing case would be shown as a dump of bytes.
void PrintTo(const NoDisplayRow& row, std::ostream* os)
{
    *os << row.name;
}

class NoDisplay : public ::testing::TestWithParam<NoDisplayRow> { };

TEST_P(NoDisplay, OneClearLineAndStatusOne)
{
    const SpawnResult result = RunApp(GetParam().args, GetParam().environment);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, kNoDisplay);
}

// EmptyVariables sets the variables to empty texts, which must count as not set. UnknownArgument
// expects the same line as the others, so the missing display is reported and "--bogus" is not.
INSTANTIATE_TEST_SUITE_P(
    App, NoDisplay,
    ::testing::Values(NoDisplayRow{"EmptyEnvironment", {}, {}},
                      NoDisplayRow{"OnlyAHome", {}, {"HOME=/tmp", "LANG=C.UTF-8"}},
                      NoDisplayRow{"EmptyVariables", {}, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}},
                      NoDisplayRow{"UnknownArgument", {"--bogus"}, {}}),
    [](const auto& info) { return info.param.name; });

// A platform that cannot start, named on the command line or in the
// environment: Qt's own several lines about reinstalling and its abort give
// way to one line naming what could not be opened, and status 1.
struct PlatformFailureRow {
    std::string name;
    std::vector<std::string> args;
    std::vector<std::string> environment;  // ":FREE" stands for a display number no X server serves
    std::vector<std::string> named;        // what the line must say
};

void PrintTo(const PlatformFailureRow& row, std::ostream* os)
{
    *os << row.name;
}

// The first display number from 99 up with neither a socket nor a lock file
// of an X server, so that no Xvfb another test started answers.
std::string FreeDisplay()
{
    // Both paths have to be absent: if the socket for 99 exists and for 100 only the lock file
    // does, the search goes on and returns ":101" when that one is free. There is no upper limit,
    // so the loop ends only at a free number.
    for (int number = 99;; ++number) {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock")) {
            return ":" + n;
        }
    }
}

class PlatformFailure : public ::testing::TestWithParam<PlatformFailureRow> { };

TEST_P(PlatformFailure, OneLineNamingItAndStatusOne)
{
    // Looked up once, so that the environment and the expected text name the same number.
    const std::string display = FreeDisplay();
    std::vector<std::string> environment = GetParam().environment;
    std::vector<std::string> named = GetParam().named;
    for (std::vector<std::string>* texts : {&environment, &named}) {
        for (std::string& text : *texts) {
            if (const std::size_t at = text.find(":FREE"); at != std::string::npos) {
                // Five is the length of ":FREE"; with the display ":99" the entry "DISPLAY=:FREE"
                // becomes "DISPLAY=:99".
                text.replace(at, 5, display);
            }
        }
    }
    const SpawnResult result = RunApp(GetParam().args, environment);
    EXPECT_EQ(result.signal, 0) << "no abort, no core dump";
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(result.err.rfind("clutchcast: ", 0), 0U) << result.err;
    // The first line break must be the last character. For an empty text both sides would be npos,
    // which is why the prefix check above matters.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "exactly one line: " << result.err;
    EXPECT_EQ(result.err.find("Reinstalling"), std::string::npos) << result.err;
    for (const std::string& text : named) {
        EXPECT_NE(result.err.find(text), std::string::npos) << text << " in " << result.err;
    }
}

const std::string kUnreachable =
    "clutchcast: cannot open the X display \":FREE\": start Clutchcast from a desktop session, or under xvfb-run\n";

// UnknownThenUnreachable gives Qt two platforms to try in turn, and the one line must name both
// failures. XcbChosenOutright expects the same text as UnservedDisplayNumber, so naming the
// platform changes nothing.
INSTANTIATE_TEST_SUITE_P(
    App, PlatformFailure,
    ::testing::Values(
        PlatformFailureRow{"UnservedDisplayNumber", {}, {"DISPLAY=:FREE"}, {kUnreachable}},
        PlatformFailureRow{"NonsenseDisplay",
                           {},
                           {"DISPLAY=nonsense"},
                           {"clutchcast: cannot open the X display \"nonsense\": start Clutchcast from a desktop "
                            "session, or under xvfb-run\n"}},
        PlatformFailureRow{"XcbChosenOutright", {"-platform", "xcb"}, {"DISPLAY=:FREE"}, {kUnreachable}},
        PlatformFailureRow{"PlatformVariable",
                           {},
                           {"QT_QPA_PLATFORM=bogus"},
                           {"clutchcast: there is no platform plugin \"bogus\" (available: ", "offscreen", "xcb"}},
        PlatformFailureRow{"PlatformOption", {"-platform", "nosuchplatform"}, {}, {"\"nosuchplatform\""}},
        PlatformFailureRow{"DoubleDashPlatformOption", {"--platform", "nosuchplatform"}, {}, {"\"nosuchplatform\""}},
        PlatformFailureRow{"UnknownThenUnreachable",
                           {},
                           {"QT_QPA_PLATFORM=bogus;xcb", "DISPLAY=:FREE"},
                           {"\"bogus\"", "cannot open the X display \":FREE\""}},
        PlatformFailureRow{"WaylandWithoutCompositor",
                           {},
                           {"WAYLAND_DISPLAY=clutchcast-test-none", "XDG_RUNTIME_DIR=/nonexistent"},
                           {"wayland"}}),
    [](const auto& info) { return info.param.name; });

TEST(AppOptions, HelpWithoutDisplay)
{
    const SpawnResult result = RunApp({"--help"}, {});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.rfind("usage: clutchcast", 0), 0U) << result.out;
    for (const char* text : {"--version", "-platform", "Exit status: 0"}) {
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    }
}

TEST(AppOptions, ShortHelpAfterAQtOption)
{
    // "-style" takes a value, so "Fusion" must be passed over for "-h" to be found.
    const SpawnResult result = RunApp({"-style", "Fusion", "-h"}, {});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("usage: clutchcast", 0), 0U) << result.out;
}

TEST(AppOptions, VersionWithoutDisplay)
{
    const SpawnResult result = RunApp({"--version"}, {});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "clutchcast " CLUTCHCAST_VERSION "\n");
    EXPECT_EQ(result.err, "");
}

struct WriteFailureRow {
    std::string name;
    std::string option;
    Stdout stdoutTo;
    std::string reason;
};

void PrintTo(const WriteFailureRow& row, std::ostream* os)
{
    *os << row.name;
}

class AppWriteFailure : public ::testing::TestWithParam<WriteFailureRow> { };

TEST_P(AppWriteFailure, OneLineAndStatusOne)
{
    const SpawnResult result = RunApp({GetParam().option}, {}, GetParam().stdoutTo);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "clutchcast: cannot write the output: " + GetParam().reason + "\n");
}

// The reasons are the C library's texts for ENOSPC and EBADF.
INSTANTIATE_TEST_SUITE_P(
    App, AppWriteFailure,
    ::testing::Values(WriteFailureRow{"HelpToFullDisk", "--help", Stdout::Full, "No space left on device"},
                      WriteFailureRow{"HelpToClosedStdout", "--help", Stdout::Closed, "Bad file descriptor"},
                      WriteFailureRow{"VersionToFullDisk", "--version", Stdout::Full, "No space left on device"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace clutchcast
