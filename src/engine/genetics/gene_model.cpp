/*
 * Reckons how often a dam and a sire of given genotypes have a baby of each genotype, in
 * whole-number weights, and holds the table for a simple recessive gene. Complete stores these
 * weights once, Transmission then answers from the store, and LookWeight adds them up by look.
 * Complete must come after the other fields are filled, as the stored weights do not follow later
 * changes.
 */
#include "engine/genetics/gene_model.h"

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/cross/catalogue.h"

namespace clutchcast {

int TGeneModel::Transmission(int dam, int sire, int child) const
{
    const int n = GenotypeCount();
    if (!Transmissions.empty() && dam >= 0 && dam < n && sire >= 0 && sire < n && child >= 0 && child < n) {
        const auto size = static_cast<std::size_t>(n);
        return Transmissions[((static_cast<std::size_t>(dam) * size + static_cast<std::size_t>(sire)) * size) +
                             static_cast<std::size_t>(child)];
    }
    // Adds up the pairs of passed alleles that make this child: het with het has rows {1, 1} and
    // {1, 1}, so a het child weighs 1 + 1 = 2 out of 4.
    int weight = 0;
    const auto& damGametes = Gametes.at(static_cast<std::size_t>(dam));
    const auto& sireGametes = Gametes.at(static_cast<std::size_t>(sire));
    for (std::size_t a = 0; a < damGametes.size(); ++a) {
        for (std::size_t b = 0; b < sireGametes.size(); ++b) {
            if (Zygote[a][b] == child) {
                weight += damGametes[a] * sireGametes[b];
            }
        }
    }
    return weight;
}

void TGeneModel::Complete()
{
    const int n = GenotypeCount();
    // Emptied first so that Transmission reckons afresh instead of reading old weights. The new
    // ones gather in a local vector for the same reason, in the order its index expects.
    Transmissions.clear();
    std::vector<int> table;
    for (int dam = 0; dam < n; ++dam) {
        for (int sire = 0; sire < n; ++sire) {
            for (int child = 0; child < n; ++child) {
                table.push_back(Transmission(dam, sire, child));
            }
        }
    }
    Transmissions = std::move(table);
}

int LookWeight(const TGeneModel& model, int dam, int sire, bool shows)
{
    int weight = 0;
    for (int child = 0; child < model.GenotypeCount(); ++child) {
        if (model.Shows[static_cast<std::size_t>(child)] == shows) {
            weight += model.Transmission(dam, sire, child);
        }
    }
    return weight;
}

const TGeneModel& SimpleRecessiveModel()
{
    static const TGeneModel model = [] {
        TGeneModel m;
        m.GenotypeNames = {"normal", "het", "visual"};
        m.AlleleCount = 2;  // 0 normal, 1 mutant
        m.Gametes = {{2, 0}, {1, 1}, {0, 2}};
        m.GameteScale = 2;
        m.Zygote = {{0, 1}, {1, 2}};
        m.Shows = {false, false, true};
        m.Carrier = 1;
        // 6 divides by 2 and by 3, so the half (3 of 6) and two-thirds (4 of 6) claims stay whole
        // numbers.
        m.PriorScale = 6;
        m.PriorShowing = {0, 0, 6};
        m.PriorUnclaimed = {6, 0, 0};
        m.PriorClaimed[static_cast<std::size_t>(THetCertainty::Certain)] = {0, 6, 0};
        m.PriorClaimed[static_cast<std::size_t>(THetCertainty::TwoThirds)] = {2, 4, 0};
        m.PriorClaimed[static_cast<std::size_t>(THetCertainty::Half)] = {3, 3, 0};
        m.Complete();
        return m;
    }();
    return model;
}

const TGeneModel& ModelOfGene(int gene)
{
    if (gene < 0 || gene >= kGeneCount) {
        throw std::out_of_range("No gene " + std::to_string(gene));
    }
    return SimpleRecessiveModel();
}

}  // namespace clutchcast
