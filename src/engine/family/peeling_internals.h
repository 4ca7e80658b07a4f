#pragma once
// What the parts of the peeling share, and no one else includes: the table
// arithmetic (peeling_tables.cpp), the elimination order
// (elimination_order.cpp) and the clique tree (clique_tree.cpp).

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/family/pedigree_peeling.h"

namespace clutchcast::peeling {

[[nodiscard]] std::vector<int> UnionOf(const std::vector<int>& a, const std::vector<int>& b);
// The table over vars (a superset of the table's) that agrees with table.
[[nodiscard]] TTable Expanded(const TTable& table, const std::vector<int>& vars, const TDomains& domains);
// The product of factors (over subsets of vars) as a table over vars, or
// summed onto keep (a subset of vars) when keep is given.
[[nodiscard]] TTable ProductOf(const std::vector<const TTable*>& factors, const std::vector<int>& vars,
                               const TDomains& domains, const std::vector<int>* keep = nullptr);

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
            for (std::size_t s = 0; s < k; ++s) {
                sub[s] -= steps[s] * static_cast<std::size_t>(digit[i] - 1);
            }
            digit[i] = 0;
        }
    }
}

// What one cell of any table of the elimination may take, in machine words:
// GMP's handle and the limbs of the largest product, bounded by the product
// of every table's largest cell and every domain (the sums).
[[nodiscard]] std::size_t WordsPerCell(const std::vector<TTable>& tables, const TDomains& domains);

// The greedy min-fill order over the variables that appear in scopes or are
// listed in eliminable; keep variables are never eliminated. Each entry
// comes with the variable's neighbours when it went. Nothing when a clique
// would exceed maxCells or the cliques together the work budget (their
// cells times wordsPerCell); work tells how far the count got.
struct TStep {
    int Var = -1;
    std::vector<int> Neighbours;
};

[[nodiscard]] std::optional<std::vector<TStep>>
MinFillOrder(const std::vector<std::vector<int>>& scopes, const std::vector<int>& eliminable, const TDomains& domains,
             std::size_t maxCells, std::size_t wordsPerCell, std::size_t& largest, std::size_t& work);

}  // namespace clutchcast::peeling
