// The clique tree: built from the elimination order, calibrated by messages
// up and down, and asked for joints and for totals with one table replaced.
#include <tuple>
#include <utility>

#include "engine/family/peeling_internals.h"

namespace clutchcast::peeling {

namespace {

// Up to this many children a clique's messages down are each reckoned
// directly; beyond, through products of the first and of the last children.
constexpr std::size_t kFewChildren = 3;

}  // namespace

// Makes one clique per elimination step, numbered by the step's place in the order; its scope is
// the variable eliminated there plus its neighbours at that step. Each table is then multiplied
// into one home clique and the messages up are sent. Without an order there is no tree.
std::optional<TCliqueTree> TCliqueTree::Build(const TDomains& domains, std::vector<TTable> tables, std::size_t maxCells,
                                              std::size_t& largestCells)
{
    std::vector<std::vector<int>> scopes;
    for (const auto& table : tables) {
        // A table finds its clique through its variables, so one without any would have no home.
        if (table.Vars.empty()) {
            throw std::invalid_argument("A clique tree takes no constant tables");
        }
        scopes.push_back(table.Vars);
    }
    std::vector<int> all(domains.size());
    for (std::size_t var = 0; var < all.size(); ++var) {
        all[var] = static_cast<int>(var);
    }
    largestCells = 0;
    std::size_t work = 0;
    const auto order = MinFillOrder(scopes, all, domains, maxCells, WordsPerCell(tables, domains), largestCells, work);
    if (!order) {
        return std::nullopt;
    }
    TCliqueTree tree;
    tree.domains_ = domains;
    tree.cliques_.resize(order->size());
    tree.cliqueOfVar_.assign(domains.size(), -1);
    for (std::size_t i = 0; i < order->size(); ++i) {
        tree.cliqueOfVar_[static_cast<std::size_t>((*order)[i].Var)] = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < order->size(); ++i) {
        auto& clique = tree.cliques_[i];
        const auto& step = (*order)[i];
        clique.Separator = step.Neighbours;
        clique.Vars = step.Neighbours;
        // The scope must stay ascending for the std::includes in CliqueHolding: neighbours 2, 5
        // and 9 with variable 7 give 2, 5, 7, 9.
        clique.Vars.insert(std::lower_bound(clique.Vars.begin(), clique.Vars.end(), step.Var), step.Var);
        // The parent is the clique of the neighbour eliminated soonest. With neighbours eliminated
        // at steps 4 and 7 it is clique 4, where the other one is still present, so the parent's
        // scope covers the whole separator. A step without neighbours becomes a root.
        for (const int near : step.Neighbours) {
            const int at = tree.cliqueOfVar_[static_cast<std::size_t>(near)];
            if (clique.Parent < 0 || at < clique.Parent) {
                clique.Parent = at;
            }
        }
        if (clique.Parent >= 0) {
            tree.cliques_[static_cast<std::size_t>(clique.Parent)].Children.push_back(static_cast<int>(i));
        }
    }
    for (std::size_t t = 0; t < tables.size(); ++t) {
        // A table goes to the clique of its first eliminated variable, whose scope covers the
        // others too: variables at steps 6, 2 and 9 give home 2. Having one home keeps a table
        // from counting twice.
        int home = std::numeric_limits<int>::max();
        for (const int var : tables[t].Vars) {
            home = std::min(home, tree.cliqueOfVar_[static_cast<std::size_t>(var)]);
        }
        auto& clique = tree.cliques_[static_cast<std::size_t>(home)];
        if (clique.Tables.empty()) {
            clique.Potential = Expanded(tables[t], clique.Vars, domains);
        } else {
            MultiplyInto(clique.Potential, tables[t], domains);
        }
        clique.Tables.push_back(static_cast<int>(t));
        tree.homeOfTable_.push_back(home);
    }
    for (auto& clique : tree.cliques_) {
        if (clique.Tables.empty()) {
            clique.Potential = Filled(clique.Vars, domains, 1);
        }
    }
    // The single tables are kept beside the potentials because a replacement needs the product
    // without one of them, and a zero cell cannot be divided out.
    tree.tables_ = std::move(tables);
    tree.Calibrate();
    return tree;
}

// The message to the parent is the potential times the children's messages, summed onto the
// separator, so the children's Up must be current. At a root the separator is empty and Up is one
// cell, the total weight of its tree.
void TCliqueTree::SendUp(std::size_t i)
{
    auto& clique = cliques_[i];
    if (clique.Children.empty()) {
        clique.Up = SumOnto(clique.Potential, clique.Separator, domains_);
        return;
    }
    std::vector<const TTable*> factors{&clique.Potential};
    for (const int child : clique.Children) {
        factors.push_back(&cliques_[static_cast<std::size_t>(child)].Up);
    }
    clique.Up = ProductOf(factors, clique.Vars, domains_, &clique.Separator);
}

// Drops what the queries work out on demand. All of it rests on the Up messages, so this must run
// before the next query once those change, or old answers would be served.
void TCliqueTree::ForgetDown()
{
    const std::size_t n = cliques_.size();
    down_.assign(n, {});
    belief_.assign(n, {});
    downReady_.assign(n, 0);
    beliefReady_.assign(n, 0);
    singles_.assign(n, 0);
    rest_.assign(n, {});
}

// Neighbours are eliminated later, so a parent has a higher index than its children. The rising
// loop therefore finds the children's messages ready, and the falling loop finds the parent's root
// already set.
void TCliqueTree::Calibrate()
{
    const std::size_t n = cliques_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SendUp(i);
    }
    rootOfClique_.assign(n, -1);
    for (std::size_t i = n; i-- > 0;) {
        const int parent = cliques_[i].Parent;
        rootOfClique_[i] = parent < 0 ? static_cast<int>(i) : rootOfClique_[static_cast<std::size_t>(parent)];
    }
    ForgetDown();
}

// Climbs from c to the nearest ancestor with a ready message, or to the root, which receives none,
// then fills in the messages on the way back down.
void TCliqueTree::EnsureDown(int c) const
{
    std::vector<int> path;
    for (int at = c;
         cliques_[static_cast<std::size_t>(at)].Parent >= 0 && downReady_[static_cast<std::size_t>(at)] == 0;
         at = cliques_[static_cast<std::size_t>(at)].Parent) {
        path.push_back(at);
    }
    // Root side first: each clique's message needs its parent's.
    std::reverse(path.begin(), path.end());
    for (const int at : path) {
        SendDown(static_cast<std::size_t>(at));
    }
}

// The first message asked of a parent is reckoned alone; the second request fills in all that are
// still missing. With ten children, that second request leaves the other nine ready. The parent's
// own message down must exist by now, which the order in EnsureDown provides.
void TCliqueTree::SendDown(std::size_t i) const
{
    const auto parent = static_cast<std::size_t>(cliques_[i].Parent);
    if (singles_[parent] > 0) {
        SpreadOne(parent);
        return;
    }
    down_[i] = DownFrom(parent, i);
    downReady_[i] = 1;
    ++singles_[parent];
}

// Leaves out the child's own Up: the child multiplies its part in again later, and it would then
// count twice.
TTable TCliqueTree::DownFrom(std::size_t parent, std::size_t child) const
{
    const auto& from = cliques_[parent];
    std::vector<const TTable*> factors{&from.Potential};
    if (from.Parent >= 0) {
        factors.push_back(&down_[parent]);
    }
    for (const int other : from.Children) {
        if (static_cast<std::size_t>(other) != child) {
            factors.push_back(&cliques_[static_cast<std::size_t>(other)].Up);
        }
    }
    return ProductOf(factors, from.Vars, domains_, &cliques_[child].Separator);
}

// Beyond a few children, each message is the product of what comes before the child and what comes
// after it. Ten children done directly would multiply in nine sibling messages each, ninety in
// all; here it takes at most thirty multiplications, ten each for suffixes, joins and prefixes.
void TCliqueTree::SpreadOne(std::size_t i) const
{
    const auto& clique = cliques_[i];
    const std::size_t m = clique.Children.size();
    if (m <= kFewChildren) {
        for (const int child : clique.Children) {
            const auto to = static_cast<std::size_t>(child);
            if (downReady_[to] == 0) {
                down_[to] = DownFrom(i, to);
                downReady_[to] = 1;
            }
        }
        return;
    }
    TTable base = clique.Potential;
    if (clique.Parent >= 0) {
        MultiplyInto(base, down_[i], domains_);
    }
    // prefix: base times the first k children's messages; suffix[k]: the
    // messages of children k.. (suffix[m] is all ones).
    std::vector<TTable> suffix(m + 1);
    suffix[m] = Filled(clique.Vars, domains_, 1);
    for (std::size_t k = m; k-- > 0;) {
        suffix[k] = suffix[k + 1];
        MultiplyInto(suffix[k], cliques_[static_cast<std::size_t>(clique.Children[k])].Up, domains_);
    }
    TTable prefix = std::move(base);
    for (std::size_t k = 0; k < m; ++k) {
        const auto child = static_cast<std::size_t>(clique.Children[k]);
        if (downReady_[child] == 0) {
            TTable without = prefix;
            MultiplyInto(without, suffix[k + 1], domains_);
            down_[child] = SumOnto(without, cliques_[child].Separator, domains_);
            downReady_[child] = 1;
        }
        // Done for a child with a ready message too, since the later children still need its part.
        MultiplyInto(prefix, cliques_[child].Up, domains_);
    }
    // With all children multiplied in, the prefix equals the product BeliefOf would make, so it is
    // kept.
    belief_[i] = std::move(prefix);
    beliefReady_[i] = 1;
}

const TTable& TCliqueTree::DownOf(int c) const
{
    EnsureDown(c);
    return down_[static_cast<std::size_t>(c)];
}

// Each cell is the weight of its assignment summed over the tree's other variables, not scaled to
// add up to one.
const TTable& TCliqueTree::BeliefOf(int c) const
{
    const auto i = static_cast<std::size_t>(c);
    if (beliefReady_.at(i) == 0) {
        const auto& clique = cliques_[i];
        std::vector<const TTable*> factors{&clique.Potential};
        if (clique.Parent >= 0) {
            factors.push_back(&DownOf(c));
        }
        for (const int child : clique.Children) {
            factors.push_back(&cliques_[static_cast<std::size_t>(child)].Up);
        }
        belief_[i] = ProductOf(factors, clique.Vars, domains_);
        beliefReady_[i] = 1;
    }
    return belief_[i];
}

// The belief without the clique's own potential, so that TotalsReplacing can multiply in a changed
// set of tables. Empty Cells mark it as not yet built.
const TTable& TCliqueTree::RestOf(int c) const
{
    auto& rest = rest_.at(static_cast<std::size_t>(c));
    if (!rest.Cells.empty()) {
        return rest;
    }
    const auto& clique = cliques_[static_cast<std::size_t>(c)];
    std::vector<const TTable*> factors;
    if (clique.Parent >= 0) {
        factors.push_back(&DownOf(c));
    }
    for (const int child : clique.Children) {
        factors.push_back(&cliques_[static_cast<std::size_t>(child)].Up);
    }
    rest = ProductOf(factors, clique.Vars, domains_);
    return rest;
}

std::vector<int> TCliqueTree::EliminationOrder() const
{
    std::vector<int> order(cliques_.size(), -1);
    for (std::size_t var = 0; var < cliqueOfVar_.size(); ++var) {
        if (cliqueOfVar_[var] >= 0) {
            order[static_cast<std::size_t>(cliqueOfVar_[var])] = static_cast<int>(var);
        }
    }
    return order;
}

TTable TCliqueTree::CliqueBeliefOnto(int clique, const std::vector<int>& vars) const
{
    return SumOnto(BeliefOf(clique), vars, domains_);
}

// The vars must be ascending. An empty vars skips the first loop and gets clique 0 from the
// second, if there is one.
std::optional<int> TCliqueTree::CliqueHolding(const std::vector<int>& vars) const
{
    const auto holds = [&](int c) {
        const auto& own = cliques_[static_cast<std::size_t>(c)].Vars;
        return std::includes(own.begin(), own.end(), vars.begin(), vars.end());
    };
    for (const int var : vars) {
        if (holds(cliqueOfVar_[static_cast<std::size_t>(var)])) {
            return cliqueOfVar_[static_cast<std::size_t>(var)];
        }
    }
    for (std::size_t c = 0; c < cliques_.size(); ++c) {
        if (holds(static_cast<int>(c))) {
            return static_cast<int>(c);
        }
    }
    return std::nullopt;
}

TCliqueTree TCliqueTree::HeldAt(int variable, int state) const
{
    TCliqueTree held;
    held.domains_ = domains_;
    held.cliques_ = cliques_;
    held.cliqueOfVar_ = cliqueOfVar_;
    held.rootOfClique_ = rootOfClique_;
    held.tables_ = tables_;
    held.homeOfTable_ = homeOfTable_;
    held.ForgetDown();
    TTable indicator = Filled({variable}, domains_, 0);
    indicator.Cells.at(static_cast<std::size_t>(state)) = 1;
    const int home = cliqueOfVar_.at(static_cast<std::size_t>(variable));
    auto& clique = held.cliques_[static_cast<std::size_t>(home)];
    MultiplyInto(clique.Potential, indicator, domains_);
    clique.Tables.push_back(static_cast<int>(held.tables_.size()));
    // Appended last, so the original tables keep their indexes in both trees; TotalsReplacing
    // knows an indicator by its index lying past this tree's tables.
    held.tables_.push_back(std::move(indicator));
    held.homeOfTable_.push_back(home);
    // Only the messages up from the held clique to its root change.
    for (int c = home; c >= 0; c = held.cliques_[static_cast<std::size_t>(c)].Parent) {
        held.SendUp(static_cast<std::size_t>(c));
    }
    return held;
}

// Totals the weight of the table's own tree with the table swapped, or left out when replacement
// is null. The second total does the same under held and stays 0 without it. held must come from
// this tree through HeldAt, so that clique and table numbers agree.
std::pair<mpz_class, mpz_class> TCliqueTree::TotalsReplacing(int table, const TTable* replacement,
                                                             const TCliqueTree* held) const
{
    const int home = homeOfTable_.at(static_cast<std::size_t>(table));
    const auto& clique = cliques_[static_cast<std::size_t>(home)];
    std::vector<const TTable*> factors;
    for (const int t : clique.Tables) {
        if (t != table) {
            factors.push_back(&tables_[static_cast<std::size_t>(t)]);
        } else if (replacement != nullptr) {
            factors.push_back(replacement);
        }
    }
    const std::size_t own = factors.size();
    if (held != nullptr) {
        // The held tree's tables are these and its indicators after them.
        for (const int t : held->cliques_.at(static_cast<std::size_t>(home)).Tables) {
            if (static_cast<std::size_t>(t) >= tables_.size()) {
                factors.push_back(&held->tables_[static_cast<std::size_t>(t)]);
            }
        }
    }
    std::vector<const std::vector<int>*> scopes;
    scopes.reserve(factors.size());
    for (const TTable* factor : factors) {
        scopes.push_back(&factor->Vars);
    }
    const TTable& rest = RestOf(home);
    const TTable* heldRest = held != nullptr ? &held->RestOf(home) : nullptr;
    // The clique's own tables hold small numbers and the messages big ones:
    // per cell the tables are multiplied first, then once by the messages.
    std::pair<mpz_class, mpz_class> totals(0, 0);
    mpz_class term;
    ForEachCellOf(clique.Vars, scopes, domains_, [&](std::size_t cell, const std::size_t* sub) {
        term = 1;
        for (std::size_t f = 0; f < own && sgn(term) != 0; ++f) {
            term *= factors[f]->Cells[sub[f]];
        }
        if (sgn(term) == 0) {
            return;
        }
        // Added before the indicators are multiplied in, because they change term in place and
        // must not touch the first total.
        mpz_addmul(totals.first.get_mpz_t(), term.get_mpz_t(), rest.Cells[cell].get_mpz_t());
        if (heldRest != nullptr) {
            for (std::size_t f = own; f < factors.size(); ++f) {
                term *= factors[f]->Cells[sub[f]];
            }
            mpz_addmul(totals.second.get_mpz_t(), term.get_mpz_t(), heldRest->Cells[cell].get_mpz_t());
        }
    });
    return totals;
}

bool TCliqueTree::SameTree(int variable, int table) const
{
    return rootOfClique_.at(static_cast<std::size_t>(cliqueOfVar_.at(static_cast<std::size_t>(variable)))) ==
           rootOfClique_.at(static_cast<std::size_t>(homeOfTable_.at(static_cast<std::size_t>(table))));
}

bool TCliqueTree::AnyTreeImpossible() const
{
    // A root's Up has a single cell, so front() reads the tree's whole total.
    return std::any_of(cliques_.begin(), cliques_.end(),
                       [](const TClique& c) { return c.Parent < 0 && sgn(c.Up.Cells.front()) == 0; });
}

std::optional<TTable> TCliqueTree::Joint(const std::vector<int>& vars, std::size_t maxCells) const
{
    return JointReplacing(vars, -1, nullptr, maxCells);
}

// Multiplies one part per tree that holds some of vars; other trees are left out, even one that
// holds the replaced table. vars must be ascending. Once a table is replaced the shortcut through
// a belief is closed, since cached beliefs contain the old table.
std::optional<TTable> TCliqueTree::JointReplacing(const std::vector<int>& vars, int table, const TTable* replacement,
                                                  std::size_t maxCells) const
{
    const int home = table < 0 ? -1 : homeOfTable_.at(static_cast<std::size_t>(table));
    if (home < 0) {
        if (const auto holder = CliqueHolding(vars)) {
            return CliqueBeliefOnto(*holder, vars);
        }
    }
    // Group the variables by tree; each tree's part is peeled on its own.
    std::vector<std::pair<int, int>> byRoot;
    byRoot.reserve(vars.size());
    for (const int var : vars) {
        byRoot.emplace_back(rootOfClique_[static_cast<std::size_t>(cliqueOfVar_[static_cast<std::size_t>(var)])], var);
    }
    std::sort(byRoot.begin(), byRoot.end());
    TTable joint = Filled(vars, domains_, 1);
    for (std::size_t from = 0; from < byRoot.size();) {
        const int root = byRoot[from].first;
        std::size_t to = from;
        std::vector<int> group;
        while (to < byRoot.size() && byRoot[to].first == byRoot[from].first) {
            group.push_back(byRoot[to++].second);
        }
        from = to;
        std::sort(group.begin(), group.end());
        // The subtree joining the group's cliques: every clique on the way
        // from a start up to the lowest clique above all starts.
        std::vector<int> starts;
        starts.reserve(group.size());
        for (const int var : group) {
            starts.push_back(cliqueOfVar_[static_cast<std::size_t>(var)]);
        }
        // The replaced table's clique joins the subtree of its own tree.
        if (home >= 0 && rootOfClique_[static_cast<std::size_t>(home)] == root) {
            // With this clique inside the subtree, none of the messages taken from outside it
            // carries the old table.
            starts.push_back(home);
        }
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        // Counts the starts whose way to the root passes each clique. With starts 0 and 1 under 3,
        // and 3 under 5, the counts are 1, 1, 2 and 2; climbing from 0 stops at 3, the first to
        // reach both, so the subtree is 0, 1 and 3 while 5 stays out.
        std::vector<std::size_t> count(cliques_.size(), 0);
        for (const int start : starts) {
            for (int c = start; c >= 0; c = cliques_[static_cast<std::size_t>(c)].Parent) {
                ++count[static_cast<std::size_t>(c)];
            }
        }
        int top = starts.front();
        while (count[static_cast<std::size_t>(top)] < starts.size()) {
            top = cliques_[static_cast<std::size_t>(top)].Parent;
        }
        const auto inSubtree = [&](int c) {
            return count[static_cast<std::size_t>(c)] > 0 &&
                   (count[static_cast<std::size_t>(c)] < starts.size() || c == top);
        };
        std::vector<TTable> tables;
        for (std::size_t c = 0; c < cliques_.size(); ++c) {
            if (!inSubtree(static_cast<int>(c))) {
                continue;
            }
            const auto& clique = cliques_[c];
            if (static_cast<int>(c) == home) {
                // The potential has the old table multiplied in, so this clique hands over its
                // single tables instead.
                for (const int t : clique.Tables) {
                    if (t != table) {
                        tables.push_back(tables_[static_cast<std::size_t>(t)]);
                    } else if (replacement != nullptr) {
                        tables.push_back(*replacement);
                    }
                }
            } else {
                tables.push_back(clique.Potential);
            }
            for (const int child : clique.Children) {
                if (!inSubtree(child)) {
                    // A branch outside the subtree enters as its one message up, and all that lies
                    // above top as the message down to it, so each remaining table of the tree
                    // counts once.
                    tables.push_back(cliques_[static_cast<std::size_t>(child)].Up);
                }
            }
            if (static_cast<int>(c) == top && clique.Parent >= 0) {
                tables.push_back(DownOf(top));
            }
        }
        auto part = Eliminate(std::move(tables), group, domains_, maxCells);
        // One tree without a result ends the whole call, whatever the trees before it gave.
        if (!part) {
            return std::nullopt;
        }
        MultiplyInto(joint, *part, domains_);
    }
    return joint;
}

}  // namespace clutchcast::peeling
