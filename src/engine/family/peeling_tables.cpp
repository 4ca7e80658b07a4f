// Table arithmetic: products and sums of whole-number tables, cell by cell.
#include <array>
#include <iterator>
#include <limits>

#include "engine/family/peeling_internals.h"

namespace clutchcast::peeling {

namespace {

// Calls visit(cell, sub) for every cell of a table over hostVars with the
// cell of a table over subVars (a subset) that agrees with it; cells run with
// the last variable fastest. No map is built: tables are small and many.
template <class TVisit>
void ForEachCell(const std::vector<int>& hostVars, const std::vector<int>& subVars, const TDomains& domains,
                 TVisit&& visit)
{
    // The working arrays have this fixed size and sit on the stack, so a call allocates nothing
    // for them; a host table over 33 or more variables throws instead.
    constexpr std::size_t kInline = 32;
    const std::size_t n = hostVars.size();
    if (n > kInline) {
        throw std::logic_error("A table over too many variables");
    }
    // A host variable that subVars lacks keeps stride 0, so moving along it leaves sub where it
    // is.
    std::array<std::size_t, kInline> stride{};
    std::array<int, kInline> size{};
    std::array<int, kInline> digit{};
    std::size_t step = 1;
    // Strides grow from the last sub variable backwards. With hostVars {1, 4, 7} of sizes 2, 3, 2
    // and subVars {1, 7}, variable 7 gets stride 1, variable 1 gets 2 and variable 4 keeps 0. The
    // binary search needs hostVars in ascending order.
    for (std::size_t i = subVars.size(); i-- > 0;) {
        const auto at = std::lower_bound(hostVars.begin(), hostVars.end(), subVars[i]);
        if (at == hostVars.end() || *at != subVars[i]) {
            throw std::logic_error("Table variables are not a subset");
        }
        stride[static_cast<std::size_t>(at - hostVars.begin())] = step;
        step *= static_cast<std::size_t>(domains[static_cast<std::size_t>(subVars[i])]);
    }
    // Over no variables this stays 1, so visit still runs once, with cell 0 and sub 0.
    std::size_t cells = 1;
    for (std::size_t i = 0; i < n; ++i) {
        size[i] = domains[static_cast<std::size_t>(hostVars[i])];
        cells *= static_cast<std::size_t>(size[i]);
    }
    std::size_t sub = 0;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        visit(cell, sub);
        // Counts up like an odometer: the last digit that can still grow moves sub by its stride,
        // and each full digit after it goes back to 0. In the example above the first cells give
        // sub 0, 1, 0, 1, as variable 4 does not move it.
        for (std::size_t i = n; i-- > 0;) {
            if (++digit[i] < size[i]) {
                sub += stride[i];
                break;
            }
            // The digit has just reached its size, so size - 1 strides were added since it was 0;
            // they come off again here.
            sub -= stride[i] * static_cast<std::size_t>(digit[i] - 1);
            digit[i] = 0;
        }
    }
}

}  // namespace

std::vector<int> UnionOf(const std::vector<int>& a, const std::vector<int>& b)
{
    std::vector<int> both;
    // Both lists must be sorted; the union is then sorted too, as the binary search in ForEachCell
    // needs, and a shared variable is in it once.
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

TTable Expanded(const TTable& table, const std::vector<int>& vars, const TDomains& domains)
{
    TTable wide;
    wide.Vars = vars;
    // The limit is one below the largest value so that CellCount's limit + 1 cannot wrap to 0.
    wide.Cells.reserve(CellCount(vars, domains, std::numeric_limits<std::size_t>::max() - 1));
    ForEachCell(vars, table.Vars, domains,
                [&](std::size_t, std::size_t sub) { wide.Cells.push_back(table.Cells[sub]); });
    return wide;
}

TTable ProductOf(const std::vector<const TTable*>& factors, const std::vector<int>& vars, const TDomains& domains,
                 const std::vector<int>* keep)
{
    // An empty product is 1 in each cell. Summed onto keep, a cell then holds the number of cells
    // that fall on it: for sizes 3 and 2 with the second variable kept, each of the two cells is
    // 3.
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
        // keep goes in as the last scope, after the factors, so that sub[count] is the cell of
        // result to add to.
        scopes.push_back(keep);
        result = Filled(*keep, domains, 0);
    } else {
        result.Vars = vars;
        result.Cells.reserve(CellCount(vars, domains, std::numeric_limits<std::size_t>::max() - 1));
    }
    const std::size_t count = factors.size();
    mpz_class term;
    ForEachCellOf(vars, scopes, domains, [&](std::size_t, const std::size_t* sub) {
        term = factors[0]->Cells[sub[0]];
        // Once the term is 0 no later factor can change it, so the rest are not multiplied.
        for (std::size_t f = 1; f < count && sgn(term) != 0; ++f) {
            term *= factors[f]->Cells[sub[f]];
        }
        if (keep == nullptr) {
            result.Cells.push_back(term);
        } else if (sgn(term) != 0) {
            result.Cells[sub[count]] += term;
        }
    });
    return result;
}

std::size_t CellCount(const std::vector<int>& vars, const TDomains& domains, std::size_t limit)
{
    // The product is checked after each variable, and limit + 1 means too many: sizes 3, 3, 3 with
    // limit 10 go 3, 9, 27 and return 11.
    std::size_t cells = 1;
    for (const int var : vars) {
        cells *= static_cast<std::size_t>(domains[static_cast<std::size_t>(var)]);
        if (cells > limit) {
            return limit + 1;
        }
    }
    return cells;
}

TTable Filled(std::vector<int> vars, const TDomains& domains, const mpz_class& value)
{
    TTable table;
    // Counted before vars is moved from, as it is empty or unspecified afterwards.
    const std::size_t cells = CellCount(vars, domains, std::numeric_limits<std::size_t>::max() - 1);
    table.Vars = std::move(vars);
    table.Cells.assign(cells, value);
    return table;
}

void MultiplyInto(TTable& host, const TTable& factor, const TDomains& domains)
{
    // A factor over no variables is a single number that scales the whole table.
    if (factor.Vars.empty()) {
        for (auto& cell : host.Cells) {
            cell *= factor.Cells.front();
        }
        return;
    }
    // The same variables in the same order mean the same cell layout, so no strides are needed.
    if (factor.Vars == host.Vars) {
        for (std::size_t i = 0; i < host.Cells.size(); ++i) {
            host.Cells[i] *= factor.Cells[i];
        }
        return;
    }
    ForEachCell(host.Vars, factor.Vars, domains,
                [&](std::size_t cell, std::size_t sub) { host.Cells[cell] *= factor.Cells[sub]; });
}

TTable SumOnto(const TTable& table, const std::vector<int>& keep, const TDomains& domains)
{
    if (keep == table.Vars) {
        return table;
    }
    // Starts from zeros because several cells of the table fall on one kept cell: with sizes 2 and
    // 3 and the first variable kept, cells 0 to 2 add into 0 and cells 3 to 5 into 1.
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

}  // namespace clutchcast::peeling
