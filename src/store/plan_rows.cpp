/*
 * Turns planner and proof results into the finished text that the front ends show, so that each
 * number is worded in one place. PlanRows and ProofMateRows each build a name index from the
 * collection, then copy every result into a row of strings, keeping the order the result came in.
 * Exact fractions give the per-egg texts, while chances held as doubles go through ClutchPercent.
 * The cell and heading functions then map a column to one ready string and compute no chance
 * themselves. Nothing is kept between calls.
 */
#include "store/plan_rows.h"

#include <algorithm>

#include "engine/family/id_index.h"
#include "engine/odds/odds.h"
#include "engine/words/family_texts.h"
#include "engine/words/readable_chance.h"
#include "store/record_words.h"
#include "store/trait_text.h"

namespace clutchcast {

namespace {

// "33.33% (1/3)".
std::string ChanceWithFraction(const TFraction& chance, std::string_view decimalSeparator)
{
    return ChanceText(chance, decimalSeparator) + " (" + ReadableFraction(chance, decimalSeparator) + ")";
}

// A chance over a clutch: below certainty it never reads "100.00%" unless sure.
std::string ClutchPercent(double chance, bool sure, std::string_view decimalSeparator)
{
    return AtLeastOneText(chance, sure, decimalSeparator) + "%";
}

}  // namespace

TPlanRowsWords PlanRows(const TCollection& collection, const TPlanResult& plan, std::string_view decimalSeparator,
                        std::size_t planLimit)
{
    const TAnimalIndex names(collection);
    TPlanRowsWords rows;
    rows.Pairings.reserve(plan.Pairings.size());
    for (const TDirectPairing& pairing : plan.Pairings) {
        TPairingWords row;
        row.Female = pairing.Female;
        row.Male = pairing.Male;
        row.FemaleName = names.NameOf(pairing.Female);
        row.MaleName = names.NameOf(pairing.Male);
        row.Chance = ReadableFraction(pairing.Chance, decimalSeparator);
        row.ExactChance = pairing.Chance.Text();
        row.Percent = ChanceText(pairing.Chance, decimalSeparator);
        // Certainty is taken from the exact per-egg fraction, because the double can round up to a
        // full hundred. With 1/4 per egg and 40 eggs the chance is 1 - 0.75^40, about 0.99999,
        // which two decimals alone would show as 100.00%.
        row.AtLeastOne = ClutchPercent(pairing.AtLeastOne, pairing.Chance.IsOne(), decimalSeparator);
        rows.Pairings.push_back(std::move(row));
    }
    // Nothing is sorted here, so a limit keeps whichever plans the result lists first: of three
    // plans, a limit of 2 gives the first two and a limit of 5 gives all three.
    const std::size_t plans = planLimit == 0 ? plan.Plans.size() : std::min(planLimit, plan.Plans.size());
    rows.Plans.reserve(plans);
    for (std::size_t at = 0; at < plans; ++at) {
        const THoldbackPlan& step = plan.Plans[at];
        TPlanWords row;
        row.Female = step.Female;
        row.Male = step.Male;
        row.FemaleName = names.NameOf(step.Female);
        row.MaleName = names.NameOf(step.Male);
        // A plan's chances come with no exact fraction for the whole clutch, so they are worded as
        // not sure.
        row.PlanChance = ClutchPercent(step.PlanChance, false, decimalSeparator);
        row.Percent = ChanceText(step.Chance, decimalSeparator);
        row.Chance = ReadableFraction(step.Chance, decimalSeparator);
        row.ExactChance = step.Chance.Text();
        row.HoldbackChance = ClutchPercent(step.HoldbackChance, false, decimalSeparator);
        // Joins names already set in this row, so it has to stay below them; the escape is the
        // multiplication sign.
        row.FirstPairing = row.FemaleName + " \u00d7 " + row.MaleName;
        row.HoldbackSex = SexWord(step.HoldbackSex);
        row.HoldbackLooks = LooksText(step.HoldbackLooks);
        row.Holdback = row.HoldbackSex + ", " + row.HoldbackLooks;
        if (step.Partner) {
            row.PartnerName = names.NameOf(*step.Partner);
            row.Partner = row.PartnerName;
        } else {
            // With no partner animal to name, the words describe a sibling by its looks. Partner
            // is put together last, from the two fields above it.
            row.PartnerName = "sibling holdback";
            row.PartnerLooks = LooksText(step.PartnerLooks);
            row.Partner = row.PartnerName + " (" + row.PartnerLooks + ")";
        }
        rows.Plans.push_back(std::move(row));
    }
    return rows;
}

// The result refers into the row, so the row must outlive it. The last column leaves the switch by
// break, which gives every path a return without a default case that would hide a newly added
// column from compiler warnings.
const std::string& PairingCellText(TPairingColumn column, const TPairingWords& row)
{
    switch (column) {
    case TPairingColumn::Female:
        return row.FemaleName;
    case TPairingColumn::Male:
        return row.MaleName;
    case TPairingColumn::Chance:
        return row.Chance;
    case TPairingColumn::Percent:
        return row.Percent;
    case TPairingColumn::AtLeastOne:
        break;
    }
    return row.AtLeastOne;
}

// Works as PairingCellText does, with the same tie to the row's lifetime.
const std::string& PlanCellText(TPlanColumn column, const TPlanWords& row)
{
    switch (column) {
    case TPlanColumn::PlanChance:
        return row.PlanChance;
    case TPlanColumn::Percent:
        return row.Percent;
    case TPlanColumn::Chance:
        return row.Chance;
    case TPlanColumn::HoldbackChance:
        return row.HoldbackChance;
    case TPlanColumn::FirstPairing:
        return row.FirstPairing;
    case TPlanColumn::Holdback:
        return row.Holdback;
    case TPlanColumn::Partner:
        break;
    }
    return row.Partner;
}

// An empty list of mates gives an empty vector; NoProvingMate has the sentence for that case.
std::vector<TProofMateWords> ProofMateRows(const TCollection& collection, const TProofResult& proof,
                                           std::string_view decimalSeparator)
{
    const TAnimalIndex names(collection);
    std::vector<TProofMateWords> rows;
    rows.reserve(proof.Mates.size());
    for (const TProofMate& mate : proof.Mates) {
        TProofMateWords row;
        row.Mate = mate.Mate;
        row.Name = names.NameOf(mate.Mate);
        row.ProofChance = ClutchPercent(mate.ProofChance, false, decimalSeparator);
        row.AfterNone = ChanceWithFraction(mate.AfterNone, decimalSeparator);
        row.ExactAfterNone = mate.AfterNone.Text();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string ProofHeadline(std::string_view name, const TProofResult& proof, std::string_view trait,
                          std::string_view decimalSeparator)
{
    return std::string(name) + ": " + ChanceWithFraction(proof.Chance, decimalSeparator) +
           (proof.Homozygous ? " homozygous " : " het ") + std::string(trait);
}

std::string NoProvingMate(std::string_view name, std::string_view trait, bool homozygous)
{
    return "No kept mate can show whether " + std::string(name) +
           (homozygous ? " holds " + std::string(trait) + " twice." : " carries " + std::string(trait) + ".");
}

// The clutch size appears only in the proof chance's heading and is ignored for the others.
// TProofMateWords has no text for the two egg columns, so a caller that shows them brings its own
// cells.
std::string ProofHeading(TProofColumn column, int clutch)
{
    switch (column) {
    case TProofColumn::Mate:
        return "Mate";
    case TProofColumn::ProofChance:
        return "Proof in " + std::to_string(clutch);
    case TProofColumn::Eggs95:
        return "Eggs for 95%";
    case TProofColumn::Eggs99:
        return "Eggs for 99%";
    case TProofColumn::AfterNone:
        break;
    }
    return "If none shows";
}

}  // namespace clutchcast
