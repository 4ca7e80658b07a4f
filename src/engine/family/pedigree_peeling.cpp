/*
 * Sums products of integer tables over discrete variables exactly, by removing one variable at a
 * time instead of walking every joint state. MinFillOrder picks the order for two uses: Eliminate
 * peels once, while TCliqueTree::Build keeps a clique per step so that many questions share
 * messages. Messages up are sent when the tree is built; messages down, beliefs and rests are
 * reckoned on demand and cached, so even const questions write to the tree. Throughout, a table's
 * variables must be ascending and its cells run with the last variable fastest, since subsets are
 * matched by binary search.
 */
#include "engine/family/pedigree_peeling.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace clutchcast::peeling {

namespace {

// Up to this many children a clique's messages down are each reckoned
// directly; beyond, through products of the first and of the last children.
constexpr std::size_t kFewChildren = 3;

// Calls visit(cell, sub) for every cell of a table over hostVars with the
// cell of a table over subVars (a subset) that agrees with it; cells run with
// the last variable fastest. No map is built: tables are small and many.
template <class TVisit>
void ForEachCell(const std::vector<int>& hostVars, const std::vector<int>& subVars, const TDomains& domains,
                 TVisit&& visit)
{
    // Fixed arrays spare an allocation per call, and a host with more than 32 variables throws
    // instead of running past them.
    constexpr std::size_t kInline = 32;
    const std::size_t n = hostVars.size();
    if (n > kInline) {
        throw std::logic_error("A table over too many variables");
    }
    // stride[i] is how far sub moves when the host's digit i goes up by one, and stays 0 for a
    // variable the smaller table lacks. For host variables 1, 4, 7 with 3 states each and a table
    // over 1 and 7, the strides are 3, 0, 1.
    std::array<std::size_t, kInline> stride{};
    std::array<int, kInline> size{};
    std::array<int, kInline> digit{};
    std::size_t step = 1;
    for (std::size_t i = subVars.size(); i-- > 0;) {
        const auto at = std::lower_bound(hostVars.begin(), hostVars.end(), subVars[i]);
        if (at == hostVars.end() || *at != subVars[i]) {
            throw std::logic_error("Table variables are not a subset");
        }
        stride[static_cast<std::size_t>(at - hostVars.begin())] = step;
        step *= static_cast<std::size_t>(domains[static_cast<std::size_t>(subVars[i])]);
    }
    // A host without variables still has one cell, so visit runs once with (0, 0); constants need
    // no case of their own.
    std::size_t cells = 1;
    for (std::size_t i = 0; i < n; ++i) {
        size[i] = domains[static_cast<std::size_t>(hostVars[i])];
        cells *= static_cast<std::size_t>(size[i]);
    }
    std::size_t sub = 0;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        visit(cell, sub);
        // Counts like an odometer. A digit that overflows takes back what it had added to sub and
        // carries to the left: a 3-state digit with stride 1 reaches 3, subtracts 1 * (3 - 1) = 2
        // and returns to 0.
        for (std::size_t i = n; i-- > 0;) {
            if (++digit[i] < size[i]) {
                sub += stride[i];
                break;
            }
            sub -= stride[i] * static_cast<std::size_t>(digit[i] - 1);
            digit[i] = 0;
        }
    }
}

std::vector<int> UnionOf(const std::vector<int>& a, const std::vector<int>& b)
{
    // Both inputs must be ascending, and so is the result, which lets it serve as the variables of
    // a table.
    std::vector<int> both;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

// What one cell of any table of the elimination may take, in machine words:
// GMP's handle and the limbs of the largest product, bounded by the product
// of every table's largest cell and every domain (the sums).
std::size_t WordsPerCell(const std::vector<TTable>& tables, const TDomains& domains)
{
    constexpr std::size_t kHandleWords = 2;
    constexpr std::size_t kLimbBits = 64;
    // Bit lengths add up under multiplication, and a sum over d terms adds at most the bit width
    // of d. Largest cells 5 (3 bits) and 9 (4 bits) with one domain of 3 (2 bits) give 9 bits,
    // hence 1 limb and 3 words.
    std::size_t bits = 0;
    for (const auto& table : tables) {
        std::size_t widest = 0;
        for (const auto& cell : table.Cells) {
            widest = std::max(widest, mpz_sizeinbase(cell.get_mpz_t(), 2));
        }
        bits += widest;
    }
    for (const int domain : domains) {
        bits += static_cast<std::size_t>(std::bit_width(static_cast<unsigned>(domain)));
    }
    return kHandleWords + ((bits + kLimbBits - 1) / kLimbBits);
}

// The greedy min-fill order over the variables that appear in scopes or are
// listed in eliminable; keep variables are never eliminated. Each entry
// comes with the variable's neighbours when it went. Nothing when a clique
// would exceed maxCells or the cliques together the work budget (their
// cells times wordsPerCell); work tells how far the count got.
struct TStep {
    int Var;
    // Ascending, so that callers can insert Var by binary search and use the result as table
    // variables.
    std::vector<int> Neighbours;
};

std::optional<std::vector<TStep>> MinFillOrder(const std::vector<std::vector<int>>& scopes,
                                               const std::vector<int>& eliminable, const TDomains& domains,
                                               std::size_t maxCells, std::size_t wordsPerCell, std::size_t& largest,
                                               std::size_t& work)
{
    // The graph as a bit matrix over the variables that take part: the fill
    // of every candidate is asked at every step, so a link test must be cheap.
    std::vector<int> local(domains.size(), -1);
    std::vector<int> global;
    // Gives a variable its dense index, a new one on first sight. All variables are taken before
    // the matrix is sized; later calls only look up, as a new index would fall outside it.
    const auto take = [&](int var) {
        auto& slot = local[static_cast<std::size_t>(var)];
        if (slot < 0) {
            slot = static_cast<int>(global.size());
            global.push_back(var);
        }
        return static_cast<std::size_t>(slot);
    };
    for (const auto& scope : scopes) {
        for (const int var : scope) {
            take(var);
        }
    }
    for (const int var : eliminable) {
        take(var);
    }
    const std::size_t n = global.size();
    // Rounds up to whole words: 64 variables fit in one word per row, 65 need two.
    const std::size_t words = (n + 63) / 64;
    std::vector<std::uint64_t> bits(n * words, 0);
    const auto linked = [&](std::size_t a, std::size_t b) {
        return ((bits[a * words + b / 64] >> (b % 64)) & 1U) != 0;
    };
    const auto link = [&](std::size_t a, std::size_t b) { bits[a * words + b / 64] |= std::uint64_t{1} << (b % 64); };
    // Going over ordered pairs sets the link in both rows, and the elimination below counts on
    // that symmetry.
    for (const auto& scope : scopes) {
        for (const int a : scope) {
            for (const int b : scope) {
                if (a != b) {
                    link(take(a), take(b));
                }
            }
        }
    }
    const auto neighbours = [&](std::size_t v, std::vector<std::size_t>& into) {
        into.clear();
        for (std::size_t w = 0; w < words; ++w) {
            // word &= word - 1 drops the lowest set bit, so the loop runs once per neighbour. The
            // result ascends by dense index, which need not be the order of the variables'
            // numbers.
            for (std::uint64_t word = bits[v * words + w]; word != 0; word &= word - 1) {
                into.push_back(w * 64 + static_cast<std::size_t>(__builtin_ctzll(word)));
            }
        }
    };
    // The candidates in any order: ties go to the smallest variable.
    std::vector<int> left(eliminable.begin(), eliminable.end());
    std::sort(left.begin(), left.end());
    // A variable listed twice would otherwise be eliminated twice.
    left.erase(std::unique(left.begin(), left.end()), left.end());
    std::vector<TStep> order;
    order.reserve(left.size());
    std::vector<std::size_t> near;
    std::vector<std::size_t> further;
    std::vector<int> clique;
    // Each variable's fill and clique size, kept until an elimination
    // touches its neighbourhood: only the neighbours of the variable gone
    // and their neighbours see their links change.
    std::vector<char> stale(n, 1);
    std::vector<std::size_t> fillOf(n, 0);
    std::vector<std::size_t> cellsOf(n, 0);
    while (!left.empty()) {
        int best = -1;
        auto bestScore = std::make_tuple(std::numeric_limits<std::size_t>::max(), std::size_t{0}, 0);
        for (const int var : left) {
            const std::size_t at = take(var);
            if (stale[at] != 0) {
                neighbours(at, near);
                std::size_t fill = 0;
                // The fill is the number of neighbour pairs not yet linked, that is, the links
                // that eliminating this variable would add.
                for (std::size_t i = 0; i < near.size(); ++i) {
                    for (std::size_t j = i + 1; j < near.size(); ++j) {
                        fill += linked(near[i], near[j]) ? 0U : 1U;
                    }
                }
                clique.clear();
                for (const std::size_t other : near) {
                    clique.push_back(global[other]);
                }
                clique.push_back(var);
                fillOf[at] = fill;
                // The clique is not sorted here, which is harmless: CellCount only multiplies
                // domain sizes. Beyond maxCells it answers maxCells + 1, enough for the test
                // below.
                cellsOf[at] = CellCount(clique, domains, maxCells);
                stale[at] = 0;
            }
            // Compared left to right: least fill, then fewest cells, then smallest variable. (0,
            // 27, 5) beats (1, 9, 2), and (0, 9, 8) beats both. The variable at the end makes the
            // order independent of how left is arranged.
            const auto score = std::make_tuple(fillOf[at], cellsOf[at], var);
            if (best < 0 || score < bestScore) {
                best = var;
                bestScore = score;
            }
        }
        // Raised before the limit is tested, so after a refusal for size the caller sees maxCells
        // + 1 here, while work does not yet include that clique.
        largest = std::max(largest, std::get<1>(bestScore));
        if (std::get<1>(bestScore) > maxCells) {
            return std::nullopt;
        }
        work += std::get<1>(bestScore) * wordsPerCell;
        if (work > kMaxWorkWords) {
            return std::nullopt;
        }
        const std::size_t gone = take(best);
        neighbours(gone, near);
        std::vector<int> names;
        for (const std::size_t a : near) {
            // Adding the row of the variable gone links its neighbours to one another, 64 at a
            // time. If 2 goes and has neighbours 0 and 1, row 0 turns from {2} into {0, 1, 2}; the
            // two lines after the loop strike out 0 itself and 2, leaving {1}.
            for (std::size_t w = 0; w < words; ++w) {
                bits[a * words + w] |= bits[gone * words + w];
            }
            bits[a * words + a / 64] &= ~(std::uint64_t{1} << (a % 64));
            bits[a * words + gone / 64] &= ~(std::uint64_t{1} << (gone % 64));
            names.push_back(global[a]);
        }
        // The row is cleared only now because the loop above still read it. No other row mentions
        // the variable any more.
        std::fill(bits.begin() + static_cast<std::ptrdiff_t>(gone * words),
                  bits.begin() + static_cast<std::ptrdiff_t>((gone + 1) * words), 0);
        // A second pass, so that further is read from the finished rows. A new link between two
        // neighbours changes the fill of whatever is linked to both, hence the step beyond near.
        for (const std::size_t a : near) {
            stale[a] = 1;
            neighbours(a, further);
            for (const std::size_t b : further) {
                stale[b] = 1;
            }
        }
        // near followed the dense indices, so the names must be put in ascending order for the
        // callers.
        std::sort(names.begin(), names.end());
        order.push_back({best, std::move(names)});
        // Overwriting with the last entry avoids shifting the rest; the order within left does not
        // matter.
        const auto at = std::find(left.begin(), left.end(), best);
        *at = left.back();
        left.pop_back();
    }
    return order;
}

// The table over vars (a superset of the table's) that agrees with table.
TTable Expanded(const TTable& table, const std::vector<int>& vars, const TDomains& domains)
{
    TTable wide;
    wide.Vars = vars;
    // The limit is one below the maximum because CellCount answers limit + 1 when it is exceeded,
    // which would wrap to 0 at the maximum itself.
    wide.Cells.reserve(CellCount(vars, domains, std::numeric_limits<std::size_t>::max() - 1));
    ForEachCell(vars, table.Vars, domains,
                [&](std::size_t, std::size_t sub) { wide.Cells.push_back(table.Cells[sub]); });
    return wide;
}

// Calls visit(cell, subs) for every cell of a table over hostVars, subs[k]
// being the cell of a table over *subVars[k] (a subset) that agrees with it:
// products of several tables are reckoned cell by cell, without a table
// for each step between.
template <class TVisit>
void ForEachCellOf(const std::vector<int>& hostVars, const std::vector<const std::vector<int>*>& subVars,
                   const TDomains& domains, TVisit&& visit)
{
    const std::size_t n = hostVars.size();
    const std::size_t k = subVars.size();
    // The strides of one host position lie side by side, so moving a digit updates the k sub cells
    // from one consecutive run.
    std::vector<std::size_t> stride(n * k, 0);  // [host position][sub table]
    for (std::size_t s = 0; s < k; ++s) {
        const auto& vars = *subVars[s];
        std::size_t step = 1;
        for (std::size_t i = vars.size(); i-- > 0;) {
            const auto at = std::lower_bound(hostVars.begin(), hostVars.end(), vars[i]);
            if (at == hostVars.end() || *at != vars[i]) {
                throw std::logic_error("Table variables are not a subset");
            }
            stride[(static_cast<std::size_t>(at - hostVars.begin()) * k) + s] = step;
            step *= static_cast<std::size_t>(domains[static_cast<std::size_t>(vars[i])]);
        }
    }
    std::vector<int> size(n);
    std::vector<int> digit(n, 0);
    std::size_t cells = 1;
    for (std::size_t i = 0; i < n; ++i) {
        size[i] = domains[static_cast<std::size_t>(hostVars[i])];
        cells *= static_cast<std::size_t>(size[i]);
    }
    std::vector<std::size_t> sub(k, 0);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        visit(cell, sub.data());
        for (std::size_t i = n; i-- > 0;) {
            const std::size_t* const steps = stride.data() + (i * k);
            if (++digit[i] < size[i]) {
                for (std::size_t s = 0; s < k; ++s) {
                    sub[s] += steps[s];
                }
                break;
            }
            // On a carry each sub table takes back its own steps; those that lack the variable
            // have stride 0 and stay put.
            for (std::size_t s = 0; s < k; ++s) {
                sub[s] -= steps[s] * static_cast<std::size_t>(digit[i] - 1);
            }
            digit[i] = 0;
        }
    }
}

// The product of factors (over subsets of vars) as a table over vars, or
// summed onto keep (a subset of vars) when keep is given.
TTable ProductOf(const std::vector<const TTable*>& factors, const std::vector<int>& vars, const TDomains& domains,
                 const std::vector<int>* keep = nullptr)
{
    // An empty product is 1 in each cell. Summed onto keep it counts the states summed away: over
    // variables of 3 and 2 states, keeping the first gives 2 in each of 3 cells.
    if (factors.empty()) {
        return keep == nullptr ? Filled(vars, domains, 1) : SumOnto(Filled(vars, domains, 1), *keep, domains);
    }
    std::vector<const std::vector<int>*> scopes;
    scopes.reserve(factors.size() + 1);
    for (const TTable* factor : factors) {
        scopes.push_back(&factor->Vars);
    }
    TTable result;
    if (keep != nullptr) {
        // keep goes in as one more scope after the factors, so its cell arrives as sub[count].
        scopes.push_back(keep);
        result = Filled(*keep, domains, 0);
    } else {
        result.Vars = vars;
        result.Cells.reserve(CellCount(vars, domains, std::numeric_limits<std::size_t>::max() - 1));
    }
    const std::size_t count = factors.size();
    // One number is reused for all cells, so that its storage is not allocated anew each time.
    mpz_class term;
    ForEachCellOf(vars, scopes, domains, [&](std::size_t, const std::size_t* sub) {
        term = factors[0]->Cells[sub[0]];
        // Stops at the first zero, which spares the multiplications left.
        for (std::size_t f = 1; f < count && sgn(term) != 0; ++f) {
            term *= factors[f]->Cells[sub[f]];
        }
        // Zeros are pushed too: the position in Cells is what identifies the states, so no cell
        // may be skipped.
        if (keep == nullptr) {
            result.Cells.push_back(term);
        } else if (sgn(term) != 0) {
            result.Cells[sub[count]] += term;
        }
    });
    return result;
}

}  // namespace

// Multiplies the domain sizes and gives up with limit + 1 once the product passes limit. Sizes 3,
// 3, 3 with limit 20 go 3, 9, 27 and yield 21. Without variables the count is 1. The limit must be
// below the largest std::size_t, or the answer would wrap.
std::size_t CellCount(const std::vector<int>& vars, const TDomains& domains, std::size_t limit)
{
    std::size_t cells = 1;
    for (const int var : vars) {
        cells *= static_cast<std::size_t>(domains[static_cast<std::size_t>(var)]);
        if (cells > limit) {
            return limit + 1;
        }
    }
    return cells;
}

// A table with the same value throughout; with no variables it is a single cell, a constant.
TTable Filled(std::vector<int> vars, const TDomains& domains, const mpz_class& value)
{
    TTable table;
    const std::size_t cells = CellCount(vars, domains, std::numeric_limits<std::size_t>::max() - 1);
    table.Vars = std::move(vars);
    table.Cells.assign(cells, value);
    return table;
}

// Multiplies cell by cell in place, so the factor's variables must be a subset of the host's;
// ForEachCell throws if they are not. A constant and a table over the very same variables need no
// index mapping and take the shorter ways.
void MultiplyInto(TTable& host, const TTable& factor, const TDomains& domains)
{
    if (factor.Vars.empty()) {
        for (auto& cell : host.Cells) {
            cell *= factor.Cells.front();
        }
        return;
    }
    if (factor.Vars == host.Vars) {
        for (std::size_t i = 0; i < host.Cells.size(); ++i) {
            host.Cells[i] *= factor.Cells[i];
        }
        return;
    }
    ForEachCell(host.Vars, factor.Vars, domains,
                [&](std::size_t cell, std::size_t sub) { host.Cells[cell] *= factor.Cells[sub]; });
}

// Sums away the variables not in keep, which must be an ascending subset of the table's. With an
// empty keep the result is one cell holding the total.
TTable SumOnto(const TTable& table, const std::vector<int>& keep, const TDomains& domains)
{
    if (keep == table.Vars) {
        return table;
    }
    TTable sum = Filled(keep, domains, 0);
    ForEachCell(table.Vars, keep, domains,
                [&](std::size_t cell, std::size_t sub) { sum.Cells[sub] += table.Cells[cell]; });
    return sum;
}

mpz_class Total(const TTable& table)
{
    mpz_class total = 0;
    for (const auto& cell : table.Cells) {
        total += cell;
    }
    return total;
}

// Answers with the table over keep, which must be ascending, or nothing when MinFillOrder refuses
// the order. work is added to rather than set, and also on a refusal, so a caller can total it
// over several calls.
std::optional<TTable> Eliminate(std::vector<TTable> tables, const std::vector<int>& keep, const TDomains& domains,
                                std::size_t maxCells, std::size_t* work)
{
    std::vector<std::vector<int>> scopes;
    // A std::set because set_difference needs its input in ascending order.
    std::set<int> inTables;
    for (const auto& table : tables) {
        scopes.push_back(table.Vars);
        inTables.insert(table.Vars.begin(), table.Vars.end());
    }
    std::vector<int> eliminable;
    std::set_difference(inTables.begin(), inTables.end(), keep.begin(), keep.end(), std::back_inserter(eliminable));
    std::size_t largest = 0;
    std::size_t counted = 0;
    const auto order =
        MinFillOrder(scopes, eliminable, domains, maxCells, WordsPerCell(tables, domains), largest, counted);
    if (work != nullptr) {
        *work += counted;
    }
    if (!order) {
        return std::nullopt;
    }
    // Used tables leave an empty slot instead of being erased, so the indices in tablesOf stay
    // valid while messages are appended.
    std::vector<std::optional<TTable>> live(tables.size());
    std::vector<std::vector<std::size_t>> tablesOf(domains.size());
    for (std::size_t t = 0; t < tables.size(); ++t) {
        for (const int var : tables[t].Vars) {
            tablesOf[static_cast<std::size_t>(var)].push_back(t);
        }
        live[t] = std::move(tables[t]);
    }
    for (const auto& step : *order) {
        std::vector<const TTable*> bucket;
        std::vector<std::size_t> used;
        for (const std::size_t t : tablesOf[static_cast<std::size_t>(step.Var)]) {
            if (live[t]) {
                // These pointers are good only until emplace_back below, which may move the slots;
                // the message is finished by then.
                bucket.push_back(&*live[t]);
                used.push_back(t);
            }
        }
        std::vector<int> vars = step.Neighbours;
        vars.insert(std::lower_bound(vars.begin(), vars.end(), step.Var), step.Var);
        // The bucket's tables may mention fewer neighbours than the graph
        // recorded; the product runs over what they mention.
        std::vector<int> mentioned;
        for (const TTable* table : bucket) {
            mentioned = UnionOf(mentioned, table->Vars);
        }
        std::vector<int> rest;
        std::remove_copy(mentioned.begin(), mentioned.end(), std::back_inserter(rest), step.Var);
        // Multiplies the tables that mention the variable and sums it away in the same walk.
        // Tables over {1, 2} and {2, 5} with 2 going out leave a message over {1, 5}, and the full
        // table over {1, 2, 5} is never stored.
        TTable message = ProductOf(bucket, mentioned, domains, &rest);
        // Only after the product, since the bucket points at these tables. Leaving them live would
        // multiply them in a second time.
        for (const std::size_t t : used) {
            live[t].reset();
        }
        const std::size_t index = live.size();
        // A message without variables is listed nowhere, but stays live and enters the final
        // product as a constant.
        for (const int var : message.Vars) {
            tablesOf[static_cast<std::size_t>(var)].push_back(index);
        }
        live.emplace_back(std::move(message));
    }
    std::vector<const TTable*> left;
    for (const auto& table : live) {
        if (table) {
            left.push_back(&*table);
        }
    }
    // The tables left mention only keep variables. One that no table mentions still gets its axis,
    // with equal cells along it.
    return ProductOf(left, keep, domains);
}

// Builds one clique per eliminated variable, holding the variable and its neighbours at that
// moment, then sends the messages up. Nothing comes back when the order breaks a limit;
// largestCells is set in either case, but not when a constant table throws.
std::optional<TCliqueTree> TCliqueTree::Build(const TDomains& domains, std::vector<TTable> tables, std::size_t maxCells,
                                              std::size_t& largestCells)
{
    std::vector<std::vector<int>> scopes;
    for (const auto& table : tables) {
        // A constant has no variable and therefore no clique to be at home in.
        if (table.Vars.empty()) {
            throw std::invalid_argument("A clique tree takes no constant tables");
        }
        scopes.push_back(table.Vars);
    }
    // Each variable is listed, so one that no table mentions still gets a clique and cliqueOfVar_
    // has no gaps.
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
    // Filled in a loop of its own because the next loop looks up cliques of variables that go
    // later.
    for (std::size_t i = 0; i < order->size(); ++i) {
        tree.cliqueOfVar_[static_cast<std::size_t>((*order)[i].Var)] = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < order->size(); ++i) {
        auto& clique = tree.cliques_[i];
        const auto& step = (*order)[i];
        clique.Separator = step.Neighbours;
        clique.Vars = step.Neighbours;
        clique.Vars.insert(std::lower_bound(clique.Vars.begin(), clique.Vars.end(), step.Var), step.Var);
        // The parent is the clique of the neighbour that goes next. If neighbours go at steps 3
        // and 6, the parent is clique 3; it holds the whole separator, since eliminating this
        // variable linked the two. A parent's index is thus above its child's, which the order of
        // the messages relies on.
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
        // A table lives with its first variable to go. Its variables are linked to each other, so
        // the others were still neighbours at that step and the clique holds them all: variables
        // that go at steps 4, 2 and 7 put the table in clique 2.
        int home = std::numeric_limits<int>::max();
        for (const int var : tables[t].Vars) {
            home = std::min(home, tree.cliqueOfVar_[static_cast<std::size_t>(var)]);
        }
        auto& clique = tree.cliques_[static_cast<std::size_t>(home)];
        // Potential is the product of the clique's tables; their indices are kept as well, so that
        // one can later be left out or replaced.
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
    tree.tables_ = std::move(tables);
    tree.Calibrate();
    return tree;
}

// Needs the children's Up to be current. It multiplies them with the clique's own potential and
// sums away the variable this clique eliminates. A root has an empty separator, so its Up is one
// cell: the total of its tree.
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

// Empties and resizes the caches that depend on messages down. It must run after the cliques are
// in place and whenever a potential changes, or stale answers would remain.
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

void TCliqueTree::Calibrate()
{
    const std::size_t n = cliques_.size();
    // Ascending order suffices because children have lower indices than their parents; the roots
    // below are handed down in the opposite direction.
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

// Climbs until it meets a root or a clique whose message is there already, then sends the missing
// ones. The loop avoids recursion, which could run deep in a long chain of cliques.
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

void TCliqueTree::SendDown(std::size_t i) const
{
    const auto parent = static_cast<std::size_t>(cliques_[i].Parent);
    // The first child asked about gets a message of its own; the second request to the same parent
    // serves the remaining children in one go. A single question so costs one message per level,
    // and questions about many siblings do not repeat the shared products.
    if (singles_[parent] > 0) {
        SpreadOne(parent);
        return;
    }
    down_[i] = DownFrom(parent, i);
    downReady_[i] = 1;
    ++singles_[parent];
}

// Gathers what the tree knows outside the child's branch, on the child's separator. The child's
// own Up is left out, or its tables would count twice. For a parent that is not a root,
// down_[parent] must be ready.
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
    // Dividing the full product by one child's message would fail on zero cells, so the product
    // without that child is put together from the children before it and those after it.
    TTable base = clique.Potential;
    if (clique.Parent >= 0) {
        MultiplyInto(base, down_[i], domains_);
    }
    // prefix: base times the first k children's messages; suffix[k]: the
    // messages of children k.. (suffix[m] is all ones).
    std::vector<TTable> suffix(m + 1);
    suffix[m] = Filled(clique.Vars, domains_, 1);
    // Filled from the end. With 4 children, suffix[2] is Up 2 times Up 3, and the message for
    // child 1 is base times Up 0 times suffix[2].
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
        // Only after the child's own message, which must not contain its Up. This runs for
        // children already served too, since later ones need their share.
        MultiplyInto(prefix, cliques_[child].Up, domains_);
    }
    // With the last child in, prefix holds the potential and all messages, which is just the
    // clique's belief, so BeliefOf need not reckon it again.
    belief_[i] = std::move(prefix);
    beliefReady_[i] = 1;
}

// For a root there is no message and the table comes back empty, so callers test Parent first.
const TTable& TCliqueTree::DownOf(int c) const
{
    EnsureDown(c);
    return down_[static_cast<std::size_t>(c)];
}

// Each cell is the sum, over the tree's other variables, of the product of the tree's tables. It
// is not scaled to 1, and tables of other trees have no part in it. The reference lasts until
// ForgetDown.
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

// The belief without the clique's own potential, so that its tables can be multiplied in afresh
// with one changed. No cells marks an entry not yet reckoned. A clique that is alone in its tree
// has no factors and gets ones.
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
    // Turns cliqueOfVar_ around: clique i belongs to the variable that went at step i.
    std::vector<int> order(cliques_.size(), -1);
    for (std::size_t var = 0; var < cliqueOfVar_.size(); ++var) {
        if (cliqueOfVar_[var] >= 0) {
            order[static_cast<std::size_t>(cliqueOfVar_[var])] = static_cast<int>(var);
        }
    }
    return order;
}

// vars must be an ascending subset of the clique's variables; CliqueHolding finds a clique that
// fits.
TTable TCliqueTree::CliqueBeliefOnto(int clique, const std::vector<int>& vars) const
{
    return SumOnto(BeliefOf(clique), vars, domains_);
}

std::optional<int> TCliqueTree::CliqueHolding(const std::vector<int>& vars) const
{
    const auto holds = [&](int c) {
        const auto& own = cliques_[static_cast<std::size_t>(c)].Vars;
        return std::includes(own.begin(), own.end(), vars.begin(), vars.end());
    };
    // Tries the cliques of the variables asked for first, which usually spares the scan over all
    // of them. vars must be ascending for std::includes.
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

// Gives a copy of the tree in which the variable can only be in the given state; this tree stays
// as it is. A state or variable out of range throws through at().
TCliqueTree TCliqueTree::HeldAt(int variable, int state) const
{
    TCliqueTree held;
    held.domains_ = domains_;
    held.cliques_ = cliques_;
    held.cliqueOfVar_ = cliqueOfVar_;
    held.rootOfClique_ = rootOfClique_;
    held.tables_ = tables_;
    held.homeOfTable_ = homeOfTable_;
    // The messages down of the whole copy are dropped, since the held state reaches cliques far
    // from its own.
    held.ForgetDown();
    // For a variable of 3 states held at 1 the cells are 0, 1, 0, so multiplying wipes out the
    // other states.
    TTable indicator = Filled({variable}, domains_, 0);
    indicator.Cells.at(static_cast<std::size_t>(state)) = 1;
    const int home = cliqueOfVar_.at(static_cast<std::size_t>(variable));
    auto& clique = held.cliques_[static_cast<std::size_t>(home)];
    MultiplyInto(clique.Potential, indicator, domains_);
    // The index is taken before the push_back, so it is the one the indicator is about to get.
    clique.Tables.push_back(static_cast<int>(held.tables_.size()));
    held.tables_.push_back(std::move(indicator));
    held.homeOfTable_.push_back(home);
    // Only the messages up from the held clique to its root change.
    for (int c = home; c >= 0; c = held.cliques_[static_cast<std::size_t>(c)].Parent) {
        held.SendUp(static_cast<std::size_t>(c));
    }
    return held;
}

// Totals of the tree that holds the table, with the table replaced, or left out when replacement
// is null: first as the tree stands, second with the state held. second stays 0 without held,
// which must come from this tree through HeldAt, since cliques and tables are matched by index.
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
    // Factors before own belong to both totals; the indicators after it count only for the second.
    const std::size_t own = factors.size();
    if (held != nullptr) {
        // The held tree's tables are these and its indicators after them.
        for (const int t : held->cliques_.at(static_cast<std::size_t>(home)).Tables) {
            // With 12 tables here, index 12 in the held tree is its first indicator.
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
    // Rests rather than beliefs, because a belief already contains the table being replaced.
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
        // The indicators could only multiply this zero, so the cell adds to neither total.
        if (sgn(term) == 0) {
            return;
        }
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

// Tables in different trees share no variable, so holding the variable can change the total around
// the table only if this is true.
bool TCliqueTree::SameTree(int variable, int table) const
{
    return rootOfClique_.at(static_cast<std::size_t>(cliqueOfVar_.at(static_cast<std::size_t>(variable)))) ==
           rootOfClique_.at(static_cast<std::size_t>(homeOfTable_.at(static_cast<std::size_t>(table))));
}

bool TCliqueTree::AnyTreeImpossible() const
{
    // The single cell in a root's Up is its tree's total; zero means that no assignment of states
    // satisfies all tables of that tree.
    return std::any_of(cliques_.begin(), cliques_.end(),
                       [](const TClique& c) { return c.Parent < 0 && sgn(c.Up.Cells.front()) == 0; });
}

std::optional<TTable> TCliqueTree::Joint(const std::vector<int>& vars, std::size_t maxCells) const
{
    return JointReplacing(vars, -1, nullptr, maxCells);
}

// The unscaled weights over vars, which must be ascending, with one table replaced, or dropped
// when replacement is null; a negative table changes nothing. Trees that none of vars reaches add
// no factor. Nothing comes back when an elimination breaks a limit.
std::optional<TTable> TCliqueTree::JointReplacing(const std::vector<int>& vars, int table, const TTable* replacement,
                                                  std::size_t maxCells) const
{
    const int home = table < 0 ? -1 : homeOfTable_.at(static_cast<std::size_t>(table));
    // The short way through a cached belief is open only when no table changes, since beliefs
    // contain the old one.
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
            starts.push_back(home);
        }
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        // For each clique, the number of starts whose way to the root passes through it.
        std::vector<std::size_t> count(cliques_.size(), 0);
        for (const int start : starts) {
            for (int c = start; c >= 0; c = cliques_[static_cast<std::size_t>(c)].Parent) {
                ++count[static_cast<std::size_t>(c)];
            }
        }
        int top = starts.front();
        // The first clique that all starts pass through is the lowest common one. The climb ends
        // at the latest at the root, which all of them share.
        while (count[static_cast<std::size_t>(top)] < starts.size()) {
            top = cliques_[static_cast<std::size_t>(top)].Parent;
        }
        // Cliques above top have the full count too and are kept out by the second test. Starts 2
        // and 5 with ways 2, 7, 9 and 5, 7, 9 count 1, 1, 2, 2 for cliques 2, 5, 7, 9; top is 7,
        // and 9 stays out.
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
            // A branch outside the subtree is summed up in its message. A child inside brings its
            // own potential, so adding its Up as well would count its tables twice.
            for (const int child : clique.Children) {
                if (!inSubtree(child)) {
                    tables.push_back(cliques_[static_cast<std::size_t>(child)].Up);
                }
            }
            // Whatever lies above top comes in through this one message.
            if (static_cast<int>(c) == top && clique.Parent >= 0) {
                tables.push_back(DownOf(top));
            }
        }
        auto part = Eliminate(std::move(tables), group, domains_, maxCells);
        if (!part) {
            return std::nullopt;
        }
        // Trees share no variables, so the weights of their groups simply multiply.
        MultiplyInto(joint, *part, domains_);
    }
    return joint;
}

}  // namespace clutchcast::peeling
