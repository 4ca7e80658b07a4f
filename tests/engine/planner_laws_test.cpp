// The planner's laws of one target gene against a brute force over the
// parents' allele pairs: each parent passes either of its alleles with
// chance 1/2, so every weight is a count of equally likely gamete pairs. The
// targets are catalogue loci of several alleles (Albino with Amel and Ultra,
// Motley over Stripe), a dominant one (Tessera) and a simple gene; a locus
// of one allele gives exactly the numbers of the window's genes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/genetics/genetics_catalogue.h"
#include "engine/genetics/locus_model.h"
#include "engine/genetics/window_genes.h"
#include "engine/planner/cell_values.h"
#include "engine/planner/planner_laws.h"

namespace clutchcast {
namespace {

using planning::TTargetGene;

std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

const TGeneticsCatalogue& Shipped()
{
    return BuiltInGeneticsCatalogue();
}

int AlleleNamed(const TCatalogueLocus& locus, const std::string& name)
{
    for (std::size_t i = 0; i < locus.Alleles.size(); ++i) {
        if (locus.Alleles[i].Name == name) {
            return static_cast<int>(i) + 1;
        }
    }
    ADD_FAILURE() << "no allele " << name << " in " << locus.Name;
    return 1;
}

struct TLawsCase {
    const char* Name;
    const char* Locus;
    bool Show;                        // must show Word's look; otherwise carry Word's allele
    const char* Word;                 // a look or an allele
    std::vector<std::string> Needed;  // the alleles a gamete must pass for the bounds
    bool FromBoth;                    // a needed allele from each parent
};

void PrintTo(const TLawsCase& row, std::ostream* out)
{
    *out << row.Name;
}

class TargetGeneLaws : public testing::TestWithParam<TLawsCase> {
protected:
    void SetUp() override
    {
        const TLawsCase& row = GetParam();
        const int index = Shipped().FindLocus(row.Locus);
        ASSERT_GE(index, 0) << row.Locus;
        locus_ = &Shipped().Loci[At(index)];
        model_ = BuildLocusModel(Shipped(), index);
        if (row.Show) {
            look_ = Shipped().FindLook(row.Word);
            ASSERT_NE(look_, kNoLook) << row.Word;
            gene_ = planning::TargetLookOf(model_, 0, look_);
        } else {
            allele_ = AlleleNamed(*locus_, row.Word);
            gene_ = planning::TargetAlleleOf(model_, 0, allele_);
        }
        n_ = model_.GenotypeCount();
    }

    // The genotype of two alleles, by search of the pairs.
    [[nodiscard]] int PairGenotype(int x, int y) const
    {
        const std::array<int, 2> pair{std::min(x, y), std::max(x, y)};
        const auto found = std::find(model_.GenotypeAlleles.begin(), model_.GenotypeAlleles.end(), pair);
        return static_cast<int>(found - model_.GenotypeAlleles.begin());
    }
    // The baby of every equally likely gamete pair of two genotypes (4).
    [[nodiscard]] std::vector<int> Babies(int dam, int sire) const
    {
        std::vector<int> babies;
        for (const int x : model_.GenotypeAlleles[At(dam)]) {
            for (const int y : model_.GenotypeAlleles[At(sire)]) {
                babies.push_back(PairGenotype(x, y));
            }
        }
        return babies;
    }
    [[nodiscard]] bool Meets(int genotype) const
    {
        const auto [a, b] = model_.GenotypeAlleles[At(genotype)];
        return GetParam().Show ? model_.GenotypeLook[At(genotype)] == look_ : a == allele_ || b == allele_;
    }
    // A holdback is kept by its look: the locus's looks numbered with the
    // normal one first, then in the catalogue's order.
    [[nodiscard]] std::vector<int> LocusLooks() const
    {
        const std::set<int> looks(model_.GenotypeLook.begin(), model_.GenotypeLook.end());
        return {looks.begin(), looks.end()};
    }
    [[nodiscard]] int LookIndex(int genotype) const
    {
        const std::vector<int> looks = LocusLooks();
        return static_cast<int>(std::find(looks.begin(), looks.end(), model_.GenotypeLook[At(genotype)]) -
                                looks.begin());
    }
    [[nodiscard]] int LookCount() const { return static_cast<int>(LocusLooks().size()); }
    // Of a genotype's two alleles, how many the bounds count.
    [[nodiscard]] int NeededCopies(int genotype) const
    {
        int copies = 0;
        for (const int a : model_.GenotypeAlleles[At(genotype)]) {
            for (const std::string& name : GetParam().Needed) {
                copies += a == AlleleNamed(*locus_, name) ? 1 : 0;
            }
        }
        return copies;
    }

    const TCatalogueLocus* locus_ = nullptr;
    TLocusModel model_;
    TTargetGene gene_;
    int look_ = kNoLook;
    int allele_ = 0;
    int n_ = 0;
};

// Transmissions, what meets the target and the looks, out of the 4 gamete
// pairs of every two parents.
TEST_P(TargetGeneLaws, EveryBabysWeightCountsGametePairs)
{
    ASSERT_EQ(gene_.Genotypes, n_);
    ASSERT_EQ(gene_.Scale, 4);
    for (int d = 0; d < n_; ++d) {
        for (int s = 0; s < n_; ++s) {
            const std::vector<int> babies = Babies(d, s);
            const auto count = [&babies](auto&& fits) {
                return static_cast<int>(std::count_if(babies.begin(), babies.end(), fits));
            };
            for (int h = 0; h < n_; ++h) {
                EXPECT_EQ(gene_.Mendel(d, s, h), count([h](int b) { return b == h; })) << d << " x " << s << ": " << h;
            }
            EXPECT_EQ(gene_.MeetsWeight(d, s), count([this](int b) { return Meets(b); })) << d << " x " << s;
            for (int look = 0; look < LookCount(); ++look) {
                EXPECT_EQ(gene_.LookWeight(d, s, look), count([&](int b) { return LookIndex(b) == look; }))
                    << d << " x " << s << ": look " << look;
            }
        }
    }
}

// A holdback's look is one of the locus's looks, whichever it is: each
// genotype's own, named by the catalogue's number (none for the normal
// one); it meets the target where every genotype of that look does ("het
// Amel": the Ultramel look is Amel/Ultra alone; "Motley": a Motley may be
// Motley/Stripe, so it meets "Motley", not "het Stripe").
TEST_P(TargetGeneLaws, AHoldbacksLookIsOneOfTheLocusLooks)
{
    const std::vector<int> looks = LocusLooks();
    ASSERT_EQ(gene_.LookCount, LookCount());
    EXPECT_EQ(gene_.LookNumbers, looks);
    EXPECT_EQ(gene_.LookNumbers.front(), kNoLook);
    ASSERT_EQ(gene_.Looks.size(), looks.size());
    for (int g = 0; g < n_; ++g) {
        EXPECT_EQ(gene_.LookOfGenotype(g), LookIndex(g)) << model_.Model.GenotypeNames[At(g)];
        EXPECT_EQ(gene_.LookNumbers.at(At(gene_.LookOfGenotype(g))), model_.GenotypeLook[At(g)]);
    }
    for (int look = 0; look < LookCount(); ++look) {
        bool every = true;
        for (int g = 0; g < n_; ++g) {
            every = every && (LookIndex(g) != look || Meets(g));
        }
        EXPECT_EQ(gene_.LookMeets.at(At(look)), every) << "look " << look;
        for (int g = 0; g < n_; ++g) {
            if (LookIndex(g) == look) {
                EXPECT_EQ(gene_.Shown(g), every) << model_.Model.GenotypeNames[At(g)];
            }
        }
    }
}

// The bounds' numbers: each genotype's chance of passing a needed allele, and
// the bound they give on a baby of any two genotypes, which the planner
// averages over the parents' laws.
TEST_P(TargetGeneLaws, TheSharesBoundEveryBabyOfEveryTwoGenotypes)
{
    EXPECT_EQ(gene_.FromBoth, GetParam().FromBoth);
    for (int g = 0; g < n_; ++g) {
        EXPECT_EQ(gene_.Share.at(At(g)) * 2, NeededCopies(g)) << model_.Model.GenotypeNames[At(g)];
    }
    EXPECT_EQ(gene_.Share.at(0), 0.0);  // the normal animal passes nothing the target needs
    for (int h = 0; h < n_; ++h) {
        for (int c = 0; c < n_; ++c) {
            // Out of 4: the baby meets the target in MeetsWeight; the shares
            // in halves give the bound in quarters.
            const int hs = NeededCopies(h);
            const int cs = NeededCopies(c);
            const int bound = GetParam().FromBoth ? hs * cs : std::min(4, 2 * (hs + cs));
            EXPECT_LE(gene_.MeetsWeight(h, c), bound) << h << " x " << c;
        }
    }
}

// Two siblings of any two looks of the locus and their baby; a holdback of
// any look and a partner of any genotype and their baby: out of the gamete
// pairs of both generations.
TEST_P(TargetGeneLaws, SiblingAndPartnerCellsCountBothGenerations)
{
    for (int d = 0; d < n_; ++d) {
        for (int s = 0; s < n_; ++s) {
            const std::vector<int> babies = Babies(d, s);
            for (int male = 0; male < LookCount(); ++male) {
                for (int female = 0; female < LookCount(); ++female) {
                    planning::TSiblingCell expected;
                    for (const int h : babies) {
                        for (const int h2 : babies) {
                            if (LookIndex(h) != male || LookIndex(h2) != female) {
                                continue;
                            }
                            expected.Both += 4;
                            for (const int baby : Babies(h, h2)) {
                                expected.Meets += Meets(baby) ? 1 : 0;
                            }
                        }
                    }
                    const planning::TSiblingCell cell = planning::SiblingCell(gene_, d, s, male, female);
                    const planning::TSiblingCell& kept = gene_.SiblingsAt(gene_.Cell(d, s), male, female);
                    EXPECT_EQ(cell.Both, expected.Both) << d << " x " << s;
                    EXPECT_EQ(cell.Meets, expected.Meets) << d << " x " << s;
                    EXPECT_EQ(kept.Both, cell.Both);
                    EXPECT_EQ(kept.Meets, cell.Meets);
                }
            }
            for (int c = 0; c < n_; ++c) {
                for (int look = 0; look < LookCount(); ++look) {
                    planning::TSiblingCell expected;
                    for (const int h : babies) {
                        if (LookIndex(h) != look) {
                            continue;
                        }
                        expected.Both += 4;
                        for (const int baby : Babies(h, c)) {
                            expected.Meets += Meets(baby) ? 1 : 0;
                        }
                    }
                    const planning::TSiblingCell cell = planning::PartnerCell(gene_, d, s, c, look);
                    const planning::TSiblingCell& kept = gene_.PartnersAt((gene_.Cell(d, s) * At(n_)) + At(c), look);
                    EXPECT_EQ(cell.Both, expected.Both) << d << " x " << s << " with " << c;
                    EXPECT_EQ(cell.Meets, expected.Meets) << d << " x " << s << " with " << c;
                    EXPECT_EQ(kept.Both, cell.Both);
                    EXPECT_EQ(kept.Meets, cell.Meets);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loci, TargetGeneLaws,
    testing::Values(TLawsCase{"AmelShows", "Albino", true, "Amel", {"Amel"}, true},
                    TLawsCase{"UltramelShows", "Albino", true, "Ultramel", {"Amel", "Ultra"}, true},
                    TLawsCase{"UltraShows", "Albino", true, "Ultra", {"Ultra"}, true},
                    TLawsCase{"AmelCarried", "Albino", false, "Amel", {"Amel"}, false},
                    TLawsCase{"UltraCarried", "Albino", false, "Ultra", {"Ultra"}, false},
                    TLawsCase{"MotleyShows", "Motley/Stripe", true, "Motley", {"Motley", "Stripe"}, true},
                    TLawsCase{"StripeShows", "Motley/Stripe", true, "Stripe", {"Stripe"}, true},
                    TLawsCase{"MotleyCarried", "Motley/Stripe", false, "Motley", {"Motley"}, false},
                    TLawsCase{"StripeCarried", "Motley/Stripe", false, "Stripe", {"Stripe"}, false},
                    TLawsCase{"TesseraShows", "Tessera", true, "Tessera", {"Tessera"}, false},
                    TLawsCase{"TesseraCarried", "Tessera", false, "Tessera", {"Tessera"}, false},
                    TLawsCase{"HypoShows", "Hypo", true, "Hypo", {"Hypo"}, true},
                    TLawsCase{"HypoCarried", "Hypo", false, "Hypo", {"Hypo"}, false}),
    [](const testing::TestParamInfo<TLawsCase>& info) { return std::string(info.param.Name); });

void ExpectSameLaws(const TTargetGene& x, const TTargetGene& y)
{
    EXPECT_EQ(x.Genotypes, y.Genotypes);
    EXPECT_EQ(x.Scale, y.Scale);
    EXPECT_EQ(x.Show, y.Show);
    EXPECT_EQ(x.FromBoth, y.FromBoth);
    EXPECT_EQ(x.Meets, y.Meets);
    EXPECT_EQ(x.LookCount, y.LookCount);
    EXPECT_EQ(x.LookOf, y.LookOf);
    EXPECT_EQ(x.LookMeets, y.LookMeets);
    EXPECT_EQ(x.Looks, y.Looks);
    EXPECT_EQ(x.Transmission, y.Transmission);
    EXPECT_EQ(x.Share, y.Share);
    EXPECT_EQ(x.Carrier, y.Carrier);
    EXPECT_EQ(x.Showing, y.Showing);
    for (std::size_t c = 0; c < x.Cells(); ++c) {
        for (int male = 0; male < x.LookCount; ++male) {
            for (int female = 0; female < x.LookCount; ++female) {
                EXPECT_EQ(x.SiblingsAt(c, male, female).Meets, y.SiblingsAt(c, male, female).Meets);
                EXPECT_EQ(x.SiblingsAt(c, male, female).Both, y.SiblingsAt(c, male, female).Both);
            }
        }
    }
    ASSERT_EQ(x.Partners.size(), y.Partners.size());
    for (std::size_t t = 0; t < x.Partners.size(); ++t) {
        EXPECT_EQ(x.Partners[t].Meets, y.Partners[t].Meets);
        EXPECT_EQ(x.Partners[t].Both, y.Partners[t].Both);
    }
}

// A window gene whose locus has one allele, as a catalogue target: the very
// numbers of the gene's own model, to show and to carry.
TEST(PlannerLaws, AOneAlleleLocusIsTheWindowGenesTarget)
{
    int compared = 0;
    for (int gene = 0; gene < kGeneCount; ++gene) {
        const TWindowAllele& window = BuiltInWindowAlleles().at(At(gene));
        if (Shipped().Loci.at(At(window.Locus)).Alleles.size() != 1) {
            continue;
        }
        const TLocusModel model = BuildLocusModel(Shipped(), window.Locus);
        SCOPED_TRACE(TraitName.at(At(gene)));
        ExpectSameLaws(planning::TargetLookOf(model, gene, window.Look), planning::TargetGeneOf(gene, true));
        ExpectSameLaws(planning::TargetAlleleOf(model, gene, window.Allele), planning::TargetGeneOf(gene, false));
        ++compared;
    }
    EXPECT_EQ(compared, 6);
}

// A target no model can hold is refused in one line, naming what is wrong.
TEST(PlannerLaws, ATargetGeneTheModelCannotHoldIsRefused)
{
    const TGeneModel& simple = SimpleRecessiveModel();
    const auto message = [](auto&& build) {
        try {
            build();
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] {
                  (void)planning::TargetGeneFrom(simple, 0, true, {false, true}, {false, true});
              }),
              "a target gene of 3 genotypes needs 3 entries of what meets it and of what shows");
    EXPECT_EQ(message([&] {
                  (void)planning::TargetGeneFrom(simple, 0, true, {false, false, true}, {false, true, true});
              }),
              "a genotype that shows the target gene must meet it");
    TGeneModel wide;
    wide.Shows.assign(planning::kMaxTargetGenotypes + 1, false);
    EXPECT_EQ(message([&] { (void)planning::TargetGeneFrom(wide, 0, true, {}, {}); }),
              "the planner reckons genes of up to 32 genotypes, not 33");
    const TLocusModel albino = BuildLocusModel(Shipped(), Shipped().FindLocus("Albino"));
    const int hypo = Shipped().FindLook("Hypo");
    EXPECT_EQ(message([&] { (void)planning::TargetLookOf(albino, 0, hypo); }),
              "Look " + std::to_string(hypo) + " is not a look of this locus");
    EXPECT_EQ(message([&] { (void)planning::TargetAlleleOf(albino, 0, 3); }),
              "Allele 3 is not a mutant allele of this locus");
    EXPECT_EQ(message([&] { (void)planning::TargetAlleleOf(albino, 0, 0); }),
              "Allele 0 is not a mutant allele of this locus");
}

// A run's cells in place up to a simple gene's count and on the heap beyond
// (a locus of several alleles): the same values either way.
TEST(PlannerLaws, CellsHoldAnyCountInPlaceOrOnTheHeap)
{
    for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{9}, std::size_t{10}, std::size_t{36}}) {
        SCOPED_TRACE(size);
        planning::TCellValues<int, 9> cells(size);
        EXPECT_EQ(cells.size(), size);
        EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), [](int value) { return value == 0; }));
        std::iota(cells.begin(), cells.end(), 1);
        std::vector<int> values(size);
        std::iota(values.begin(), values.end(), 1);
        const planning::TCellValues<int, 9> moved(std::move(values));
        ASSERT_EQ(moved.size(), size);
        for (std::size_t i = 0; i < size; ++i) {
            EXPECT_EQ(cells.at(i), static_cast<int>(i) + 1);
            EXPECT_EQ(moved[i], cells[i]);
        }
        EXPECT_THROW((void)cells.at(size), std::out_of_range);
        const std::size_t other = size == 36 ? 2 : 36;  // across the two
        cells.Assign(other);
        EXPECT_EQ(cells.size(), other);
        EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), [](int value) { return value == 0; }));
    }
}

}  // namespace
}  // namespace clutchcast
