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
#include "collection_cli_fixture.h"

namespace clutchcast::cli {
namespace {

class BoundFamily : public TCollectionCliTest {
protected:
    void Import(const std::string& fixture)
    {
        const std::string path = std::string(CLUTCHCAST_FIXTURES) + "/" + fixture;
        const Result result = Cli({"import", path});
        ASSERT_EQ(result.status, kExitOk) << result.err;
    }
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

// Families that once took minutes or gigabytes below the old bound of one
// table's size: past the work budget, they answer with the bound's message.
TEST_F(BoundFamily, WorkPastTheBudgetIsSaidAtOnce)
{
    Import("show-slow-180.json");
    const nlohmann::json show = Json({"show", "g2_58", "--json"});
    ASSERT_EQ(show["genes"].size(), 1U);
    EXPECT_NE(show["genes"][0]["now"].value("unknown", "").find("past the work budget"), std::string::npos)
        << show["genes"][0].dump();
}

TEST_F(BoundFamily, PlanShowsTheBestRowsAndSaysHowManyMore)
{
    Import("plan-slow-120.json");
    const nlohmann::json all = Json({"plan", "Amel", "--json"});
    ASSERT_EQ(all["pairings"].size(), 4U);
    // Plans whose holdback would already be Amel are left out; whatever the
    // planner keeps, the limit cuts it like the pairings.
    const std::size_t plans = all["plans"].size();
    EXPECT_FALSE(all.contains("pairings_not_shown"));
    EXPECT_NE(all["not_reckoned"][0].get<std::string>().find("past the work budget"), std::string::npos);

    const nlohmann::json cut = Json({"plan", "Amel", "--json", "--limit", "2"});
    EXPECT_EQ(cut["pairings"],
              nlohmann::json(std::vector<nlohmann::json>(all["pairings"].begin(), all["pairings"].begin() + 2)));
    EXPECT_EQ(cut["pairings_not_shown"], 2);
    EXPECT_EQ(cut.value("plans_not_shown", std::size_t{0}), plans > 2 ? plans - 2 : 0);

    const Result text = Cli({"plan", "Amel", "--limit", "3"});
    ASSERT_EQ(text.status, kExitOk) << text.err;
    EXPECT_NE(text.out.find("\u2026 and 1 more pairing (--limit 0 shows all)\n"), std::string::npos) << text.out;
    const Result whole = Cli({"plan", "Amel", "--limit", "0"});
    EXPECT_EQ(whole.out, Cli({"plan", "Amel"}).out);
    EXPECT_EQ(whole.out.find("more pairing"), std::string::npos);

    const Result bad = Cli({"plan", "Amel", "--limit", "-1"});
    EXPECT_EQ(bad.status, kExitUsage);
    EXPECT_NE(bad.err.find("row limit"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace clutchcast::cli
