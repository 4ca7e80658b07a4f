// The kept animals of a run: their own chances, kinds and families.

#include <algorithm>

#include "engine/planner/plan_work.h"

namespace clutchcast::planning {

TPlanWork::TPlanWork(const TCollection& collection, const TFamilyChances& chances, const TTarget& target, int clutch,
                     const std::stop_token& stop, const TPlanProgress& progress)
    : collection_(collection), chances_(chances), animals_(collection.Animals), clutch_(clutch), stop_(stop),
      progress_(progress)
{
    std::size_t stride = 1;
    for (const TTargetPart& part : target.Parts) {
        genes_.push_back(TargetPartOf(chances, part));
        lookStrides_.push_back(stride);
        stride *= static_cast<std::size_t>(genes_.back().LookCount);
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
    law_.resize(animals_.size());
    familyOf_.assign(animals_.size(), 0);
    for (const std::vector<std::size_t>* side : {&females_, &males_}) {
        for (const std::size_t i : *side) {
            familyOf_[i] = chances_.FamilyOf(animals_[i].Id);
            for (const TTargetGene& gene : genes_) {
                const TGeneAnswer answer = chances_.HetChance(animals_[i].Id, gene.Gene);
                // Its own law: what its share of the allele the target needs
                // can be at most, and is on average.
                std::optional<TMarginal> bound;
                std::vector<TFraction> law;
                if (answer.Kind == TAnswerKind::Exact) {
                    law = chances_.Joint({animals_[i].Id}, gene.Gene).Chances;
                    TMarginal marginal;
                    for (std::size_t g = 0; g < law.size(); ++g) {
                        if (!law[g].IsZero()) {
                            marginal.MaxShare = std::max(marginal.MaxShare, gene.Share.at(g));
                            marginal.Half += law[g].ToDouble() * gene.Share.at(g);
                        }
                    }
                    bound = marginal;
                } else {
                    notReckoned_.insert(answer.Message);
                }
                marginal_[i].push_back(bound);
                own_[i].push_back(answer);
                law_[i].emplace_back(std::move(law));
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
    return law_[i][g];
}

bool TPlanWork::Certain(std::size_t i, std::size_t g) const
{
    const auto& law = law_[i][g];
    return std::count_if(law.begin(), law.end(), [](const TFraction& chance) { return !chance.IsZero(); }) == 1;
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
                shows.push_back(chances_.ShowsGene(animals_[i].Id, genes_[g].Gene));
                chance.insert(chance.end(), law_[i][g].begin(), law_[i][g].end());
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
