// The greedy min-fill elimination order under its work budget, and one
// elimination by it.
#include <bit>
#include <iterator>
#include <set>
#include <tuple>

#include "engine/family/peeling_internals.h"

namespace clutchcast::peeling {

// Estimates how many 64-bit words one table cell takes, so that a count of cells can be turned
// into work. A product has at most as many bits as its factors together, hence the widest cell of
// each table is summed. Two tables with widest cells of 3 and 5 bits over two variables of 3
// states give 3 + 5 + 2 + 2 = 12 bits, which is one limb, and 3 words with the handle.
std::size_t WordsPerCell(const std::vector<TTable>& tables, const TDomains& domains)
{
    constexpr std::size_t kHandleWords = 2;
    constexpr std::size_t kLimbBits = 64;
    std::size_t bits = 0;
    for (const auto& table : tables) {
        std::size_t widest = 0;
        for (const auto& cell : table.Cells) {
            widest = std::max(widest, mpz_sizeinbase(cell.get_mpz_t(), 2));
        }
        bits += widest;
    }
    // Summing a variable out adds as many terms as it has states, which can lengthen a number by
    // up to the bit width of that count.
    for (const int domain : domains) {
        bits += static_cast<std::size_t>(std::bit_width(static_cast<unsigned>(domain)));
    }
    return kHandleWords + ((bits + kLimbBits - 1) / kLimbBits);
}

std::optional<std::vector<TStep>> MinFillOrder(const std::vector<std::vector<int>>& scopes,
                                               const std::vector<int>& eliminable, const TDomains& domains,
                                               std::size_t maxCells, std::size_t wordsPerCell, std::size_t& largest,
                                               std::size_t& work)
{
    // The graph as a bit matrix over the variables that take part: the fill
    // of every candidate is asked at every step, so a link test must be cheap.
    std::vector<int> local(domains.size(), -1);
    std::vector<int> global;
    // Gives a variable its dense local index on first sight. Scope variables and candidates all
    // pass through here before n is fixed, so the later calls find an existing slot and stay
    // inside the matrix.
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
    const std::size_t words = (n + 63) / 64;
    std::vector<std::uint64_t> bits(n * words, 0);
    const auto linked = [&](std::size_t a, std::size_t b) {
        return ((bits[a * words + b / 64] >> (b % 64)) & 1U) != 0;
    };
    const auto link = [&](std::size_t a, std::size_t b) { bits[a * words + b / 64] |= std::uint64_t{1} << (b % 64); };
    for (const auto& scope : scopes) {
        for (const int a : scope) {
            for (const int b : scope) {
                if (a != b) {
                    // The two loops meet a pair as (a, b) and again as (b, a), which keeps the
                    // matrix symmetric.
                    link(take(a), take(b));
                }
            }
        }
    }
    const auto neighbours = [&](std::size_t v, std::vector<std::size_t>& into) {
        into.clear();
        for (std::size_t w = 0; w < words; ++w) {
            for (std::uint64_t word = bits[v * words + w]; word != 0; word &= word - 1) {
                into.push_back(w * 64 + static_cast<std::size_t>(__builtin_ctzll(word)));
            }
        }
    };
    // The candidates in any order: ties go to the smallest variable.
    std::vector<int> left(eliminable.begin(), eliminable.end());
    std::sort(left.begin(), left.end());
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
                cellsOf[at] = CellCount(clique, domains, maxCells);
                stale[at] = 0;
            }
            // Least fill wins, then the smaller clique, then the smaller variable: a candidate
            // with fill 0 and 27 cells goes before one with fill 1 and 9 cells.
            const auto score = std::make_tuple(fillOf[at], cellsOf[at], var);
            if (best < 0 || score < bestScore) {
                best = var;
                bestScore = score;
            }
        }
        // Raised before the limits are tested, so the caller also learns the size that broke the
        // bound.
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
        // Eliminating a variable links its neighbours pairwise, so each takes over the row of the
        // variable gone. That row holds the neighbour itself, which is why its own bit is cleared
        // again together with the bit of the variable gone.
        for (const std::size_t a : near) {
            for (std::size_t w = 0; w < words; ++w) {
                bits[a * words + w] |= bits[gone * words + w];
            }
            bits[a * words + a / 64] &= ~(std::uint64_t{1} << (a % 64));
            bits[a * words + gone / 64] &= ~(std::uint64_t{1} << (gone % 64));
            names.push_back(global[a]);
        }
        std::fill(bits.begin() + static_cast<std::ptrdiff_t>(gone * words),
                  bits.begin() + static_cast<std::ptrdiff_t>((gone + 1) * words), 0);
        for (const std::size_t a : near) {
            stale[a] = 1;
            neighbours(a, further);
            for (const std::size_t b : further) {
                stale[b] = 1;
            }
        }
        // The neighbours come in local index order, the order of first sight, so they are sorted
        // here to give the step its variables in ascending order.
        std::sort(names.begin(), names.end());
        order.push_back({best, std::move(names)});
        const auto at = std::find(left.begin(), left.end(), best);
        *at = left.back();
        left.pop_back();
    }
    return order;
}

// Sums every variable outside keep out of the product of the tables; the result is a table over
// keep, or nothing when a bound is passed. The list keep must be ascending, as set_difference
// needs it, and an empty one leaves a single cell. The counted work is added to the caller's tally
// on failure too, so that one budget can span many eliminations.
std::optional<TTable> Eliminate(std::vector<TTable> tables, const std::vector<int>& keep, const TDomains& domains,
                                std::size_t maxCells, std::size_t* work)
{
    std::vector<std::vector<int>> scopes;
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
    // Used tables are emptied in place, not erased, so the indexes in tablesOf stay valid and a
    // step just skips the empty ones.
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
        // The message is made before its tables are dropped, because bucket points into live, and
        // stored afterwards, because growing live may move them.
        TTable message = ProductOf(bucket, mentioned, domains, &rest);
        for (const std::size_t t : used) {
            live[t].reset();
        }
        const std::size_t index = live.size();
        for (const int var : message.Vars) {
            tablesOf[static_cast<std::size_t>(var)].push_back(index);
        }
        live.emplace_back(std::move(message));
    }
    // The tables left mention kept variables at most. A message without variables is in no list of
    // tablesOf but stays live, so its constant is multiplied in here.
    std::vector<const TTable*> left;
    for (const auto& table : live) {
        if (table) {
            left.push_back(&*table);
        }
    }
    return ProductOf(left, keep, domains);
}

}  // namespace clutchcast::peeling
