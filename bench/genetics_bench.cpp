// The odds of two animals through the catalogue's locus models: eight loci in
// play, one dominant and both allelic series, every look of the babies named.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/genetics/catalogue_odds.h"
#include "engine/genetics/locus_odds.h"

namespace {

using clutchcast::BuildLocusModel;
using clutchcast::BuiltInGeneticsCatalogue;
using clutchcast::CombineLoci;
using clutchcast::FounderPrior;
using clutchcast::kNoLook;
using clutchcast::TFraction;
using clutchcast::TGeneticsCatalogue;
using clutchcast::THetCertainty;
using clutchcast::TLocusClaim;
using clutchcast::TLocusModel;
using clutchcast::TLocusOdds;

// A founder's claim at one locus as a chance per genotype.
std::vector<TFraction> Law(const TGeneticsCatalogue& catalogue, const TLocusModel& model, const TLocusClaim& claim)
{
    std::vector<TFraction> law;
    for (const int weight : FounderPrior(catalogue, model, claim)) {
        law.emplace_back(weight, model.Model.PriorScale);
    }
    return law;
}

struct TParents {
    TLocusModel Model;
    std::vector<TFraction> Dam;
    std::vector<TFraction> Sire;
};

// Ultramel x normal 50% het Amel, 50% het Ultra; Motley 66% het Stripe x normal het Stripe;
// Tessera x Tessera; and five recessive genes 66% het on both parents.
std::vector<TParents> EightLoci(const TGeneticsCatalogue& catalogue)
{
    std::vector<TParents> loci;
    const auto add = [&](const std::string& locus, const TLocusClaim& dam, const TLocusClaim& sire) {
        TLocusModel model = BuildLocusModel(catalogue, catalogue.FindLocus(locus));
        auto damLaw = Law(catalogue, model, dam);
        auto sireLaw = Law(catalogue, model, sire);
        loci.push_back({std::move(model), std::move(damLaw), std::move(sireLaw)});
    };
    const auto look = [&](const char* word) { return catalogue.FindLook(word); };
    add("Albino", {look("Ultramel"), {}, {}}, {kNoLook, {{1, THetCertainty::Half}, {2, THetCertainty::Half}}, {}});
    add("Motley/Stripe", {look("Motley"), {{2, THetCertainty::TwoThirds}}, {}},
        {kNoLook, {{2, THetCertainty::Certain}}, {}});
    add("Tessera", {look("Tessera"), {}, {}}, {look("Tessera"), {}, {}});
    for (const char* locus : {"Anery A", "Hypo", "Bloodred", "Caramel", "Lavender"}) {
        const TLocusClaim possibleHet{kNoLook, {{1, THetCertainty::TwoThirds}}, {}};
        add(locus, possibleHet, possibleHet);
    }
    return loci;
}

void BM_OddsOfEightLoci(benchmark::State& state)
{
    const TGeneticsCatalogue& catalogue = BuiltInGeneticsCatalogue();
    const std::vector<TParents> loci = EightLoci(catalogue);
    std::size_t looks = 0;
    for (auto _ : state) {
        std::vector<TLocusOdds> odds;
        odds.reserve(loci.size());
        for (const TParents& locus : loci) {
            odds.push_back(LooksOfGenotypes(locus.Model, ChildGenotypes(locus.Model, locus.Dam, locus.Sire)));
        }
        const auto babies = CombineLoci(catalogue, odds);
        looks = babies.size();
        benchmark::DoNotOptimize(babies.data());
    }
    state.counters["looks"] = static_cast<double>(looks);
}

BENCHMARK(BM_OddsOfEightLoci)->Unit(benchmark::kMillisecond);

// The same two animals as the keeper types them, through the whole odds:
// the words read, every look named, and the clutch's chances of 15 eggs.
void BM_CatalogueOddsOfEightLoci(benchmark::State& state)
{
    const TGeneticsCatalogue& catalogue = BuiltInGeneticsCatalogue();
    const std::string female = "Ultramel, Motley 66% het Stripe, Tessera, 66% het Anery A, 66% het Hypo, "
                               "66% het Bloodred, 66% het Caramel, 66% het Lavender";
    const std::string male = "50% het Amel, 50% het Ultra, het Stripe, Tessera, 66% het Anery A, 66% het Hypo, "
                             "66% het Bloodred, 66% het Caramel, 66% het Lavender";
    std::size_t looks = 0;
    for (auto _ : state) {
        const clutchcast::TCatalogueOdds odds =
            clutchcast::CalcCatalogueOdds(catalogue, clutchcast::ReadCatalogueWords(catalogue, female, "--female"),
                                          clutchcast::ReadCatalogueWords(catalogue, male, "--male"), 15);
        looks = odds.Phenotypes.size();
        benchmark::DoNotOptimize(odds.Phenotypes.data());
    }
    state.counters["looks"] = static_cast<double>(looks);
}

BENCHMARK(BM_CatalogueOddsOfEightLoci)->Unit(benchmark::kMillisecond);

// Building every locus model of the catalogue, as a program does once.
void BM_BuildEveryLocusModel(benchmark::State& state)
{
    const TGeneticsCatalogue& catalogue = BuiltInGeneticsCatalogue();
    for (auto _ : state) {
        for (int locus = 0; locus < catalogue.LocusCount(); ++locus) {
            const TLocusModel model = BuildLocusModel(catalogue, locus);
            benchmark::DoNotOptimize(model.Model.Transmissions.data());
        }
    }
}

BENCHMARK(BM_BuildEveryLocusModel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
