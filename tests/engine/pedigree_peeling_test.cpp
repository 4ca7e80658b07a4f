// Peeling on its own: small factor graphs (chains, stars, loops, a pedigree
// with a pairing of siblings, separate families, records that cannot all be
// true) against the brute-force sum over every assignment, and the greedy
// min-fill order on graphs whose order can be worked out by hand.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/family/pedigree_peeling.h"

namespace {

using namespace clutchcast::peeling;

struct TGraphCase {
    std::string Name;
    TDomains Domains;
    std::vector<TTable> Tables;
    bool Connected = true;  // one tree: its totals are the whole product's
};

void PrintTo(const TGraphCase& graph, std::ostream* out)
{
    *out << graph.Name;
}

// Cells 0..4 from a fixed mix of the table's and the cell's index: a few
// zeros, no pattern the peeling could lean on.
TTable Mixed(std::vector<int> vars, const TDomains& domains, unsigned seed)
{
    TTable table = Filled(std::move(vars), domains, 0);
    unsigned state = seed * 2654435761U + 12345U;
    for (auto& cell : table.Cells) {
        state = state * 1103515245U + 12345U;
        cell = (state >> 16U) % 5U;
    }
    return table;
}

TTable Of(std::vector<int> vars, const std::vector<int>& cells)
{
    TTable table{std::move(vars), {}};
    for (const int cell : cells) {
        table.Cells.emplace_back(cell);
    }
    return table;
}

// Out of 4: a baby of child copies from parents of dam and sire copies.
std::vector<int> MendelCells()
{
    std::vector<int> cells;
    for (int dam = 0; dam < 3; ++dam) {
        for (int sire = 0; sire < 3; ++sire) {
            for (int child = 0; child < 3; ++child) {
                int ways = 0;
                for (int a = 0; a < 2; ++a) {
                    for (int b = 0; b < 2; ++b) {
                        // Each parent passes the mutant allele with copies/2.
                        const int fromDam = a == 0 ? dam : 2 - dam;
                        const int fromSire = b == 0 ? sire : 2 - sire;
                        if ((a == 0 ? 1 : 0) + (b == 0 ? 1 : 0) == child) {
                            ways += fromDam * fromSire;
                        }
                    }
                }
                cells.push_back(ways);
            }
        }
    }
    return cells;
}

std::vector<TGraphCase> GraphCases()
{
    std::vector<TGraphCase> cases;
    const auto mixed = [](std::string name, TDomains domains, std::vector<std::vector<int>> scopes,
                          bool connected = true) {
        TGraphCase graph{std::move(name), std::move(domains), {}, connected};
        for (std::size_t t = 0; t < scopes.size(); ++t) {
            graph.Tables.push_back(Mixed(scopes[t], graph.Domains, static_cast<unsigned>(t + 1)));
        }
        return graph;
    };
    cases.push_back(mixed("chain", {2, 3, 2, 2}, {{0, 1}, {1, 2}, {2, 3}, {0}}));
    cases.push_back(mixed("star", {3, 2, 2, 2}, {{0, 1}, {0, 2}, {0, 3}}));
    cases.push_back(mixed("loop", {2, 2, 2, 2, 3}, {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {3, 4}}));
    cases.push_back(mixed("dense", {2, 2, 2, 2, 2}, {{0, 1, 2}, {1, 2, 3}, {0, 3}, {2, 4}, {0, 4}}));
    cases.push_back(mixed("two families", {2, 2, 3, 2}, {{0, 1}, {2, 3}, {2}}, false));
    // A dam and a sire with priors, two babies, and their baby, who shows
    // the gene: the pairing of siblings closes a loop.
    TGraphCase pedigree{"sibling pairing", {3, 3, 3, 3, 3}, {}, true};
    pedigree.Tables = {Of({0}, {1, 2, 1}),           Of({1}, {2, 1, 0}),           Of({0, 1, 2}, MendelCells()),
                       Of({0, 1, 3}, MendelCells()), Of({2, 3, 4}, MendelCells()), Of({4}, {0, 0, 1})};
    cases.push_back(pedigree);
    // Two records that cannot both be true: every total is zero.
    cases.push_back({"impossible", {2, 2}, {Of({0}, {1, 0}), Of({0}, {0, 1}), Of({0, 1}, {1, 2, 3, 4})}, true});
    return cases;
}

// The sum over every assignment of the product of the tables (but skip),
// summed onto vars.
TTable BruteForce(const TGraphCase& graph, const std::vector<int>& vars, int skip = -1)
{
    TTable result = Filled(vars, graph.Domains, 0);
    std::vector<int> state(graph.Domains.size(), 0);
    while (true) {
        mpz_class product = 1;
        for (std::size_t t = 0; t < graph.Tables.size(); ++t) {
            if (static_cast<int>(t) == skip) {
                continue;
            }
            std::size_t cell = 0;
            for (const int var : graph.Tables[t].Vars) {
                cell = cell * static_cast<std::size_t>(graph.Domains[static_cast<std::size_t>(var)]) +
                       static_cast<std::size_t>(state[static_cast<std::size_t>(var)]);
            }
            product *= graph.Tables[t].Cells[cell];
        }
        std::size_t cell = 0;
        for (const int var : vars) {
            cell = cell * static_cast<std::size_t>(graph.Domains[static_cast<std::size_t>(var)]) +
                   static_cast<std::size_t>(state[static_cast<std::size_t>(var)]);
        }
        result.Cells[cell] += product;
        std::size_t v = 0;
        for (; v < state.size(); ++v) {
            if (++state[v] < graph.Domains[v]) {
                break;
            }
            state[v] = 0;
        }
        if (v == state.size()) {
            return result;
        }
    }
}

// The same joint up to a constant factor: a tree's joint leaves out the
// totals of trees it does not touch.
void ExpectProportional(const TTable& got, const TTable& want, const std::string& what)
{
    ASSERT_EQ(got.Vars, want.Vars) << what;
    ASSERT_EQ(got.Cells.size(), want.Cells.size()) << what;
    const mpz_class gotTotal = Total(got);
    const mpz_class wantTotal = Total(want);
    for (std::size_t c = 0; c < got.Cells.size(); ++c) {
        EXPECT_EQ(got.Cells[c] * wantTotal, want.Cells[c] * gotTotal) << what << ", cell " << c;
    }
}

// Every single variable, every pair and the first three at once.
std::vector<std::vector<int>> Questions(const TGraphCase& graph)
{
    const int n = static_cast<int>(graph.Domains.size());
    std::vector<std::vector<int>> questions;
    for (int a = 0; a < n; ++a) {
        questions.push_back({a});
        for (int b = a + 1; b < n; ++b) {
            questions.push_back({a, b});
        }
    }
    if (n >= 3) {
        questions.push_back({0, 1, 2});
    }
    return questions;
}

class PeelingAgainstBruteForce : public testing::TestWithParam<TGraphCase> { };

TEST_P(PeelingAgainstBruteForce, EliminateGivesTheExactSum)
{
    const TGraphCase& graph = GetParam();
    for (const auto& keep : Questions(graph)) {
        std::size_t work = 0;
        const auto peeled = Eliminate(graph.Tables, keep, graph.Domains, 1U << 20U, &work);
        ASSERT_TRUE(peeled.has_value());
        const TTable want = BruteForce(graph, keep);
        EXPECT_EQ(peeled->Vars, want.Vars);
        EXPECT_EQ(peeled->Cells, want.Cells) << "keeping " << keep.size() << " from " << keep.front();
        if (keep.size() < graph.Domains.size()) {
            EXPECT_GT(work, 0U);
        }
    }
    const auto all = Eliminate(graph.Tables, {}, graph.Domains, 1U << 20U);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(Total(*all), Total(BruteForce(graph, {0})));
}

TEST_P(PeelingAgainstBruteForce, CalibratedTreeGivesEveryJoint)
{
    const TGraphCase& graph = GetParam();
    std::size_t largest = 0;
    const auto tree = TCliqueTree::Build(graph.Domains, graph.Tables, 1U << 20U, largest);
    ASSERT_TRUE(tree.has_value());
    EXPECT_GT(largest, 0U);
    const bool impossible = Total(BruteForce(graph, {0})) == 0;
    EXPECT_EQ(tree->AnyTreeImpossible(), impossible);
    for (const auto& vars : Questions(graph)) {
        const auto joint = tree->Joint(vars, 1U << 20U);
        ASSERT_TRUE(joint.has_value());
        ExpectProportional(*joint, BruteForce(graph, vars), "joint");
    }
}

TEST_P(PeelingAgainstBruteForce, RecordLeftOutOrReplaced)
{
    const TGraphCase& graph = GetParam();
    std::size_t largest = 0;
    const auto tree = TCliqueTree::Build(graph.Domains, graph.Tables, 1U << 20U, largest);
    ASSERT_TRUE(tree.has_value());
    for (std::size_t t = 0; t < graph.Tables.size(); ++t) {
        const int table = static_cast<int>(t);
        for (const auto& vars : Questions(graph)) {
            const auto without = tree->JointReplacing(vars, table, nullptr, 1U << 20U);
            ASSERT_TRUE(without.has_value());
            ExpectProportional(*without, BruteForce(graph, vars, table), "without table " + std::to_string(t));
        }
        if (graph.Connected) {
            EXPECT_EQ(tree->TotalsReplacing(table, nullptr, nullptr).first, Total(BruteForce(graph, {0}, table)))
                << "without table " << t;
            // Replaced by itself: the whole tree's total.
            EXPECT_EQ(tree->TotalsReplacing(table, &graph.Tables[t], nullptr).first, Total(BruteForce(graph, {0})));
        }
    }
}

TEST_P(PeelingAgainstBruteForce, HeldTreeWeighsOneState)
{
    const TGraphCase& graph = GetParam();
    if (!graph.Connected) {
        GTEST_SKIP() << "totals are per tree";
    }
    std::size_t largest = 0;
    const auto tree = TCliqueTree::Build(graph.Domains, graph.Tables, 1U << 20U, largest);
    ASSERT_TRUE(tree.has_value());
    const int last = static_cast<int>(graph.Domains.size()) - 1;
    for (int state = 0; state < graph.Domains.back(); ++state) {
        const TCliqueTree held = tree->HeldAt(last, state);
        const TTable marginal = BruteForce(graph, {last}, 0);
        const auto [whole, heldTotal] = tree->TotalsReplacing(0, nullptr, &held);
        EXPECT_EQ(whole, Total(marginal));
        EXPECT_EQ(heldTotal, marginal.Cells[static_cast<std::size_t>(state)]) << "state " << state;
    }
}

INSTANTIATE_TEST_SUITE_P(Graphs, PeelingAgainstBruteForce, testing::ValuesIn(GraphCases()),
                         [](const testing::TestParamInfo<TGraphCase>& info) {
                             std::string name;
                             for (const char c : info.param.Name) {
                                 name += c == ' ' ? '_' : c;
                             }
                             return name;
                         });

struct TOrderCase {
    std::string Name;
    TDomains Domains;
    std::vector<std::vector<int>> Scopes;
    std::vector<int> Order;
};

class EliminationOrder : public testing::TestWithParam<TOrderCase> { };

TEST_P(EliminationOrder, IsGreedyMinFill)
{
    const TOrderCase& graph = GetParam();
    std::vector<TTable> tables;
    tables.reserve(graph.Scopes.size());
    for (const auto& scope : graph.Scopes) {
        tables.push_back(Filled(scope, graph.Domains, 1));
    }
    std::size_t largest = 0;
    const auto tree = TCliqueTree::Build(graph.Domains, tables, 1U << 20U, largest);
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->EliminationOrder(), graph.Order);
}

// Worked out by hand: least fill first, then the smaller table, then the
// smaller variable.
INSTANTIATE_TEST_SUITE_P(
    KnownGraphs, EliminationOrder,
    testing::Values(
        // The ends of a chain have no fill: it is peeled from its first end.
        TOrderCase{"chain", {2, 2, 2, 2}, {{0, 1}, {1, 2}, {2, 3}}, {0, 1, 2, 3}},
        // The leaves go before the centre until the centre is a leaf itself,
        // and then the smaller variable goes first.
        TOrderCase{"star", {2, 2, 2, 2}, {{0, 1}, {0, 2}, {0, 3}}, {1, 2, 0, 3}},
        // Equal fill: the end of the smaller table goes first.
        TOrderCase{"domains", {3, 2, 2}, {{0, 1}, {1, 2}}, {2, 0, 1}},
        // The pendant first; then one fill edge closes the loop.
        TOrderCase{"loop", {2, 2, 2, 2, 2}, {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {0, 4}}, {4, 0, 1, 2, 3}},
        // A pairing of siblings: their baby first (no fill, 27 cells), then
        // the founders, whose neighbours are all linked.
        TOrderCase{"sibling pairing", {3, 3, 3, 3, 3}, {{0}, {1}, {0, 1, 2}, {0, 1, 3}, {2, 3, 4}}, {4, 0, 1, 2, 3}}),
    [](const testing::TestParamInfo<TOrderCase>& info) {
        std::string name;
        for (const char c : info.param.Name) {
            name += c == ' ' ? '_' : c;
        }
        return name;
    });

// Past the table bound nothing is made and the caller is told how large the
// largest table would have been.
TEST(PeelingBound, RefusesATableAboveTheBound)
{
    const TDomains domains(6, 2);
    std::vector<TTable> tables = {Filled({0, 1, 2, 3, 4, 5}, domains, 1), Filled({0}, domains, 1)};
    std::size_t largest = 0;
    EXPECT_FALSE(TCliqueTree::Build(domains, tables, 32, largest).has_value());
    EXPECT_GT(largest, 32U);
    EXPECT_FALSE(Eliminate(tables, {0}, domains, 32).has_value());
    const auto peeled = Eliminate(tables, {0}, domains, 64);
    ASSERT_TRUE(peeled.has_value());
    EXPECT_EQ(peeled->Cells, (std::vector<mpz_class>{32, 32}));
}

}  // namespace
