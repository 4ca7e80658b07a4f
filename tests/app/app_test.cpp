#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_process.h"

namespace clutchcast {
namespace {

using testing::Spawn;
using testing::SpawnResult;
using testing::Stdout;

SpawnResult RunApp(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                   Stdout stdoutTo = Stdout::Pipe)
{
    std::vector<std::string> argv = {CLUTCHCAST_APP_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return Spawn(std::move(argv), environment, stdoutTo);
}

const std::string kNoDisplay =
    "clutchcast: no display found: start Clutchcast from a desktop session, or under xvfb-run\n";

struct NoDisplayRow {
    std::string name;
    std::vector<std::string> args;
    std::vector<std::string> environment;
};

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

INSTANTIATE_TEST_SUITE_P(
    App, NoDisplay,
    ::testing::Values(NoDisplayRow{"EmptyEnvironment", {}, {}},
                      NoDisplayRow{"OnlyAHome", {}, {"HOME=/tmp", "LANG=C.UTF-8"}},
                      NoDisplayRow{"EmptyVariables", {}, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}},
                      NoDisplayRow{"UnknownArgument", {"--bogus"}, {}}),
    [](const auto& info) { return info.param.name; });

// A platform named on the command line or in the environment goes to Qt
// untouched: an unknown one ends in Qt's own complaint about that platform,
// never in the no-display line.
struct PlatformRow {
    std::string name;
    std::vector<std::string> args;
    std::vector<std::string> environment;
};

void PrintTo(const PlatformRow& row, std::ostream* os)
{
    *os << row.name;
}

class PlatformChoice : public ::testing::TestWithParam<PlatformRow> { };

TEST_P(PlatformChoice, ReachesQt)
{
    const SpawnResult result = RunApp(GetParam().args, GetParam().environment);
    EXPECT_EQ(result.err.find("no display found"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("\"nosuchplatform\""), std::string::npos) << result.err;
    EXPECT_NE(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(App, PlatformChoice,
                         ::testing::Values(PlatformRow{"PlatformOption", {"-platform", "nosuchplatform"}, {}},
                                           PlatformRow{
                                               "DoubleDashPlatformOption", {"--platform", "nosuchplatform"}, {}},
                                           PlatformRow{"PlatformVariable", {}, {"QT_QPA_PLATFORM=nosuchplatform"}}),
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

INSTANTIATE_TEST_SUITE_P(
    App, AppWriteFailure,
    ::testing::Values(WriteFailureRow{"HelpToFullDisk", "--help", Stdout::Full, "No space left on device"},
                      WriteFailureRow{"HelpToClosedStdout", "--help", Stdout::Closed, "Bad file descriptor"},
                      WriteFailureRow{"VersionToFullDisk", "--version", Stdout::Full, "No space left on device"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace clutchcast
