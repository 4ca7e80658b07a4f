#pragma once
// Exact sums over products of small integer tables: the machinery under the
// family chances, knowing nothing of snakes. A variable is a number 0..n-1
// with a domain of a few states; a table maps every assignment of its
// variables to a whole number (GMP mpz), so sums and products never round.
//
// Peeling (variable elimination): a variable is summed out by multiplying the
// tables that mention it and summing over its states; the product's variables
// are the variable and its neighbours, so the cost is set by the order.
// Greedy min-fill (fewest new neighbour links, then smallest table) keeps
// that product small for pedigrees, whose loops come from a handful of
// related mates. The eliminations define a clique tree: clique i holds the
// variable eliminated i-th and its neighbours at that moment; its parent is
// the clique of the first of those neighbours to go. Each table is placed in
// the clique of its first-eliminated variable. Messages are sent up (child to
// parent, its clique summed onto the separator) and then down (parent to
// child, the parent's clique times everything but that child's message), the
// Shafer-Shenoy scheme: no division, so integers stay integers. Afterwards a
// clique's belief (its tables times all incoming messages) is the joint of
// its variables with every table of the tree, and the joint of variables in
// different cliques is peeled on the smallest subtree that joins them, with
// the messages into that subtree standing for the rest.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include <gmpxx.h>

namespace clutchcast::peeling {

// A table over Vars (ascending); the last variable runs fastest.
struct TTable {
    std::vector<int> Vars;
    std::vector<mpz_class> Cells;
};

// The work budget of one elimination: the cells of every table it makes,
// each weighed by the machine words its whole numbers may take (counted
// before any table is made). Past it, or past a table of maxCells, the
// elimination is refused at once; within it, time and memory stay within a
// few seconds and a few hundred megabytes.
inline constexpr std::size_t kMaxWorkWords = std::size_t{1} << 23U;

// Domain sizes of the variables, indexed by variable.
using TDomains = std::vector<int>;

// The number of cells a table over vars would have, or limit + 1 when it
// would exceed limit.
[[nodiscard]] std::size_t CellCount(const std::vector<int>& vars, const TDomains& domains, std::size_t limit);
// A table over vars with every cell set to value.
[[nodiscard]] TTable Filled(std::vector<int> vars, const TDomains& domains, const mpz_class& value);
// Multiplies host by factor, whose variables are all among the host's.
void MultiplyInto(TTable& host, const TTable& factor, const TDomains& domains);
// Sums table over the variables not in keep (ascending, a subset of its own).
[[nodiscard]] TTable SumOnto(const TTable& table, const std::vector<int>& keep, const TDomains& domains);
// The sum of all cells.
[[nodiscard]] mpz_class Total(const TTable& table);

// Peels every variable not in keep (ascending) from the product of tables.
// Nothing when some product would exceed maxCells or the work would pass
// kMaxWorkWords. work, when given, grows by the work counted (done or not),
// for a caller that asks many eliminations and keeps a budget of its own.
[[nodiscard]] std::optional<TTable> Eliminate(std::vector<TTable> tables, const std::vector<int>& keep,
                                              const TDomains& domains, std::size_t maxCells,
                                              std::size_t* work = nullptr);

class TCliqueTree {
public:
    // Nothing when the elimination order needs a table above maxCells or
    // work past kMaxWorkWords; largestCells then tells how large the largest
    // table would have been at least.
    [[nodiscard]] static std::optional<TCliqueTree> Build(const TDomains& domains, std::vector<TTable> tables,
                                                          std::size_t maxCells, std::size_t& largestCells);

    // The variables in the order they were eliminated: greedy min-fill, ties
    // to the smaller table, then to the smaller variable.
    [[nodiscard]] std::vector<int> EliminationOrder() const;
    // The joint of any variables (ascending) of one tree, peeled on the
    // subtree joining their cliques; variables in different trees are
    // independent and multiplied.
    [[nodiscard]] std::optional<TTable> Joint(const std::vector<int>& vars, std::size_t maxCells) const;
    // The same with table (an index into the tables the tree was built from)
    // replaced by replacement, or left out when that is null: what the joint
    // would be without that record, from the calibrated tree, without
    // peeling the whole family again.
    [[nodiscard]] std::optional<TTable> JointReplacing(const std::vector<int>& vars, int table,
                                                       const TTable* replacement, std::size_t maxCells) const;
    // The tree calibrated again with variable held at one of its states:
    // then TotalsReplacing gives the weight of the whole tree with one table
    // replaced (or left out), and that of the held tree, from the replaced
    // table's clique alone. Asking that for every record costs one small
    // product, where peeling a subtree per record would cost a path.
    [[nodiscard]] TCliqueTree HeldAt(int variable, int state) const;
    // held: null, or a tree HeldAt made from this one (its second total).
    [[nodiscard]] std::pair<mpz_class, mpz_class> TotalsReplacing(int table, const TTable* replacement,
                                                                  const TCliqueTree* held) const;
    // True when the table and the variable lie in one tree.
    [[nodiscard]] bool SameTree(int variable, int table) const;
    // True when some tree's total is zero.
    [[nodiscard]] bool AnyTreeImpossible() const;

private:
    struct TClique {
        std::vector<int> Vars;
        std::vector<int> Separator;  // Vars without the eliminated variable
        int Parent = -1;
        std::vector<int> Children;
        TTable Potential;
        TTable Up;                // to the parent, over Separator
        std::vector<int> Tables;  // the tables placed here
    };
    TDomains domains_;
    std::vector<TClique> cliques_;  // clique i eliminates the i-th variable of the order
    std::vector<int> cliqueOfVar_;  // the clique that eliminates the variable
    std::vector<int> rootOfClique_;
    std::vector<TTable> tables_;
    std::vector<int> homeOfTable_;
    // The messages down and the beliefs are sent when first needed, from the
    // root along the path to the clique asked: one query pays for its path,
    // not for the whole tree. The first message down from a clique is
    // reckoned alone; a second one sends all its children theirs at once,
    // so a path costs its length and a whole tree stays linear. Per clique,
    // the product of the messages into it likewise, for TotalsReplacing.
    mutable std::vector<TTable> down_;  // from the parent, over Separator
    mutable std::vector<TTable> belief_;
    mutable std::vector<char> downReady_;
    mutable std::vector<char> beliefReady_;
    mutable std::vector<int> singles_;  // messages down sent alone from the clique
    mutable std::vector<TTable> rest_;

    // The clique holding every variable of vars, if one does.
    [[nodiscard]] std::optional<int> CliqueHolding(const std::vector<int>& vars) const;
    [[nodiscard]] TTable CliqueBeliefOnto(int clique, const std::vector<int>& vars) const;
    void Calibrate();
    void SendUp(std::size_t i);
    void ForgetDown();
    void EnsureDown(int clique) const;
    void SendDown(std::size_t i) const;
    [[nodiscard]] TTable DownFrom(std::size_t parent, std::size_t child) const;
    void SpreadOne(std::size_t i) const;
    [[nodiscard]] const TTable& DownOf(int clique) const;
    [[nodiscard]] const TTable& BeliefOf(int clique) const;
    [[nodiscard]] const TTable& RestOf(int clique) const;
};

}  // namespace clutchcast::peeling
