// The kept animals of a run: their own chances, kinds and families.

#include <algorithm>

#include "engine/planner/plan_work.h"

namespace clutchcast::planning {

TPlanWork::TPlanWork(const TCollection& collection, const TFamilyChances& chances, const TTarget& target, int clutch,
                     const std::stop_token& stop, const TPlanProgress& progress)
    : collection_(collection), chances_(chances), animals_(collection.Animals), clutch_(clutch), stop_(stop),
      progress_(progress)
{
    for (int g = 0; g < kGeneCount; ++g) {
        if (target.Shows.Contains(static_cast<unsigned>(g))) {
            genes_.push_back(TargetGeneOf(g, true));
        } else if (target.Carries.Contains(static_cast<unsigned>(g))) {
            genes_.push_back(TargetGeneOf(g, false));
        }
    }
    k_ = genes_.size();
    for (std::size_t i = 0; i < animals_.size(); ++i) {
        if (Kept(animals_[i])) {
            if (animals_[i].Sex == TSex::Female) {
                females_.push_back(i);
            } else if (animals_[i].Sex == TSex::Male) {
                males_.push_back(i);
            }
        }
    }
}

void TPlanWork::CheckStop() const
{
    if (stop_.stop_requested()) {
        throw TPlanningStopped();
    }
}

// Told in steps of a thousandth at most: a bar shows no finer, and a caller
// that crosses threads for each report is not flooded. A stop is seen at
// every step.
void TPlanWork::Step()
{
    CheckStop();
    constexpr std::size_t kReports = 1000;
    done_ = std::min(done_ + 1, total_);
    const std::size_t shown = done_ * kReports / total_;
    if (progress_ && (shown != reported_ || done_ == total_)) {
        reported_ = shown;
        progress_(done_, total_);
    }
}

void TPlanWork::ReadAnimals()
{
    marginal_.resize(animals_.size());
    own_.resize(animals_.size());
    familyOf_.assign(animals_.size(), 0);
    for (const std::vector<std::size_t>* side : {&females_, &males_}) {
        for (const std::size_t i : *side) {
            familyOf_[i] = chances_.FamilyOf(animals_[i].Id);
            for (const TTargetGene& gene : genes_) {
                const bool shows = animals_[i].Looks.Contains(static_cast<unsigned>(gene.Gene));
                const TGeneAnswer answer = chances_.HetChance(animals_[i].Id, gene.Gene);
                std::optional<TMarginal> bound;
                if (shows) {
                    const double share = gene.Share.at(static_cast<std::size_t>(gene.Showing));
                    bound = TMarginal{share, share};
                } else if (answer.Kind == TAnswerKind::Exact) {
                    const double share = gene.Share.at(static_cast<std::size_t>(gene.Carrier));
                    bound = TMarginal{answer.Chance.IsZero() ? 0.0 : share, answer.Chance.ToDouble() * share};
                } else {
                    notReckoned_.insert(answer.Message);
                }
                marginal_[i].push_back(bound);
                own_[i].push_back(answer);
            }
        }
    }
    for (const std::size_t f : females_) {
        byFamily_[familyOf_[f]].first.push_back(f);
    }
    for (const std::size_t m : males_) {
        byFamily_[familyOf_[m]].second.push_back(m);
    }
}

// An animal whose genotype is certain (it shows the gene, cannot carry it or
// is a proven het) is independent of everyone else, and so is one of another
// family: the joint with it is a product, no pair of the family need be
// reckoned.
TLaw TPlanWork::Law(std::size_t i, std::size_t g) const
{
    const TTargetGene& gene = genes_[g];
    TLaw law(static_cast<std::size_t>(gene.Genotypes));
    if (animals_[i].Looks.Contains(static_cast<unsigned>(gene.Gene))) {
        law.at(static_cast<std::size_t>(gene.Showing)) = 1;
    } else {
        // Not showing: a het with its own chance, otherwise normal (genotype 0).
        law.at(static_cast<std::size_t>(gene.Carrier)) = own_[i][g].Chance;
        law.at(0) = TFraction(1) - own_[i][g].Chance;
    }
    return law;
}

bool TPlanWork::Certain(std::size_t i, std::size_t g) const
{
    return animals_[i].Looks.Contains(static_cast<unsigned>(genes_[g].Gene)) || own_[i][g].Chance.IsZero() ||
           own_[i][g].Chance.IsOne();
}

bool TPlanWork::ExactOwn(std::size_t i) const
{
    return std::all_of(own_[i].begin(), own_[i].end(),
                       [](const TGeneAnswer& answer) { return answer.Kind == TAnswerKind::Exact; });
}

// Neither animal can pass on an allele a baby needs from each parent.
bool TPlanWork::Hopeless(std::size_t f, std::size_t m) const
{
    for (std::size_t i = 0; i < k_; ++i) {
        if (genes_[i].FromBoth && marginal_[f][i]->MaxShare == 0.0 && marginal_[m][i]->MaxShare == 0.0) {
            return true;
        }
    }
    return false;
}

// A pair whose joint must be asked of the family for gene i: of one family,
// both reckoned, neither certain, and the pair not hopeless.
bool TPlanWork::Asked(std::size_t f, std::size_t m, std::size_t i) const
{
    if (!Related(f, m) || !ExactOwn(f) || !ExactOwn(m) || Hopeless(f, m)) {
        return false;
    }
    return !Certain(f, i) && !Certain(m, i);
}

void TPlanWork::FindKinds()
{
    std::map<std::tuple<TSex, std::vector<bool>, std::vector<TFraction>>, std::size_t> kindIndex;
    for (const std::vector<std::size_t>* side : {&females_, &males_}) {
        for (const std::size_t i : *side) {
            if (!ExactOwn(i)) {
                continue;
            }
            std::vector<bool> shows;
            std::vector<TFraction> chance;
            for (std::size_t g = 0; g < k_; ++g) {
                shows.push_back(animals_[i].Looks.Contains(static_cast<unsigned>(genes_[g].Gene)));
                chance.push_back(own_[i][g].Chance);
            }
            const auto [at, added] = kindIndex.try_emplace({animals_[i].Sex, shows, chance}, kinds_.size());
            if (added) {
                kinds_.emplace_back();
            }
            kinds_[at->second].push_back(i);
        }
    }
    const auto byName = [this](std::size_t x, std::size_t y) { return animals_[x].Name < animals_[y].Name; };
    for (auto& members : kinds_) {
        std::sort(members.begin(), members.end(), byName);
    }
}

}  // namespace clutchcast::planning
