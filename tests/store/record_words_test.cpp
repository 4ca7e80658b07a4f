// What an animal, a plan and a proof say, the words the companion and the
// window both show: the cases where the builders decide something, on
// collections written out record by record.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/family/family_chances.h"
#include "store/animal_words.h"
#include "store/plan_rows.h"
#include "store_test_support.h"

namespace clutchcast::test {
namespace {

// Ids count from 1 in the order the records are written.
class TRecords {
public:
    // Builds one record and hands back its id, which later calls take as dam or sire. Parents
    // therefore have to be added before their offspring. Nothing is checked here, so a test can
    // also write records that contradict each other.
    TAnimalId Add(const std::string& name, TSex sex, std::initializer_list<int> looks = {},
                  std::vector<THetClaim> hets = {}, std::optional<TAnimalId> dam = {},
                  std::optional<TAnimalId> sire = {})
    {
        TAnimal animal;
        // Taken before the push, so the first animal gets 1 and sits at index 0. The tests rely on
        // this when they look up a row at id - 1.
        animal.Id = static_cast<TAnimalId>(collection_.Animals.size() + 1);
        animal.Name = name;
        animal.Sex = sex;
        animal.Looks = Looks(looks);
        animal.Hets = std::move(hets);
        animal.Dam = dam;
        animal.Sire = sire;
        collection_.Animals.push_back(animal);
        return animal.Id;
    }
    // The parents are ids returned by Add. An empty eggs means that the number is not known, which
    // is different from 0.
    void Clutch(TAnimalId dam, TAnimalId sire, std::optional<int> eggs, std::vector<TBabyCount> babies)
    {
        TClutch clutch;
        // Clutches have their own count from 1, independent of the animals' ids.
        clutch.Id = static_cast<TClutchId>(collection_.Clutches.size() + 1);
        clutch.Dam = dam;
        clutch.Sire = sire;
        clutch.Eggs = eggs;
        clutch.Babies = std::move(babies);
        collection_.Clutches.push_back(clutch);
    }
    // Gives write access so that a test can set fields Add has no parameter for, such as the hatch
    // year. Do not keep a reference to a single animal across another Add: the vector may grow and
    // move its elements.
    [[nodiscard]] TCollection& Collection() { return collection_; }

private:
    TCollection collection_;
};

// Shorthand for a baby or a holdback that shows exactly one gene; an empty TLooks stands for a
// normal one.
TLooks Shows(int gene)
{
    return Looks({gene});
}

// --- A row of the table: the possible hets -----------------------------------------

struct THetListCase {
    const char* Name;
    std::function<TAnimalId(TRecords&)> Write;  // the animal asked about
    // The full answer on one line, joined by commas. The table cell must show the same text.
    std::string Text;
    // Differs from Text only when there is a clash, where the explanation shrinks to "records
    // clash".
    std::string ShortText;
    // The same answers as Text, with a newline between them in place of the comma.
    std::string Lines;
    // The highest chance among the answers listed: 0 for an empty list, 1 if a claimed het is in
    // it. A clash adds nothing, so a clash beside a 50% het gives 0.5.
    double Likeliest;
};

class HetListWords : public testing::TestWithParam<THetListCase> { };

// Runs the records through the whole chain: family chances, then the list of hets, then the table
// rows. The comma passed to AnimalRows is the decimal separator, which is why the expected texts
// read "66,67%".
TEST_P(HetListWords, JoinsTheAnswersThatAreNoSureNo)
{
    TRecords records;
    const TAnimalId asked = GetParam().Write(records);
    const TCollection& collection = records.Collection();
    const TFamilyChances chances(collection, {}, &RecordCatalogue());
    const std::vector<THetChance> hets = chances.AllHetChances();
    const std::vector<TAnimalRowWords> rows = AnimalRows(collection, ImpossibleRecords(collection), &hets, ",");
    ASSERT_EQ(rows.size(), collection.Animals.size());
    const TAnimalRowWords& row = rows.at(static_cast<std::size_t>(asked - 1));
    // Stops the test here if the row has no hets, because the checks below dereference it.
    ASSERT_TRUE(row.Hets);
    EXPECT_EQ(row.Hets->Text, GetParam().Text);
    EXPECT_EQ(AnimalCellText(TAnimalColumn::Hets, row), GetParam().Text);
    EXPECT_EQ(row.Hets->ShortText, GetParam().ShortText);
    EXPECT_EQ(row.Hets->Lines, GetParam().Lines);
    EXPECT_DOUBLE_EQ(row.Hets->Likeliest, GetParam().Likeliest);

    // Not reckoned: the same row, without hets.
    const std::vector<TAnimalRowWords> plain = AnimalRows(collection, ImpossibleRecords(collection), nullptr, ",");
    EXPECT_FALSE(plain.at(static_cast<std::size_t>(asked - 1)).Hets);
    EXPECT_EQ(AnimalCellText(TAnimalColumn::Hets, plain.at(static_cast<std::size_t>(asked - 1))), "");
}

// Shared by Text and Lines of the clash case, which both carry the full explanation; only
// ShortText cuts it down.
const std::string kClash = "Amel: these records cannot all be true: Red shows Amel";

INSTANTIATE_TEST_SUITE_P(
    Cases, HetListWords,
    testing::Values(THetListCase{"NoneAtAll", [](TRecords& r) { return r.Add("Bolt", TSex::Male); }, "", "", "", 0.0},
                    THetListCase{"AClaimInGeneOrderWithTheSeparator",
                                 [](TRecords& r) {
                                     // A 66% claim stands for two thirds and is printed as the
                                     // reckoned 66,67%. A certain claim gets no number but the
                                     // word "(claimed)".
                                     return r.Add("Peach", TSex::Female, {},
                                                  {{kAmel, THetCertainty::TwoThirds}, {kHypo, THetCertainty::Certain}});
                                 },
                                 "66,67% het Amel, het Hypo (claimed)", "66,67% het Amel, het Hypo (claimed)",
                                 "66,67% het Amel\nhet Hypo (claimed)", 1.0},
                    THetListCase{
                        "AClashShortInTheCellWholeInTheLines",
                        [](TRecords& r) {
                            const TAnimalId dam = r.Add("Peach", TSex::Female, {}, {{kHypo, THetCertainty::Half}});
                            const TAnimalId sire = r.Add("Bolt", TSex::Male);
                            // Red shows Amel, which takes a copy from both parents, yet neither
                            // Peach nor Bolt claims or shows it. That contradiction is what
                            // produces the clash on the parents.
                            r.Add("Red", TSex::Male, {kAmel}, {}, dam, sire);
                            // The question is about Peach, the first record, and not about Red,
                            // who was added last and caused the clash.
                            return dam;
                        },
                        kClash + ", 50,00% het Hypo", "Amel: records clash, 50,00% het Hypo",
                        kClash + "\n50,00% het Hypo", 0.5}),
    [](const testing::TestParamInfo<THetListCase>& info) { return std::string(info.param.Name); });

TEST(AnimalRowWords, NamesTheParentsAndMarksWhatCannotBeTrue)
{
    TRecords records;
    const TAnimalId dam = records.Add("Peach", TSex::Female);
    const TAnimalId sire = records.Add("Bolt", TSex::Male);
    records.Add("Red", TSex::Unknown, {kAmel}, {}, dam, sire);
    // back() is Red, since his Add was the last one; these lines must stay before any further Add.
    records.Collection().Animals.back().Hatched = 2021;
    records.Collection().Animals.back().Status = TStatus::Holdback;
    // No hets are passed, so the fourth cell expected below is empty.
    const std::vector<TAnimalRowWords> rows =
        AnimalRows(records.Collection(), ImpossibleRecords(records.Collection()), nullptr, ".");
    // The cells in the order of TAnimalColumn. The loop turns the heading's index into a column,
    // so headings, enum and this list have to stay in step; a ninth heading would make at() throw.
    const std::vector<std::string> red = {"Red", "unknown", "Amel", "", "2021", "holdback", "Peach", "Bolt"};
    for (std::size_t column = 0; column < kAnimalHeadings.size(); ++column) {
        EXPECT_EQ(AnimalCellText(static_cast<TAnimalColumn>(column), rows.at(2)), red.at(column))
            << kAnimalHeadings.at(column);
    }
    // A founder without a year has empty cells, with no dash or other filler in them.
    EXPECT_EQ(rows.at(0).Dam, "");
    EXPECT_EQ(rows.at(0).Hatched, "");
    EXPECT_EQ(rows.at(0).Impossible, "");
}

// --- The card -------------------------------------------------------------------------

TEST(AnimalCardWords, FamilyFirstSeenFirstAndClutchDetails)
{
    TRecords records;
    const TAnimalId peach = records.Add("Peach", TSex::Female, {}, {{kHypo, THetCertainty::Certain}});
    const TAnimalId bolt = records.Add("Bolt", TSex::Male, {kAmel});
    const TAnimalId dusk = records.Add("Dusk", TSex::Male);
    // This id is not kept: Ember is the fourth record, and the test asks for her as 4 further
    // down.
    records.Add("Ember", TSex::Female, {kAmel}, {}, peach, bolt);
    records.Add("Flint", TSex::Male, {}, {}, peach, bolt);
    // Dusk's clutch is recorded before Bolt's, yet Bolt is expected first among the mates. He is
    // already met as the sire of Ember and Flint, and the offspring are gone through before the
    // clutches.
    records.Clutch(peach, dusk, 5, {{{}, 4}, {Shows(kHypo), 1}});
    // No egg count and no babies, so this clutch must give empty details and not "0 eggs".
    records.Clutch(peach, bolt, std::nullopt, {});
    const TCollection& collection = records.Collection();
    const TFamilyChances chances(collection, {}, &RecordCatalogue());

    const std::optional<TAnimalWords> card = AnimalCardWords(collection, &chances, peach, ".");
    ASSERT_TRUE(card);
    // The summary repeats what the record says: the claimed Hypo is in it, while the Amel forced
    // by her daughter appears only under Genes.
    EXPECT_EQ(card->Summary, "female, normal, het Hypo (claimed), active");
    EXPECT_EQ(card->Dam, nullptr);
    ASSERT_EQ(card->Mates.size(), 2U);  // Bolt once, though the sire of two and of a clutch
    EXPECT_EQ(card->Mates[0]->Name, "Bolt");
    EXPECT_EQ(card->Mates[1]->Name, "Dusk");
    ASSERT_EQ(card->Offspring.size(), 2U);
    EXPECT_EQ(card->Offspring[1]->Name, "Flint");
    ASSERT_EQ(card->Clutches.size(), 2U);
    EXPECT_EQ(card->Clutches[0].Sire->Name, "Dusk");
    // The details open with a comma because they are appended to the words for the pair. Different
    // kinds of babies are parted by semicolons.
    EXPECT_EQ(card->Clutches[0].Details, ", 5 eggs, counted 4 normal; 1 Hypo");
    EXPECT_EQ(card->Clutches[1].Details, "");

    // Ember shows Amel, so Peach must carry it: the clash names her to record.
    ASSERT_EQ(card->Genes.size(), 2U);
    // Amel comes before Hypo and has an entry although Peach's own record does not mention it; the
    // evidence from her offspring is enough.
    const TGeneWords& amel = card->Genes[0];
    EXPECT_EQ(amel.Trait, "Amel");
    // Her record alone gives Amel no chance at all. The sentence is left open at "now " and is
    // finished by Now.
    EXPECT_EQ(amel.Head, "het Amel: 0.00% (0) from its claims or parents alone, now ");
    // rfind with position 0 can match only at the start, so this tests for a prefix and leaves the
    // rest of the explanation free.
    EXPECT_EQ(amel.Now.rfind("Peach must carry Amel", 0), 0U) << amel.Now;
    ASSERT_EQ(amel.MustCarry.size(), 1U);
    EXPECT_EQ(amel.MustCarry[0]->Name, "Peach");

    const std::optional<TAnimalWords> ember = AnimalCardWords(collection, &chances, 4, ".");
    ASSERT_TRUE(ember);
    EXPECT_EQ(ember->Dam->Name, "Peach");
    EXPECT_EQ(ember->Sire->Name, "Bolt");
    EXPECT_TRUE(ember->Mates.empty());
}

TEST(AnimalCardWords, TheMovesOfAChanceAndNoGenesUnreckoned)
{
    TRecords records;
    const TAnimalId peach = records.Add("Peach", TSex::Female, {}, {{kAmel, THetCertainty::TwoThirds}});
    const TAnimalId red = records.Add("Red", TSex::Male, {kAmel});
    // Twelve eggs but ten counted babies: the reckoning below uses the ten that were seen, and the
    // two others say nothing.
    records.Clutch(peach, red, 12, {{{}, 10}});
    const TCollection& collection = records.Collection();
    const TFamilyChances chances(collection, {}, &RecordCatalogue());

    const std::optional<TAnimalWords> card = AnimalCardWords(collection, &chances, peach, ",");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Summary, "female, normal, 66% het Amel, active");
    ASSERT_EQ(card->Genes.size(), 1U);
    EXPECT_EQ(card->Genes[0].Head, "het Amel: 66,67% (2/3) from its claims or parents alone, now ");
    // Red shows Amel, so a carrying Peach gives a baby without it half of the time, ten in a row
    // with 1/1024. Against her claim of 2/3 that is (2/3 × 1/1024) to 1/3, or 2 to 1024, which
    // makes 2/1026 = 1/513.
    EXPECT_EQ(card->Genes[0].Now, "0,19% (1/513)");
    ASSERT_EQ(card->Genes[0].Moves.size(), 1U);
    // The clutch is the only evidence, so leaving it out brings back the 66,67% of the claim.
    EXPECT_EQ(card->Genes[0].Moves[0].Line, "10 babies not showing Amel from Peach \u00d7 Red (without it 66,67%)");
    EXPECT_TRUE(card->Genes[0].MustCarry.empty());

    // Without chances the card is still made, only without genes. An empty result is kept for an
    // id that is not in the collection, as with 99 below.
    const std::optional<TAnimalWords> unreckoned = AnimalCardWords(collection, nullptr, peach, ",");
    ASSERT_TRUE(unreckoned);
    EXPECT_TRUE(unreckoned->Genes.empty());
    EXPECT_FALSE(AnimalCardWords(collection, &chances, 99, ","));
}

// --- Plans and proofs ---------------------------------------------------------------

TEST(PlanRowWords, ClutchChancesPartnersAndTheLimit)
{
    TRecords records;
    const TAnimalId ember = records.Add("Ember", TSex::Female, {kAmel});
    const TAnimalId bolt = records.Add("Bolt", TSex::Male, {kAmel});
    TPlanResult plan;
    // A chance of exactly 1 may be printed as 100,00%.
    plan.Pairings.push_back({ember, bolt, TFraction(1), 1.0});
    // Rounded to two places this would also read 100,00%, so a value just short of certain has to
    // become ">99,99%".
    plan.Pairings.push_back({ember, bolt, TFraction(1, 4), 0.99999999});
    THoldbackPlan sibling;
    sibling.Female = ember;
    sibling.Male = bolt;
    sibling.HoldbackSex = TSex::Male;
    sibling.HoldbackLooks = Shows(kAmel);
    sibling.PartnerLooks = Shows(kAmel);
    sibling.Chance = TFraction(1, 16);
    sibling.HoldbackChance = 1.0;  // never "100.00%": a clutch may hold no holdback
    // This is 0.0001%, which would round to 0,00%. A plan that can succeed must not look
    // impossible, hence "<0,01%".
    sibling.PlanChance = 0.000001;
    // Same plan, but with an animal of the collection as the partner. Leaving Partner unset, as in
    // sibling, means that the holdback is paired with a sibling from the same clutch.
    THoldbackPlan kept = sibling;
    kept.Partner = ember;
    // Three plans against a limit of 2 in the next call, so the last one has to be cut off.
    plan.Plans = {sibling, kept, kept};

    const TPlanRowsWords rows = PlanRows(records.Collection(), plan, ",", 2);
    ASSERT_EQ(rows.Pairings.size(), 2U);
    EXPECT_EQ(rows.Pairings[0].AtLeastOne, "100,00%");
    EXPECT_EQ(rows.Pairings[1].AtLeastOne, ">99,99%");
    EXPECT_EQ(rows.Pairings[1].Percent, "25,00%");
    EXPECT_EQ(PairingCellText(TPairingColumn::Chance, rows.Pairings[1]), "1/4");
    ASSERT_EQ(rows.Plans.size(), 2U);
    // In the order of TPlanColumn: plan chance, chance as percent and as fraction, holdback
    // chance, pair, holdback, partner. The 1/16 gives the 6,25%.
    const std::vector<std::string> first = {
        "<0,01%", "6,25%", "1/16", ">99,99%", "Ember \u00d7 Bolt", "male, Amel", "sibling holdback (Amel)"};
    for (std::size_t column = 0; column < kPlanHeadings.size(); ++column) {
        EXPECT_EQ(PlanCellText(static_cast<TPlanColumn>(column), rows.Plans[0]), first.at(column))
            << kPlanHeadings.at(column);
    }
    // A sibling partner has no name, so its looks are given to say which one to keep. A kept
    // animal is identified by its name and its looks stay empty.
    EXPECT_EQ(rows.Plans[0].PartnerName, "sibling holdback");
    EXPECT_EQ(rows.Plans[0].PartnerLooks, "Amel");
    EXPECT_EQ(rows.Plans[1].Partner, "Ember");
    EXPECT_EQ(rows.Plans[1].PartnerLooks, "");
    // Without the last argument there is no cut at two, and all three plans come back.
    EXPECT_EQ(PlanRows(records.Collection(), plan, ",").Plans.size(), 3U);
}

TEST(ProofWords, HeadlineRowsAndHeadings)
{
    TRecords records;
    const TAnimalId bolt = records.Add("Bolt", TSex::Male);
    TProofResult proof;
    proof.Chance = TFraction(2, 3);
    proof.Mates.push_back({bolt, 0.666, 5, 7, TFraction(1, 513)});
    const std::vector<TProofMateWords> rows = ProofMateRows(records.Collection(), proof, ".");
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].Name, "Bolt");
    // 0.666 is printed as it stands and not drawn to the nearby 2/3, which would read 66.67%.
    EXPECT_EQ(rows[0].ProofChance, "66.60%");
    EXPECT_EQ(rows[0].AfterNone, "0.19% (1/513)");
    // The fraction is also available alone, without the percentage of the line above.
    EXPECT_EQ(rows[0].ExactAfterNone, "1/513");
    // The headline takes its chance from proof.Chance and not from the mates.
    EXPECT_EQ(ProofHeadline("Peach", proof, "Amel", "."), "Peach: 66.67% (2/3) het Amel");
    EXPECT_EQ(NoProvingMate("Peach", "Amel"), "No kept mate can show whether Peach carries Amel.");
    // The number goes into this heading only; the one for AfterNone is given the same 10 and
    // ignores it.
    EXPECT_EQ(ProofHeading(TProofColumn::ProofChance, 10), "Proof in 10");
    EXPECT_EQ(ProofHeading(TProofColumn::AfterNone, 10), "If none shows");
}

}  // namespace
}  // namespace clutchcast::test
