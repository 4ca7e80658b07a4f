/*
 * Turns a gene's inheritance model into whole-number weight tables, and weighted points into
 * clutch chances. TargetGeneOf fills the tables that SiblingCell and PartnerCell read, so those
 * two need a gene built by it. The cells stay integers over a power of Scale; the clutch functions
 * work in doubles. No state is kept between calls.
 */
#include "engine/planner/planner_laws.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace clutchcast::planning {

TTargetGene TargetGeneOf(int gene, bool show)
{
    const TGeneModel& model = ModelOfGene(gene);
    // The tables and loops below are sized by kCopies, so a model with another number of genotypes
    // cannot be held.
    if (model.GenotypeCount() != kCopies) {
        throw std::logic_error("the planner reckons genes of " + std::to_string(kCopies) + " genotypes");
    }
    TTargetGene target;
    target.Gene = gene;
    target.Show = show;
    target.Model = &model;
    target.Scale = model.GameteScale * model.GameteScale;
    target.Carrier = model.Carrier;
    for (int h = 0; h < kCopies; ++h) {
        const auto at = static_cast<std::size_t>(h);
        target.Shows.at(at) = model.Shows[at];
        // Allele 0 is the normal one: whatever else a genotype passes on is the gene.
        target.Share.at(at) = (model.GameteScale - model.Gametes[at][0]) / static_cast<double>(model.GameteScale);
        // Keeps the lowest genotype that shows the gene: once Showing points at one, later ones do
        // not replace it. If none shows, it stays 0.
        if (model.Shows[at] && !target.Shows.at(static_cast<std::size_t>(target.Showing))) {
            target.Showing = h;
        }
    }
    // A baby meets the gene when it shows it (must show) or passes it on
    // (must carry).
    const auto meets = [&target](int child) {
        const auto at = static_cast<std::size_t>(child);
        return target.Show ? target.Shows.at(at) : target.Share.at(at) > 0.0;
    };
    // Needs the loop above finished, since meets reads Shows and Share for each possible child.
    for (int d = 0; d < kCopies; ++d) {
        for (int s = 0; s < kCopies; ++s) {
            const std::size_t cell = (static_cast<std::size_t>(d) * kCopies) + static_cast<std::size_t>(s);
            for (int h = 0; h < kCopies; ++h) {
                const int weight = model.Transmission(d, s, h);
                target.Transmission.at((cell * kCopies) + static_cast<std::size_t>(h)) = weight;
                if (meets(h)) {
                    target.Meets.at(cell) += weight;
                }
            }
            target.Looks.at(0).at(cell) = LookWeight(model, d, s, false);
            target.Looks.at(1).at(cell) = LookWeight(model, d, s, true);
        }
    }
    return target;
}

TSiblingCell SiblingCell(const TTargetGene& gene, int d, int s, bool maleShows, bool femaleShows)
{
    TSiblingCell cell;
    for (int h = 0; h < kCopies; ++h) {
        if (gene.Shows.at(static_cast<std::size_t>(h)) != maleShows) {
            continue;
        }
        for (int h2 = 0; h2 < kCopies; ++h2) {
            if (gene.Shows.at(static_cast<std::size_t>(h2)) != femaleShows) {
                continue;
            }
            // Given the parents' genotypes the two babies are independent, so their weights
            // multiply, giving a number out of Scale squared.
            const int w = gene.Mendel(d, s, h) * gene.Mendel(d, s, h2);
            cell.Both += w;
            cell.Meets += w * gene.MeetsWeight(h, h2);
        }
    }
    // Meets already holds a third factor of Scale from MeetsWeight; this puts Both over the same
    // Scale cubed. With Scale 4 and look weights 3 and 1, Both is 3 * 4 = 12 of 64.
    cell.Both *= gene.Scale;
    return cell;
}

// The partner's genotype c is taken as given, so its own chance is not in the result and is left
// to the caller.
TSiblingCell PartnerCell(const TTargetGene& gene, int d, int s, int c, bool shows)
{
    TSiblingCell cell;
    for (int h = 0; h < kCopies; ++h) {
        if (gene.Shows.at(static_cast<std::size_t>(h)) != shows) {
            continue;
        }
        const int w = gene.Mendel(d, s, h);
        cell.Both += w;
        cell.Meets += w * gene.MeetsWeight(h, c);
    }
    cell.Both *= gene.Scale;
    return cell;
}

TClutchLaw LawOf(const std::array<double, kCells>& weights, const std::array<double, kCells>& factors)
{
    TClutchLaw law;
    for (std::size_t c = 0; c < kCells; ++c) {
        if (weights.at(c) <= 0.0) {
            continue;
        }
        // Only exactly equal factors merge. Weights 0.25, 0.5, 0.25 with factors 0, 0.5, 0.5 give
        // two points: 0.25 at 0 and 0.75 at 0.5.
        const auto same = std::find_if(law.begin(), law.end(),
                                       [&](const TClutchPoint& point) { return point.Factor == factors.at(c); });
        if (same != law.end()) {
            same->Weight += weights.at(c);
        } else {
            law.push_back({weights.at(c), factors.at(c)});
        }
    }
    return law;
}

TClutchLaw NormalisedLaw(const std::vector<TClutchPoint>& points)
{
    TClutchLaw law;
    double total = 0;
    for (const TClutchPoint& point : points) {
        if (point.Weight <= 0.0) {
            continue;
        }
        total += point.Weight;
        const auto same = std::find_if(law.begin(), law.end(),
                                       [&](const TClutchPoint& other) { return other.Factor == point.Factor; });
        if (same != law.end()) {
            same->Weight += point.Weight;
        } else {
            law.push_back(point);
        }
    }
    // With no positive weight the law is empty and this loop never divides by the zero total.
    for (TClutchPoint& point : law) {
        point.Weight /= total;
    }
    return law;
}

double ClutchBound(double perEgg, int clutch)
{
    // The clamp keeps a per-egg chance rounded past 1 from giving a negative base. For 0.25 and a
    // clutch of 2 the result is 1 - 0.5625 = 0.4375.
    return 1.0 - std::pow(1.0 - std::clamp(perEgg, 0.0, 1.0), clutch);
}

double BothInClutch(const std::vector<std::vector<TTwoKindsPoint>>& genes, int clutch)
{
    double total = 0;
    // Takes one point from each gene in turn, so the work grows with the product of the genes'
    // point counts. Weights are used as given, so each gene's must add up to 1.
    const std::function<void(std::size_t, double, double, double)> walk = [&](std::size_t i, double weight, double p,
                                                                              double q) {
        if (i == genes.size()) {
            // With p = q = 0.5, a clutch of 2 gives 1 - 0.25 - 0.25 + 0 = 0.5, and a clutch of 1
            // gives 0, as one egg cannot be both. The max guards against p + q rounding above 1.
            total += weight * (1.0 - std::pow(1.0 - p, clutch) - std::pow(1.0 - q, clutch) +
                               std::pow(std::max(0.0, 1.0 - p - q), clutch));
            return;
        }
        for (const TTwoKindsPoint& point : genes[i]) {
            walk(i + 1, weight * point.Weight, p * point.First, q * point.Second);
        }
    };
    walk(0, 1.0, 0.5, 0.5);  // a male, a female
    return total;
}

}  // namespace clutchcast::planning
