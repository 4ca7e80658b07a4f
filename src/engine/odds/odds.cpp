#include "engine/odds/odds.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/cross/result_list.h"
#include "engine/genetics/gene_model.h"

namespace clutchcast {

void CheckClutchSize(int clutch)
{
    if (clutch < kMinClutch || clutch > kMaxClutch) {
        throw std::out_of_range("A clutch holds 1 to 100 eggs, not " + std::to_string(clutch));
    }
}

namespace {

// One parent's genotype for one gene from its boxes: visual (2 copies), het
// with a chance of carrying (1 copy, else none), or normal.
std::array<TFraction, 3> ParentGenotypes(unsigned gene, TTraitSet visual, TTraitSet het, const TFraction& carries)
{
    if (visual.Contains(gene)) {
        return {0, 0, 1};
    }
    if (het.Contains(gene)) {
        if (carries < TFraction(0) || carries > TFraction(1)) {
            throw std::invalid_argument("A het's chance lies from 0 to 1, not " + carries.Text());
        }
        return {TFraction(1) - carries, carries, 0};
    }
    return {1, 0, 0};
}

// What one gene does to a baby: exact chances of each class, and the law of
// the per-egg visual chance a over the parents' true genotypes that the
// clutch reckoning needs (see odds.h): at most one point per value of a.
struct TGeneOdds {
    TFraction Visual;
    TFraction Het;
    TFraction HetIfUnseen;  // Het / (Het + normal); zero when Het is
    struct TPoint {
        TFraction VisualChance;  // a
        TFraction Weight;        // the chance of the parents' genotypes giving it
    };
    std::vector<TPoint> Points;  // by ascending a, none of weight zero
};

TGeneOdds GeneOdds(const TGeneJoint& joint)
{
    // A baby's genotype from its parents' through the gene model, the one
    // rule of inheritance the family chances and the planner read too.
    const TGeneModel& model = SimpleRecessiveModel();
    const std::int64_t scale = static_cast<std::int64_t>(model.GameteScale) * model.GameteScale;
    const TFraction one = 1;
    TGeneOdds odds;
    TFraction sum;
    for (int f = 0; f < kGenotypeCount; ++f) {
        for (int m = 0; m < kGenotypeCount; ++m) {
            const TFraction& weight = joint.At(f, m);
            if (weight < TFraction(0)) {
                throw std::invalid_argument("A chance of the parents' genotypes below zero: " + weight.Text());
            }
            sum += weight;
            if (weight.IsZero()) {
                continue;
            }
            const TFraction visual(LookWeight(model, f, m, true), scale);
            odds.Visual += weight * visual;
            odds.Het += weight * TFraction(model.Transmission(f, m, model.Carrier), scale);
            const auto point = std::find_if(odds.Points.begin(), odds.Points.end(),
                                            [&visual](const TGeneOdds::TPoint& p) { return p.VisualChance >= visual; });
            if (point != odds.Points.end() && point->VisualChance == visual) {
                point->Weight += weight;
            } else {
                odds.Points.insert(point, {visual, weight});
            }
        }
    }
    if (!sum.IsOne()) {
        throw std::invalid_argument("The chances of the parents' genotypes add up to " + sum.Text() + ", not 1");
    }
    if (!odds.Het.IsZero()) {
        odds.HetIfUnseen = odds.Het / (one - odds.Visual);
    }
    return odds;
}

void RequireGenes(TTraitSet set)
{
    if ((set.Bits() >> kGeneCount) != 0U) {
        throw std::invalid_argument("Only the nine single genes can be selected");
    }
}

// 1 - (1 - x)^n without cancellation for x near 0 or 1.
double AtLeastOneOf(double x, int n)
{
    if (x >= 1.0) {
        return 1.0;
    }
    return -std::expm1(static_cast<double>(n) * std::log1p(-x));
}

double ClutchChance(TTraitSet shows, const std::array<TGeneOdds, kGeneCount>& genes, int clutch)
{
    // Per gene the points with their factor of p: a for a shown gene, 1 - a
    // for an unshown one.
    std::vector<TClutchLaw> laws(kGeneCount);
    for (unsigned g = 0; g < kGeneCount; ++g) {
        for (const TGeneOdds::TPoint& point : genes[g].Points) {
            const TFraction factor = shows.Contains(g) ? point.VisualChance : TFraction(1) - point.VisualChance;
            laws[g].push_back({point.Weight.ToDouble(), factor.ToDouble()});
        }
    }
    return AtLeastOneInClutch(laws, clutch);
}

// Names every look as the report does with combos folded and phenotypes
// collapsed: one tally entry per look, its visual pairs in trait order, run
// through the same folds and description.
std::vector<std::string> LooksNames(const std::vector<TTraitSet>& looks)
{
    TResultList tally;
    for (const TTraitSet shows : looks) {
        std::string genotype;
        for (unsigned g = 0; g < kGeneCount; ++g) {
            if (shows.Contains(g)) {
                genotype += VisualCode[g];
            }
        }
        tally.SetCountAt(tally.Add(genotype), 1);
    }
    tally.FoldCombos();
    tally.FoldToPhenotype();
    if (static_cast<std::size_t>(tally.Count()) != looks.size()) {
        throw std::logic_error("Two looks folded into one name");
    }
    std::vector<std::string> names;
    names.reserve(looks.size());
    for (int i = 0; i < tally.Count(); ++i) {
        names.push_back(DescribeGenotype(tally.Strings(i)));
    }
    return names;
}

// Higher chance first, then fewer shown genes, then the lower trait indexes.
bool ComesFirst(const TPhenotypeOdds& x, const TPhenotypeOdds& y)
{
    if (x.Chance != y.Chance) {
        return x.Chance > y.Chance;
    }
    const int xCount = std::popcount(x.Shows.Bits());
    const int yCount = std::popcount(y.Shows.Bits());
    if (xCount != yCount) {
        return xCount < yCount;
    }
    // Of two equally large sets, the one holding the lowest index that only
    // one of them holds comes first.
    const unsigned differ = static_cast<unsigned>(x.Shows.Bits()) ^ y.Shows.Bits();
    return differ != 0U && (x.Shows.Bits() & (differ & (0U - differ))) != 0U;
}

// A number with two decimals and the keeper's separator; std::to_chars does
// not depend on the C library's locale.
std::string TwoDecimals(double value, std::string_view decimalSeparator)
{
    std::array<char, 64> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
    if (error != std::errc()) {
        throw std::invalid_argument("Not a number to show");
    }
    std::string text(buffer.data(), end);
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text;
}

// How every chance reads as a percentage: one above zero never reads "0.00"
// ("<0.01") and one short of certainty never "100.00" (">99.99"), so that a
// rare look does not pass for impossible nor an uncertain one for sure.
// rounded: the percentage with two decimals as it would read otherwise.
std::string BoundedPercent(std::string rounded, bool aboveZero, bool belowOne, std::string_view decimalSeparator)
{
    // A bound starts as its one sign character and the number is appended:
    // GCC 12 at -O3 takes ">" + text (a replace at the front) for an
    // overlapping copy and warns with a false -Wrestrict.
    const auto bound = [decimalSeparator](char sign, double value) {
        std::string text(1, sign);
        text += TwoDecimals(value, decimalSeparator);
        return text;
    };
    if (belowOne && rounded == TwoDecimals(100.0, decimalSeparator)) {
        return bound('>', 99.99);
    }
    if (aboveZero && rounded == TwoDecimals(0.0, decimalSeparator)) {
        return bound('<', 0.01);
    }
    return rounded;
}

}  // namespace

THetChances AllCertain()
{
    THetChances chances;
    chances.fill(1);
    return chances;
}

double AtLeastOneInClutch(const std::vector<TClutchLaw>& laws, int clutch)
{
    CheckClutchSize(clutch);
    // Per law the points that leave p above zero. A law with one such point
    // multiplies every term: its weight into shownCarry, its factor into
    // base. The others are enumerated.
    double shownCarry = 1.0;
    double base = 1.0;
    std::vector<const TClutchLaw*> uncertain;
    std::vector<TClutchLaw> kept(laws.size());
    for (std::size_t g = 0; g < laws.size(); ++g) {
        for (const TClutchPoint& point : laws[g]) {
            if (point.Weight < 0.0 || point.Factor < 0.0 || point.Factor > 1.0) {
                throw std::invalid_argument("A clutch law's weight below zero or factor outside 0 to 1");
            }
            if (point.Weight > 0.0 && point.Factor > 0.0) {
                kept[g].push_back(point);
            }
        }
        if (kept[g].empty()) {
            return 0.0;
        }
        if (kept[g].size() == 1) {
            shownCarry *= kept[g][0].Weight;
            base *= kept[g][0].Factor;
        } else {
            uncertain.push_back(&kept[g]);
        }
    }

    // Every combination of the enumerated laws' points, the first law
    // counting fastest: its weight and the per-egg chance.
    const std::size_t k = uncertain.size();
    double sum = 0.0;
    std::vector<std::size_t> digit(k, 0);
    while (true) {
        double weight = 1.0;
        double perEgg = base;
        for (std::size_t i = 0; i < k; ++i) {
            const TClutchPoint& choice = (*uncertain[i])[digit[i]];
            weight *= choice.Weight;
            perEgg *= choice.Factor;
        }
        sum += weight * AtLeastOneOf(perEgg, clutch);
        std::size_t i = 0;
        while (i < k && ++digit[i] == uncertain[i]->size()) {
            digit[i++] = 0;
        }
        if (i == k) {
            break;
        }
    }
    return shownCarry * sum;
}

TPairGenotypes IndependentParents(const TSelection& selection, const THetCertainties& certainties)
{
    RequireGenes(selection.FemaleVisual);
    RequireGenes(selection.FemaleHet);
    RequireGenes(selection.MaleVisual);
    RequireGenes(selection.MaleHet);
    TPairGenotypes parents;
    for (unsigned g = 0; g < kGeneCount; ++g) {
        const auto female = ParentGenotypes(g, selection.FemaleVisual, selection.FemaleHet, certainties.Female[g]);
        const auto male = ParentGenotypes(g, selection.MaleVisual, selection.MaleHet, certainties.Male[g]);
        for (int f = 0; f < kGenotypeCount; ++f) {
            for (int m = 0; m < kGenotypeCount; ++m) {
                parents.at(g).At(f, m) = female.at(static_cast<std::size_t>(f)) * male.at(static_cast<std::size_t>(m));
            }
        }
    }
    return parents;
}

TOddsResult CalcOdds(const TSelection& selection, const THetCertainties& certainties, int clutch)
{
    CheckClutchSize(clutch);
    return CalcPairOdds(IndependentParents(selection, certainties), clutch);
}

TOddsResult CalcPairOdds(const TPairGenotypes& parents, int clutch)
{
    CheckClutchSize(clutch);
    std::array<TGeneOdds, kGeneCount> genes;
    TTraitSet always;
    std::array<unsigned, kGeneCount> maybe{};
    std::size_t maybeCount = 0;
    for (unsigned g = 0; g < kGeneCount; ++g) {
        genes[g] = GeneOdds(parents.at(g));
        if (genes[g].Visual.IsOne()) {
            always.Include(g);
        } else if (!genes[g].Visual.IsZero()) {
            maybe[maybeCount++] = g;
        }
    }

    TOddsResult result;
    result.Clutch = clutch;
    std::vector<TPhenotypeOdds>& phenotypes = result.Phenotypes;
    const std::size_t looks = std::size_t{1} << maybeCount;
    phenotypes.resize(looks);
    std::vector<TTraitSet> shown(looks);
    for (std::size_t mask = 0; mask < looks; ++mask) {
        TTraitSet shows = always;
        for (std::size_t i = 0; i < maybeCount; ++i) {
            if (((mask >> i) & 1U) != 0U) {
                shows.Include(maybe[i]);
            }
        }
        TPhenotypeOdds& odds = phenotypes[mask];
        odds.Shows = shown[mask] = shows;
        TFraction chance = 1;
        for (unsigned g = 0; g < kGeneCount; ++g) {
            const TGeneOdds& gene = genes[g];
            if (shows.Contains(g)) {
                chance *= gene.Visual;
            } else {
                chance *= TFraction(1) - gene.Visual;
                if (!gene.Het.IsZero()) {
                    odds.Hets.push_back({static_cast<int>(g), gene.HetIfUnseen});
                }
            }
        }
        odds.Chance = chance;
        odds.Expected = (TFraction(clutch) * chance).ToDouble();
        odds.AtLeastOne = ClutchChance(shows, genes, clutch);
    }

    std::vector<std::string> names = LooksNames(shown);
    for (std::size_t i = 0; i < looks; ++i) {
        phenotypes[i].Looks = std::move(names[i]);
    }
    std::sort(phenotypes.begin(), phenotypes.end(), ComesFirst);
    return result;
}

std::string LooksName(TTraitSet shows)
{
    RequireGenes(shows);
    return LooksNames({shows}).front();
}

std::string PercentText(const TFraction& chance, std::string_view decimalSeparator)
{
    if (chance < TFraction(0) || chance > TFraction(1)) {
        throw std::invalid_argument("Not a chance: " + chance.Text());
    }
    // Hundredths of a percent, rounded half up on the exact value, as the
    // report's percentages are.
    const mpz_class hundredths = (20000 * chance.Num() + chance.Den()) / (2 * chance.Den());
    const unsigned long whole = hundredths.get_ui();
    std::string text = std::to_string(whole / 100);
    text += decimalSeparator;
    text += static_cast<char>('0' + whole % 100 / 10);
    text += static_cast<char>('0' + whole % 10);
    return BoundedPercent(std::move(text), !chance.IsZero(), !chance.IsOne(), decimalSeparator);
}

std::string PossibleHetsText(const std::vector<TPossibleHet>& hets, std::string_view decimalSeparator)
{
    std::string text;
    for (const TPossibleHet& het : hets) {
        if (!text.empty()) {
            text += ", ";
        }
        if (!het.Chance.IsOne()) {
            text += PercentText(het.Chance, decimalSeparator);
            text += "% ";
        }
        text += "het ";
        text += TraitName.at(static_cast<std::size_t>(het.Gene));
    }
    return text;
}

std::string ExpectedText(const TPhenotypeOdds& look, std::string_view decimalSeparator)
{
    return TwoDecimals(look.Expected, decimalSeparator);
}

std::string AtLeastOneText(double atLeastOne, bool sure, std::string_view decimalSeparator)
{
    return BoundedPercent(TwoDecimals(atLeastOne * 100.0, decimalSeparator), atLeastOne > 0.0, !sure, decimalSeparator);
}

}  // namespace clutchcast
