#pragma once
// A fixture for the companion's collection commands: a collection file of
// its own in a temporary folder, and the commands run on it as in a shell.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "collection_cli.h"

namespace clutchcast::cli {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class TCollectionCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance();
        folder_ = std::filesystem::temp_directory_path() /
                  ("clutchcast-" + std::string(test->current_test_info()->test_suite_name()) + "-" +
                   std::to_string(test->random_seed()) + "-" + test->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        file_ = (folder_ / "collection.sqlite").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Runs one command on this test's collection file (or on file).
    Result Cli(std::vector<std::string_view> args, const std::string& file = {})
    {
        const std::string& collection = file.empty() ? file_ : file;
        args.insert(args.begin(), {"--collection", collection});
        std::ostringstream out;
        std::ostringstream err;
        Result result;
        result.status = cli::Run(args, out, err, ".");
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    void Ok(std::vector<std::string_view> args)
    {
        const Result result = Cli(std::move(args));
        ASSERT_EQ(result.status, kExitOk) << result.err;
    }

    nlohmann::json Json(std::vector<std::string_view> args)
    {
        const Result result = Cli(std::move(args));
        EXPECT_EQ(result.status, kExitOk) << result.err;
        return nlohmann::json::parse(result.out);
    }

    std::filesystem::path folder_;
    std::string file_;
};

}  // namespace clutchcast::cli
