// The companion on families past the exactness bound, from files that once
// showed the fault: what could not be reckoned is said so, never reported as
// records that cannot be true.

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
namespace {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class BoundFamily : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("clutchcast-bound-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        file_ = (folder_ / "collection.sqlite").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    Result Cli(std::vector<std::string_view> args)
    {
        args.insert(args.begin(), {"--collection", file_});
        std::ostringstream out;
        std::ostringstream err;
        Result result;
        result.status = cli::Run(args, out, err, ".");
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    void Import(const std::string& fixture)
    {
        const std::string path = std::string(CLUTCHCAST_FIXTURES) + "/" + fixture;
        const Result result = Cli({"import", path});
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

// 20 animals a generation over 10, parents drawn at random from the one
// before, every founder "66% het Amel", all normal-looking: nothing can clash.
TEST_F(BoundFamily, AFamilyPastTheBoundNeverClashes)
{
    Import("intertwined-220.json");
    for (const std::string_view name : {"g10_0", "g5_7", "g1_3"}) {
        const nlohmann::json show = Json({"show", name, "--json"});
        ASSERT_EQ(show["genes"].size(), 1U) << name;
        const auto& gene = show["genes"][0];
        for (const char* when : {"before", "now"}) {
            EXPECT_FALSE(gene[when].contains("clash")) << name << " " << when << ": " << gene[when].dump();
            if (gene[when].contains("unknown")) {
                EXPECT_NE(gene[when]["unknown"].get<std::string>().find("too intertwined"), std::string::npos);
            }
        }
    }
    const Result show = Cli({"show", "g10_0"});
    EXPECT_EQ(show.out.find("cannot be true"), std::string::npos) << show.out;
    const nlohmann::json list = Json({"list", "--json"});
    for (const auto& animal : list["animals"]) {
        for (const auto& het : animal["hets"]) {
            EXPECT_FALSE(het.contains("clash")) << animal["name"];
        }
    }
}

}  // namespace
}  // namespace clutchcast::cli
