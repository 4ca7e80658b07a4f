// The family chances checked from first principles (each chance worked out
// by hand as an exact fraction) and against a brute-force enumeration of
// every genotype of every animal of small families with loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/family/family_chances.h"
#include "engine/family/family_pair_odds.h"
#include "engine/words/family_texts.h"

namespace clutchcast {
namespace {

// Small collections of animals, clutches and het claims are turned into TFamilyChances, whose
// exact answers are then compared with known fractions, messages and joint tables. The hand-worked
// tests write their collection through TFamily and read the results through Exact and
// VisualBabyChance. The seeded tests draw a consistent collection with RandomFamily and put the
// same question to TBruteForce, matching the two by an animal's position in the list. A collection
// has to be complete before the TFamilyChances for it is built, so tests that change a record
// build a new one afterwards. Genotypes are counted as copies of the gene throughout: 0 is none, 1
// is het, 2 shows it.
constexpr int kAmel = 0;
constexpr int kHypo = 6;

// Without a catalogue a look's number is its gene's trait index.
TLooks LooksOf(std::initializer_list<int> genes)
{
    TLooks looks;
    for (const int gene : genes) {
        looks.Include(gene);
    }
    return looks;
}

// A collection written out animal by animal; ids count from 1.
class TFamily {
public:
    TAnimalId Founder(const std::string& name, TSex sex, TLooks looks = {}, std::vector<THetClaim> hets = {})
    {
        TAnimal animal;
        // The id is taken before the animal is pushed, so the first animal gets 1 and an animal's
        // index is its id minus one. Hatched depends on this.
        animal.Id = static_cast<TAnimalId>(collection_.Animals.size() + 1);
        animal.Name = name;
        animal.Sex = sex;
        animal.Looks = std::move(looks);
        animal.Hets = std::move(hets);
        collection_.Animals.push_back(animal);
        return animal.Id;
    }
    // Adds the animal through Founder and then fills in both parents on the record just pushed.
    // The parent ids are not checked here, which lets a test name a parent that does not exist.
    TAnimalId Baby(const std::string& name, TSex sex, TAnimalId dam, TAnimalId sire, TLooks looks = {},
                   std::vector<THetClaim> hets = {})
    {
        const TAnimalId id = Founder(name, sex, std::move(looks), std::move(hets));
        collection_.Animals.back().Dam = dam;
        collection_.Animals.back().Sire = sire;
        return id;
    }
    // Clutch ids count from 1 separately from animal ids. The babies here are counts per look and
    // get no animal record of their own, unlike those added with Baby.
    TClutchId Clutch(TAnimalId dam, TAnimalId sire, std::string laid, std::vector<TBabyCount> babies)
    {
        TClutch clutch;
        clutch.Id = static_cast<TClutchId>(collection_.Clutches.size() + 1);
        clutch.Dam = dam;
        clutch.Sire = sire;
        clutch.Laid = std::move(laid);
        clutch.Babies = std::move(babies);
        collection_.Clutches.push_back(clutch);
        return clutch.Id;
    }
    // at() throws for an id outside the collection; id 0 becomes a huge index after the cast and
    // is refused as well.
    void Hatched(TAnimalId id, int year) { collection_.Animals.at(static_cast<std::size_t>(id - 1)).Hatched = year; }
    [[nodiscard]] const TCollection& Collection() const { return collection_; }

private:
    TCollection collection_;
};

TFraction Exact(const TGeneAnswer& answer)
{
    // This has to be EXPECT and not ASSERT, because ASSERT returns without a value and so needs a
    // void function. An answer that is not exact is recorded as a failure with its message, and
    // the caller's comparison still runs.
    EXPECT_EQ(answer.Kind, TAnswerKind::Exact) << answer.Message;
    return answer.Chance;
}

// The chance that a baby of the pair shows a simple recessive gene.
TFraction VisualBabyChance(const TJoint& joint)
{
    TFraction chance;
    for (int f = 0; f < 3; ++f) {
        for (int m = 0; m < 3; ++m) {
            // A parent with f copies passes the gene with chance f/2, so both pass it with f/2 x
            // m/2 = f*m/4. Two hets give 1/4, a showing parent with a het gives 2/4, and a parent
            // without the gene gives 0.
            chance += joint.At(f, m) * TFraction(f * m, 4);
        }
    }
    return chance;
}

// --- From first principles ----------------------------------------------------

TEST(FamilyChances, SiblingsOfA66PercentHetMotherAndTheirBaby)
{
    TFamily family;
    const auto mother = family.Founder("Peach", TSex::Female, {}, {{kAmel, THetCertainty::TwoThirds}});
    // A founder with neither look nor claim is taken to have no copies, so whatever the babies
    // carry can come from Peach alone.
    const auto father = family.Founder("Bolt", TSex::Male);
    const auto sister = family.Baby("Fern", TSex::Female, mother, father);
    const auto brother = family.Baby("Flint", TSex::Male, mother, father);
    const TFamilyChances chances(family.Collection());

    EXPECT_EQ(Exact(chances.HetChance(mother, kAmel)), TFraction(2, 3));
    // Peach is het with 2/3 and passes the gene half the time: 2/3 x 1/2 = 1/3.
    EXPECT_EQ(Exact(chances.HetChance(sister, kAmel)), TFraction(1, 3));
    EXPECT_EQ(Exact(chances.HetChance(brother, kAmel)), TFraction(1, 3));
    EXPECT_EQ(Exact(chances.HetChance(father, kAmel)), TFraction(0));
    const auto joint = chances.PairJoint(sister, brother, kAmel);
    ASSERT_EQ(joint.Kind, TAnswerKind::Exact);
    EXPECT_EQ(joint.At(1, 1), TFraction(1, 6));  // both het only when the mother is
    // Both are het with 2/3 x 1/2 x 1/2 = 1/6, and two hets give a showing baby a quarter of the
    // time: 1/6 x 1/4 = 1/24.
    EXPECT_EQ(VisualBabyChance(joint), TFraction(1, 24));
    // Here the mother is one of the pair: she is het with 2/3 and her son then with 1/2, so 2/3 x
    // 1/2 x 1/4 = 1/12.
    EXPECT_EQ(VisualBabyChance(chances.PairJoint(mother, brother, kAmel)), TFraction(1, 12));
}

// The pair odds of two siblings take the family's joint law, not the
// product of their own chances (1/3 x 1/3 x 1/4 = 1/36).
TEST(FamilyChances, PairOddsOfSiblingsAreTheFamilysAndAClashIsNamed)
{
    TFamily family;
    const auto mother = family.Founder("Peach", TSex::Female, {}, {{kAmel, THetCertainty::TwoThirds}});
    const auto father = family.Founder("Bolt", TSex::Male);
    const auto sister = family.Baby("Fern", TSex::Female, mother, father);
    const auto brother = family.Baby("Flint", TSex::Male, mother, father);
    // Another family, whose records cannot all be true.
    const auto ann = family.Founder("Ann", TSex::Female);
    const auto ben = family.Founder("Ben", TSex::Male);
    // Ann and Ben are both silent founders, so an Amel baby of theirs has chance zero and this
    // family clashes. The family of Peach and Bolt shares no animal with it and must still give
    // odds.
    family.Clutch(ann, ben, "2025-05-02", {{LooksOf({kAmel}), 1}});
    const TFamilyChances chances(family.Collection());

    const TOddsResult odds = CalcFamilyPairOdds(chances, sister, brother);
    TFraction amel;
    // More than one phenotype may include Amel, so the chances of all that contain it are added up
    // before the comparison.
    for (const TPhenotypeOdds& look : odds.Phenotypes) {
        if (look.Shows.Contains(kAmel)) {
            amel = amel + look.Chance;
        }
    }
    EXPECT_EQ(amel, TFraction(1, 24));
    // A plain try block is used because the text of the error is checked as well as its type. FAIL
    // returns from the test without throwing, so a missing error cannot end up in the catch below.
    try {
        static_cast<void>(CalcFamilyPairOdds(chances, ann, ben));
        FAIL() << "a clashing family gave odds";
    } catch (const TPairOddsError& error) {
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // that the message starts with this text.
        EXPECT_EQ(std::string(error.what()).rfind("the pair's odds cannot be reckoned: Amel: these records", 0), 0U)
            << error.what();
    }
    // The why is headed by the gene; its clash does not name it again.
    const TGeneAnswer clash = chances.HetChance(ann, kAmel);
    ASSERT_EQ(clash.Kind, TAnswerKind::Clash);
    EXPECT_EQ(clash.Message.rfind("Amel: these records cannot all be true: ", 0), 0U) << clash.Message;
    EXPECT_EQ(WhyChanceText(clash, "."), clash.Message.substr(std::string("Amel: ").size()));
}

// A bought-in male with no claim whose babies with a het female show Amel:
// his silence alone makes the records impossible, so they prove he carries
// Amel, and the answer says that, with the babies that prove it.
TEST(FamilyChances, ASilentFounderThatMustCarryIsProvenByItsBabies)
{
    {
        TFamily family;
        const auto maple = family.Founder("Maple", TSex::Female, {}, {{kAmel, THetCertainty::Certain}});
        const auto blaze = family.Founder("Blaze", TSex::Male);
        family.Clutch(maple, blaze, "2025-05-02", {{LooksOf({kAmel}), 2}});
        const TFamilyChances chances(family.Collection());
        // The question is about Maple, yet the message names Blaze: a clash belongs to the
        // family's records for the gene, not to the animal that was asked about.
        const TGeneAnswer answer = chances.HetChance(maple, kAmel);
        ASSERT_EQ(answer.Kind, TAnswerKind::Clash);
        EXPECT_EQ(answer.Message, "Amel: Blaze must carry Amel: his clutch with Maple, 2025-05-02, gave Amel babies");
        // The record is looked up by its MustCarry flag and not by its place in the list. The
        // ASSERT that follows keeps a missing one from being dereferenced.
        const auto proven = std::find_if(answer.ClashRecords.begin(), answer.ClashRecords.end(),
                                         [](const TRecordNote& note) { return note.MustCarry; });
        ASSERT_NE(proven, answer.ClashRecords.end());
        EXPECT_EQ(proven->Animal, blaze);
    }
    {
        TFamily family;
        const auto maple = family.Founder("Maple", TSex::Female, {}, {{kAmel, THetCertainty::Certain}});
        const auto blaze = family.Founder("Blaze", TSex::Male);
        // The same proof from a kept baby instead of a counted clutch. There is no clutch to date,
        // so the message names the baby.
        static_cast<void>(family.Baby("Pip", TSex::Female, maple, blaze, LooksOf({kAmel})));
        const TFamilyChances chances(family.Collection());
        EXPECT_EQ(chances.HetChance(blaze, kAmel).Message, "Amel: Blaze must carry Amel: his baby Pip shows Amel");
    }
    {
        // Both silent: neither alone ends it, so the records are named.
        TFamily family;
        const auto ann = family.Founder("Ann", TSex::Female);
        const auto ben = family.Founder("Ben", TSex::Male);
        // If Ann's silence were lifted, Ben would still have no copies, and the other way round.
        // No single founder can be said to carry, so the message falls back to listing the
        // records.
        family.Clutch(ann, ben, "2025-05-02", {{LooksOf({kAmel}), 1}});
        const TFamilyChances chances(family.Collection());
        EXPECT_EQ(chances.HetChance(ann, kAmel).Message,
                  "Amel: these records cannot all be true: 1 Amel baby from Ann \u00d7 Ben, 2025-05-02");
    }
}

// One row: how many normal babies the clutch has, the chances expected for the mother and for a
// baby she had earlier, and the words that describe the clutch.
struct TNormalBabiesCase {
    int Count;
    TFraction Mother;
    TFraction EarlierBaby;
    std::string Phrase;
};

class NormalBabiesWithAnAmel : public testing::TestWithParam<TNormalBabiesCase> { };

// Each normal-looking baby with an Amel male halves the odds that she is het.
TEST_P(NormalBabiesWithAnAmel, LowerTheMotherAndHerEarlierBabies)
{
    TFamily family;
    const auto mother = family.Founder("Peach", TSex::Female, {}, {{kAmel, THetCertainty::TwoThirds}});
    const auto father = family.Founder("Bolt", TSex::Male);
    const auto amel = family.Founder("Blaze", TSex::Male, LooksOf({kAmel}));
    const auto earlier = family.Baby("Fern", TSex::Female, mother, father);
    // Flint's normal look tells nothing new, since any baby of Bolt, who has no copies, looks
    // normal. That is why the clutch with Blaze is the single move expected from Why below.
    family.Baby("Flint", TSex::Male, mother, father);
    family.Clutch(mother, amel, "2025-05-02", {{{}, GetParam().Count}});
    const TFamilyChances chances(family.Collection());

    EXPECT_EQ(Exact(chances.HetChance(mother, kAmel)), GetParam().Mother);
    // The earlier baby got the gene from Peach or not at all, so its chance stays half of hers
    // whatever the clutch does to it.
    EXPECT_EQ(Exact(chances.HetChance(earlier, kAmel)), GetParam().EarlierBaby);

    const auto why = chances.Why(earlier, kAmel);
    // Before is the chance without breeding results: 2/3 x 1/2 = 1/3. Taking out the one
    // informative record must lead back to the same number, hence the equal value of Without.
    EXPECT_EQ(Exact(why.Before), TFraction(1, 3));
    EXPECT_EQ(Exact(why.Now), GetParam().EarlierBaby);
    ASSERT_EQ(why.Moves.size(), 1U);
    EXPECT_EQ(why.Moves[0].Record.Kind, TRecordNote::TKind::BabyCount);
    EXPECT_EQ(why.Moves[0].Without, TFraction(1, 3));
    EXPECT_EQ(why.Moves[0].Record.Phrase, GetParam().Phrase);
}

// Peach starts at odds of 2 to 1 for het. A normal baby from an Amel male has chance 1/2 if she is
// het and 1 if she is not, so ten of them give 2/1024 to 1, which is 1/513. Five give 2/32 to 1,
// which is 1/17, and one gives 1 to 1, which is 1/2. The last row also covers the singular "baby".
INSTANTIATE_TEST_SUITE_P(
    FamilyChances, NormalBabiesWithAnAmel,
    testing::Values(
        TNormalBabiesCase{10, {1, 513}, {1, 1026}, "10 babies not showing Amel from Peach × Blaze, 2025-05-02"},
        TNormalBabiesCase{5, {1, 17}, {1, 34}, "5 babies not showing Amel from Peach × Blaze, 2025-05-02"},
        TNormalBabiesCase{1, {1, 2}, {1, 4}, "1 baby not showing Amel from Peach × Blaze, 2025-05-02"}));

TEST(FamilyChances, ProofTravelsUpToTheFounder)
{
    TFamily family;
    const auto founder = family.Founder("Hazel", TSex::Female, {}, {{kAmel, THetCertainty::Half}});
    const auto male = family.Founder("Nico", TSex::Male);
    const auto son = family.Baby("Sol", TSex::Male, founder, male);
    const auto daughter = family.Baby("Dawn", TSex::Female, founder, male);
    const auto amelFemale = family.Founder("Ruby", TSex::Female, LooksOf({kAmel}));
    {
        // The chances before the clutch: Hazel is het with 1/2 and passes the gene with 1/2, so
        // each of her babies stands at 1/4.
        const TFamilyChances before(family.Collection());
        EXPECT_EQ(Exact(before.HetChance(daughter, kAmel)), TFraction(1, 4));
        EXPECT_EQ(Exact(before.HetChance(son, kAmel)), TFraction(1, 4));
    }
    family.Clutch(amelFemale, son, "2026-06-01", {{LooksOf({kAmel}), 1}, {{}, 3}});
    const TFamilyChances chances(family.Collection());

    // An Amel baby needs a copy from both parents, so Sol must carry. Nico has none to give, so
    // Sol's copy came from Hazel and she is certain too.
    EXPECT_EQ(Exact(chances.HetChance(son, kAmel)), TFraction(1));
    EXPECT_EQ(Exact(chances.HetChance(founder, kAmel)), TFraction(1));
    // Once Hazel is known to be het, her daughter has the plain even chance of a copy. Sol's proof
    // reaches her only through their mother.
    EXPECT_EQ(Exact(chances.HetChance(daughter, kAmel)), TFraction(1, 2));
    const auto why = chances.Why(founder, kAmel);
    EXPECT_EQ(Exact(why.Before), TFraction(1, 2));
    // The three normal babies are a record of their own, but leaving them out changes nothing
    // while the Amel baby still proves Hazel at 1, so they make no move.
    ASSERT_EQ(why.Moves.size(), 1U);  // the sibling's and the son's looks allow all they could be
    EXPECT_EQ(why.Moves[0].Record.Phrase, "1 Amel baby from Ruby × Sol, 2026-06-01");
    // Without the Amel baby the three normal ones still count. If Hazel is het, Sol is het half
    // the time and then gives three normal babies with 1/8: 1/2 x (1/2 x 1/8 + 1/2) = 9/32. If she
    // is not, the weight is 1/2 = 16/32. So 9 / (9 + 16) = 9/25.
    EXPECT_EQ(why.Moves[0].Without, TFraction(9, 25));
}

TEST(FamilyChances, AProvenHetOffspringAndAShowingOneFixTheirParents)
{
    TFamily family;
    const auto dam = family.Founder("Ivy", TSex::Female, {}, {{kHypo, THetCertainty::TwoThirds}});
    const auto sire = family.Founder("Oak", TSex::Male, {}, {{kHypo, THetCertainty::Half}});
    // A baby may carry a Certain claim, which fixes it at one copy. That alone would leave open
    // which parent gave it; the showing baby on the next line settles both.
    family.Baby("Tested", TSex::Female, dam, sire, {}, {{kHypo, THetCertainty::Certain}});
    const auto visual = family.Baby("Glow", TSex::Male, dam, sire, LooksOf({kHypo}));
    const auto sib = family.Baby("Plain", TSex::Male, dam, sire);
    const TFamilyChances chances(family.Collection());
    EXPECT_EQ(Exact(chances.HetChance(dam, kHypo)), TFraction(1));
    EXPECT_EQ(Exact(chances.HetChance(sire, kHypo)), TFraction(1));
    // Two het parents give 1/4 none, 1/2 het and 1/4 showing. Plain does not show the gene, so the
    // last part drops out: 1/2 of 3/4 is 2/3.
    EXPECT_EQ(Exact(chances.HetChance(sib, kHypo)), TFraction(2, 3));
    // Het means exactly one copy, so an animal that shows the gene has a het chance of 0, not 1.
    EXPECT_EQ(Exact(chances.HetChance(visual, kHypo)), TFraction(0));
}

TEST(FamilyChances, AClashNamesTheGeneAndTheRecordsAndSparesTheRest)
{
    TFamily family;
    const auto peach = family.Founder("Peach", TSex::Female, LooksOf({kAmel}), {{kHypo, THetCertainty::Half}});
    const auto bolt = family.Founder("Bolt", TSex::Male);
    const auto kid = family.Baby("Kid", TSex::Female, peach, bolt);
    // Peach shows Amel and passes it every time, so the four normal babies fit a silent Bolt while
    // the Amel one does not. Of the two entries only the Amel one belongs in the clash.
    family.Clutch(peach, bolt, "2025-05-02", {{LooksOf({kAmel}), 1}, {{}, 4}});
    const auto other = family.Founder("Other", TSex::Female, {}, {{kAmel, THetCertainty::Half}});
    const TFamilyChances chances(family.Collection());

    const auto answer = chances.HetChance(kid, kAmel);
    ASSERT_EQ(answer.Kind, TAnswerKind::Clash);
    // Bolt's silence alone makes the clash: the records prove he carries.
    EXPECT_EQ(answer.Message, "Amel: Bolt must carry Amel: his clutch with Peach, 2025-05-02, gave an Amel baby");
    // The silence of the founder and the clutch entry that contradicts it, in that order. Neither
    // Kid's normal look nor the four normal babies are named, as they do not conflict with
    // anything.
    ASSERT_EQ(answer.ClashRecords.size(), 2U);
    EXPECT_EQ(answer.ClashRecords[0].Kind, TRecordNote::TKind::FounderClaim);
    EXPECT_EQ(answer.ClashRecords[0].Animal, bolt);
    EXPECT_TRUE(answer.ClashRecords[0].MustCarry);
    EXPECT_EQ(answer.ClashRecords[1].Phrase, "1 Amel baby from Peach × Bolt, 2025-05-02");
    EXPECT_EQ(answer.ClashRecords[1].Kind, TRecordNote::TKind::BabyCount);
    EXPECT_EQ(answer.ClashRecords[1].Clutch, 1);
    // Each kind of question about this family and gene has to report the clash: a single chance, a
    // pair's joint and a Why.
    EXPECT_EQ(chances.HetChance(bolt, kAmel).Kind, TAnswerKind::Clash);
    EXPECT_EQ(chances.PairJoint(peach, bolt, kAmel).Kind, TAnswerKind::Clash);
    EXPECT_EQ(chances.Why(kid, kAmel).Now.Kind, TAnswerKind::Clash);
    // Other genes of the family and other families are answered as usual.
    EXPECT_EQ(Exact(chances.HetChance(kid, kHypo)), TFraction(1, 4));
    EXPECT_EQ(Exact(chances.HetChance(other, kAmel)), TFraction(1, 2));
    EXPECT_EQ(chances.AllHetChances().size(), 9U * 4U - 1U);
}

TEST(FamilyChances, AShowingBabyFromANonCarrierLineClashes)
{
    TFamily family;
    const auto dam = family.Founder("Ann", TSex::Female);
    const auto sire = family.Founder("Ben", TSex::Male, {}, {{kAmel, THetCertainty::Certain}});
    const auto baby = family.Baby("Cid", TSex::Male, dam, sire, LooksOf({kAmel}));
    const TFamilyChances chances(family.Collection());
    const auto answer = chances.HetChance(sire, kAmel);
    ASSERT_EQ(answer.Kind, TAnswerKind::Clash);
    // First the founder who must carry, then the look that proves it. Ben's claim is not listed,
    // because it agrees with the baby.
    ASSERT_EQ(answer.ClashRecords.size(), 2U);
    EXPECT_EQ(answer.ClashRecords[0].Phrase, "Ann must carry Amel: her baby Cid shows Amel");
    EXPECT_TRUE(answer.ClashRecords[0].MustCarry);
    EXPECT_EQ(answer.ClashRecords[1].Phrase, "Cid shows Amel");
    EXPECT_EQ(answer.ClashRecords[1].Animal, baby);
}

// A kept baby's record has no link to its clutch: a clash names the one
// clutch of its parents laid in the year it hatched, and none when that is
// not one clutch.
struct TBirthClutchCase {
    // A row of the table. Name becomes part of the test's name, and From carries its own spaces
    // and commas, so that it can be placed between "Cid" and "shows Amel" unchanged; a single
    // space stands for no clutch named.
    const char* Name;
    std::optional<int> Hatched;
    std::vector<std::string> Laid;
    const char* From;  // the words after "Cid"
};

class FamilyChancesBirthClutch : public testing::TestWithParam<TBirthClutchCase> { };

TEST_P(FamilyChancesBirthClutch, AClashNamesTheClutchABabyHatchedFrom)
{
    const TBirthClutchCase& row = GetParam();
    TFamily family;
    const auto ann = family.Founder("Ann", TSex::Female);
    const auto ben = family.Founder("Ben", TSex::Male, {}, {{kAmel, THetCertainty::Certain}});
    const auto cid = family.Baby("Cid", TSex::Male, ann, ben, LooksOf({kAmel}));
    // Without a year the record stays as Baby left it, which is the case of an unknown hatch year.
    if (row.Hatched) {
        family.Hatched(cid, *row.Hatched);
    }
    for (const std::string& laid : row.Laid) {
        // The clutches have no counted babies, so they add no evidence. They can change the
        // wording of the clash but not its two records.
        static_cast<void>(family.Clutch(ann, ben, laid, {}));
    }
    const TFamilyChances chances(family.Collection());
    const auto answer = chances.HetChance(ben, kAmel);
    ASSERT_EQ(answer.Kind, TAnswerKind::Clash);
    ASSERT_EQ(answer.ClashRecords.size(), 2U);
    EXPECT_EQ(answer.ClashRecords[0].Phrase,
              std::string("Ann must carry Amel: her baby Cid") + row.From + "shows Amel");
    EXPECT_EQ(answer.ClashRecords[1].Phrase, std::string("Cid") + row.From + "shows Amel");
    EXPECT_EQ(answer.Message, "Amel: Ann must carry Amel: her baby Cid" + std::string(row.From) + "shows Amel");
}

// In the first row the 2024 clutch must be passed over for the 2025 one; with two clutches in 2025
// either could be the right one, so none is named. An empty laid date matches no year. The
// function at the end turns Name into the test's suffix, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, FamilyChancesBirthClutch,
    testing::Values(
        TBirthClutchCase{"OneClutchThatYear", 2025, {"2024-06-01", "2025-05-02"}, " from Ann × Ben, 2025-05-02, "},
        TBirthClutchCase{"NoClutchThatYear", 2025, {"2024-06-01"}, " "},
        TBirthClutchCase{"TwoClutchesThatYear", 2025, {"2025-04-01", "2025-07-01"}, " "},
        TBirthClutchCase{"HatchedUnknown", std::nullopt, {"2025-05-02"}, " "},
        TBirthClutchCase{"NoDate", 2025, {""}, " "}),
    [](const testing::TestParamInfo<TBirthClutchCase>& info) { return std::string(info.param.Name); });

TEST(FamilyChances, APlannedBabyAndItsPartner)
{
    TFamily family;
    const auto mother = family.Founder("Peach", TSex::Female, {}, {{kAmel, THetCertainty::TwoThirds}});
    const auto father = family.Founder("Bolt", TSex::Male);
    const auto son = family.Baby("Flint", TSex::Male, mother, father);
    const TFamilyChances chances(family.Collection());
    // A planned daughter of Peach x Bolt paired back to her brother.
    const auto joint = chances.ChildPartnerJoint(mother, father, son, kAmel, false);
    ASSERT_EQ(joint.Kind, TAnswerKind::Exact);
    EXPECT_EQ(VisualBabyChance(joint), TFraction(1, 24));
    // The same through a view with the planned baby in it.
    THypotheticalAnimal planned;
    // The id must not be one already used in the collection, since the view is asked about the
    // planned baby by this number.
    planned.Id = 1000;
    planned.Name = "planned";
    planned.Dam = mother;
    planned.Sire = father;
    const TFamilyChances view(family.Collection(), {planned});
    // Neither side says anything about the planned baby's look here: Known is left empty in the
    // view and the last argument is left out of the call. The whole tables are compared, not just
    // one cell.
    EXPECT_EQ(view.PairJoint(1000, son, kAmel).Chances, chances.ChildPartnerJoint(mother, father, son, kAmel).Chances);
    // A planned Amel baby cannot hatch from a non-carrier father.
    EXPECT_EQ(chances.ChildPartnerJoint(mother, father, son, kAmel, true).Kind, TAnswerKind::Clash);
}

// A planned baby whose parents and partner come from different families,
// reckoned from each family's own joint, against a view with the baby in it.
TEST(FamilyChances, APlannedBabyAcrossFamiliesAgreesWithAView)
{
    TFamily family;
    const auto grandma = family.Founder("Peach", TSex::Female, {}, {{kAmel, THetCertainty::TwoThirds}});
    const auto grandpa = family.Founder("Bolt", TSex::Male, {}, {{kAmel, THetCertainty::Half}});
    const auto dam = family.Baby("Ember", TSex::Female, grandma, grandpa);
    const auto aunt = family.Baby("Ash", TSex::Female, grandma, grandpa);
    // Three normal babies make it less likely that both grandparents are het, which ties their
    // chances together. A shortcut that multiplied separate chances within the family would show
    // up as a difference.
    family.Clutch(grandma, grandpa, "2024-05-02", {{{}, 3}});
    const auto sire = family.Founder("Red", TSex::Male, {}, {{kAmel, THetCertainty::Half}});
    const auto other = family.Founder("Jade", TSex::Female, {}, {{kAmel, THetCertainty::Certain}});
    const TFamilyChances chances(family.Collection());
    // The partners cover a sister of the dam, an unrelated animal and the dam's own father. Each
    // is tried with the planned baby's look unknown, known normal and known Amel, nine
    // combinations in all.
    for (const TAnimalId partner : {aunt, other, grandpa}) {
        for (const std::optional<bool> shows :
             {std::optional<bool>(), std::optional<bool>(false), std::optional<bool>(true)}) {
            THypotheticalAnimal planned;
            planned.Id = 1000;
            planned.Name = "planned";
            planned.Dam = dam;
            planned.Sire = sire;
            if (shows) {
                // Known says that the look for this gene is recorded, and Shown says what it is.
                // Known without Shown therefore means that the baby does not show it, while
                // neither means that its look is open.
                planned.Known.Include(kAmel);
                if (*shows) {
                    planned.Shown.Include(kAmel);
                }
            }
            const TFamilyChances view(family.Collection(), {planned});
            const auto joint = chances.ChildPartnerJoint(dam, sire, partner, kAmel, shows);
            // Even a planned Amel baby is possible here, since both Ember and Red may be het, so
            // no combination may clash.
            ASSERT_EQ(joint.Kind, TAnswerKind::Exact) << joint.Message;
            EXPECT_EQ(joint.Chances, view.PairJoint(1000, partner, kAmel).Chances)
                << partner << " " << shows.value_or(false);
        }
    }
}

// Animals of different families are independent: the joint of several,
// asked in any order, is each family's joint times the other's, cell by cell
// in the asked order (the last animal counting fastest).
TEST(FamilyChances, AJointAcrossFamiliesIsTheProductInTheAskedOrder)
{
    TFamily family;
    const auto mother = family.Founder("Peach", TSex::Female, {}, {{kAmel, THetCertainty::TwoThirds}});
    const auto father = family.Founder("Bolt", TSex::Male, {}, {{kAmel, THetCertainty::Half}});
    const auto son = family.Baby("Ember", TSex::Male, mother, father);
    // The Amel baby proves both parents het, which leaves the normal-looking son at 1/3 for no
    // copies and 2/3 for het.
    family.Clutch(mother, father, "2024-05-02", {{LooksOf({kAmel}), 1}, {{}, 3}});
    const auto stranger = family.Founder("Jade", TSex::Female, {}, {{kAmel, THetCertainty::TwoThirds}});
    const TFamilyChances chances(family.Collection());
    // A precondition of the test: if the two were in one family, the products below would not
    // follow.
    ASSERT_NE(chances.FamilyOf(son), chances.FamilyOf(stranger));
    const TJoint related = chances.PairJoint(son, mother, kAmel);
    // An animal paired with itself gives a table that is filled on its diagonal only, so At(g, g)
    // is the chance of that one animal having g copies.
    const TJoint alone = chances.PairJoint(stranger, stranger, kAmel);
    // The stranger is asked for between the two relatives, so an answer that merely put one
    // family's table after the other's would have its cells in the wrong places.
    const TJoint joint = chances.Joint({son, stranger, mother}, kAmel);
    ASSERT_EQ(joint.Kind, TAnswerKind::Exact) << joint.Message;
    ASSERT_EQ(joint.Chances.size(), 27U);
    for (int gs = 0; gs < 3; ++gs) {
        for (int gj = 0; gj < 3; ++gj) {
            for (int gm = 0; gm < 3; ++gm) {
                // For a het son, a stranger without the gene and a het mother the index is (1 * 3
                // + 0) * 3 + 1 = 10, and the chance is 2/3 x 1/3 = 2/9.
                EXPECT_EQ(joint.Chances[static_cast<std::size_t>((gs * 3 + gj) * 3 + gm)],
                          related.At(gs, gm) * alone.At(gj, gj))
                    << gs << gj << gm;
            }
        }
    }
    // A pair across the families is the same product.
    const TJoint pair = chances.PairJoint(stranger, son, kAmel);
    for (int gj = 0; gj < 3; ++gj) {
        for (int gs = 0; gs < 3; ++gs) {
            // Summing over the mother's genotypes leaves the son's own chances, which is all that
            // a pair with the stranger depends on.
            TFraction sonAlone(0);
            for (int gm = 0; gm < 3; ++gm) {
                sonAlone += related.At(gs, gm);
            }
            EXPECT_EQ(pair.At(gj, gs), alone.At(gj, gj) * sonAlone) << gj << gs;
        }
    }
}

TEST(FamilyChances, ATangledFamilyBeyondTheBoundSaysSo)
{
    // Every pair of 24 founders has a clutch: no order peels it with tables
    // below 2^20 entries.
    TFamily family;
    std::vector<TAnimalId> founders;
    founders.reserve(24);
    for (int i = 0; i < 24; ++i) {
        // Appended, not "F" + ...: GCC 12 at -O3 warns falsely of overlap.
        std::string name = "F";
        name += std::to_string(i);
        // A Half claim leaves each founder open between no copy and one. Silent founders would be
        // fixed at no copies and leave nothing to work out.
        founders.push_back(
            family.Founder(name, i % 2 == 0 ? TSex::Female : TSex::Male, {}, {{kAmel, THetCertainty::Half}}));
    }
    for (std::size_t a = 0; a < founders.size(); ++a) {
        // Starting at a + 1 takes each pair once and no founder with itself: 24 x 23 / 2 = 276
        // clutches.
        for (std::size_t b = a + 1; b < founders.size(); ++b) {
            family.Clutch(founders[a], founders[b], "2025-01-01", {{{}, 2}});
        }
    }
    const TFamilyChances chances(family.Collection());
    const auto answer = chances.HetChance(founders[0], kAmel);
    EXPECT_EQ(answer.Kind, TAnswerKind::TooTangled);
    EXPECT_EQ(answer.Message,
              "Amel: the family of F0 is too intertwined to reckon exactly (past the work budget of one answer)");
    // The limit applies to one gene at a time. Nobody here claims or shows Hypo, so the same
    // heavily linked family still gets an exact answer for it.
    EXPECT_EQ(Exact(chances.HetChance(founders[0], kHypo)), TFraction(0));
}

TEST(FamilyChances, BadRecordsGetAClearError)
{
    TFamily family;
    const auto dam = family.Founder("Ann", TSex::Female);
    // No animal has id 99, so the sire of Orphan points nowhere. The records are checked when
    // TFamilyChances is built, before any question is asked.
    family.Baby("Orphan", TSex::Male, dam, 99);
    EXPECT_THROW(
        {
            try {
                const TFamilyChances chances(family.Collection());
            } catch (const std::invalid_argument& error) {
                // The text is checked inside, and the error is then thrown on so that EXPECT_THROW
                // can see its type. If nothing were thrown, the outer check would fail.
                EXPECT_STREQ(error.what(), "The parent of Orphan is not in the collection (animal 99)");
                throw;
            }
        },
        std::invalid_argument);
    TFamily claims;
    const auto a = claims.Founder("A", TSex::Female);
    const auto b = claims.Founder("B", TSex::Male);
    // A Half claim on an animal with known parents must be refused, because its chance follows
    // from the parents. A Certain claim on a baby is accepted in other tests.
    claims.Baby("C", TSex::Male, a, b, {}, {{kAmel, THetCertainty::Half}});
    EXPECT_THROW(TFamilyChances{claims.Collection()}, std::invalid_argument);
    const TCollection empty;
    const TFamilyChances none(empty);
    // An empty collection can be built without error; it is asking for an animal it does not hold
    // that throws.
    EXPECT_THROW((void)none.HetChance(1, kAmel), std::invalid_argument);
    EXPECT_THROW((void)none.HetChance(1, kGeneCount), std::invalid_argument);
}

// --- Against brute force --------------------------------------------------------

// Every genotype of every animal, weighed by priors, Mendel and evidence.
class TBruteForce {
public:
    // Lists the animals as nodes, the collection's first and the extra ones after them, then runs
    // through all genotype combinations and adds up their weights. With n animals there are 3^n
    // combinations, 59049 for ten, so this suits small families only.
    TBruteForce(const TCollection& collection, const std::vector<THypotheticalAnimal>& extra, int gene)
    {
        for (const auto& animal : collection.Animals) {
            TNode node;
            // For an animal of the collection, a look that is not listed is evidence that it does
            // not show the gene, not a gap in the records. Only the extra animals can have an
            // unknown look.
            node.Looks = animal.Looks.Contains(gene) ? 1 : 0;
            for (const auto& claim : animal.Hets) {
                if (claim.Gene == gene) {
                    node.Claim = claim.Certainty;
                }
            }
            // Only the dam is tested before both are read, so an animal must have both parents or
            // neither.
            if (animal.Dam) {
                node.Dam = IndexOf(collection, extra, *animal.Dam);
                node.Sire = IndexOf(collection, extra, *animal.Sire);
            }
            nodes_.push_back(node);
        }
        for (const auto& animal : extra) {
            TNode node;
            node.Looks = animal.Known.Contains(gene) ? (animal.Shown.Contains(gene) ? 1 : 0) : -1;
            node.Dam = IndexOf(collection, extra, animal.Dam);
            node.Sire = IndexOf(collection, extra, animal.Sire);
            nodes_.push_back(node);
        }
        for (const auto& clutch : collection.Clutches) {
            for (const auto& babies : clutch.Babies) {
                counts_.push_back({IndexOf(collection, extra, clutch.Dam), IndexOf(collection, extra, clutch.Sire),
                                   babies.Looks.Contains(gene), babies.Count});
            }
        }
        const std::size_t n = nodes_.size();
        // One block of nine cells for each ordered pair (a, b), with the cell at ga * 3 + gb. The
        // block of an animal with itself fills only on the diagonal and so holds that animal's own
        // chances.
        pair_.assign(n * n * 9, TFraction(0));
        std::vector<int> g(n, 0);
        while (true) {
            const TFraction weight = Weight(g);
            if (!weight.IsZero()) {
                // The total is the weight of everything the records allow. Dividing by it later
                // turns the sums into chances given the records.
                total_ += weight;
                for (std::size_t a = 0; a < n; ++a) {
                    for (std::size_t b = 0; b < n; ++b) {
                        pair_[(a * n + b) * 9 + static_cast<std::size_t>(g[a] * 3 + g[b])] += weight;
                    }
                }
            }
            std::size_t i = 0;
            // Counts through the combinations like a number in base 3 with the lowest digit first:
            // 2, 0 turns into 0, 1. When the last digit rolls over too, i reaches n and all
            // combinations have been seen.
            while (i < n && ++g[i] == 3) {
                g[i++] = 0;
            }
            if (i == n) {
                break;
            }
        }
    }
    // Has to be checked before Joint is called, since Joint divides by this total.
    [[nodiscard]] bool Possible() const { return !total_.IsZero(); }
    [[nodiscard]] TFraction Joint(std::size_t a, std::size_t b, int ga, int gb) const
    {
        return pair_[(a * nodes_.size() + b) * 9 + static_cast<std::size_t>(ga * 3 + gb)] / total_;
    }

private:
    struct TNode {
        int Looks = -1;  // 1 shows, 0 does not, -1 unknown
        std::optional<THetCertainty> Claim;
        // A dam of -1 marks a founder, and Weight then uses the prior instead of the parents.
        int Dam = -1;
        int Sire = -1;
    };
    struct TCount {
        int Dam;
        int Sire;
        bool Shows;
        int Count;
    };
    std::vector<TNode> nodes_;
    std::vector<TCount> counts_;
    std::vector<TFraction> pair_;
    TFraction total_;

    // Gives the position in nodes_, with extra animals counted on after the collection's. An
    // unknown id gives -1, the same value that marks a founder, so the ids passed in must exist.
    static int IndexOf(const TCollection& collection, const std::vector<THypotheticalAnimal>& extra, TAnimalId id)
    {
        for (std::size_t i = 0; i < collection.Animals.size(); ++i) {
            if (collection.Animals[i].Id == id) {
                return static_cast<int>(i);
            }
        }
        for (std::size_t i = 0; i < extra.size(); ++i) {
            if (extra[i].Id == id) {
                return static_cast<int>(collection.Animals.size() + i);
            }
        }
        return -1;
    }
    static TFraction Pass(int copies) { return {copies, 2}; }
    // The chance that a child has the given number of copies when each parent passes one
    // independently. Two hets give 1/4, 1/2 and 1/4 for 0, 1 and 2 copies.
    static TFraction Child(int dam, int sire, int child)
    {
        const TFraction pd = Pass(dam);
        const TFraction ps = Pass(sire);
        const TFraction one(1);
        if (child == 2) {
            return pd * ps;
        }
        if (child == 1) {
            return pd * (one - ps) + (one - pd) * ps;
        }
        return (one - pd) * (one - ps);
    }
    // The unscaled weight of one full assignment of genotypes: founders' priors, times inheritance
    // for each bred animal, times the chance of each counted baby. It is zero as soon as any
    // record is contradicted.
    [[nodiscard]] TFraction Weight(const std::vector<int>& g) const
    {
        TFraction weight(1);
        for (std::size_t i = 0; i < nodes_.size() && !weight.IsZero(); ++i) {
            const auto& node = nodes_[i];
            if (node.Dam < 0) {
                // The default for a founder with no look and no claim: no copies for certain. This
                // is what makes a silent founder clash with babies that show the gene.
                TFraction prior(g[i] == 0 ? 1 : 0);
                if (node.Looks == 1) {
                    prior = TFraction(g[i] == 2 ? 1 : 0);
                } else if (node.Claim) {
                    const TFraction carries = node.Claim == THetCertainty::Certain     ? TFraction(1)
                                              : node.Claim == THetCertainty::TwoThirds ? TFraction(2, 3)
                                                                                       : TFraction(1, 2);
                    // A claim divides the weight between no copy and one. Two copies get nothing,
                    // because a founder that had them would show the gene.
                    prior = g[i] == 1 ? carries : (g[i] == 0 ? TFraction(1) - carries : TFraction(0));
                }
                weight *= prior;
                // A founder has -1 for its parents, which must not reach the lookups in g below.
                continue;
            }
            weight *= Child(g[static_cast<std::size_t>(node.Dam)], g[static_cast<std::size_t>(node.Sire)], g[i]);
            // An animal shows the gene exactly when it has two copies, so a known look that
            // disagrees with the genotype rules the assignment out. An unknown look rules out
            // nothing.
            if (node.Looks >= 0 && (g[i] == 2) != (node.Looks == 1)) {
                weight = TFraction(0);
            }
            // For a bred animal any claim is read as proof of exactly one copy, without looking at
            // its certainty.
            if (node.Claim && g[i] != 1) {
                weight = TFraction(0);
            }
        }
        for (const auto& count : counts_) {
            const TFraction visual =
                Child(g[static_cast<std::size_t>(count.Dam)], g[static_cast<std::size_t>(count.Sire)], 2);
            const TFraction each = count.Shows ? visual : TFraction(1) - visual;
            // Each baby counts separately and the number of possible orders is left out. That
            // factor is the same for every assignment, so it cancels when Joint divides by the
            // total. A count of 0 changes nothing.
            for (int k = 0; k < count.Count; ++k) {
                weight *= each;
            }
        }
        return weight;
    }
};

// A small random family with loops: founders with claims true to a drawn
// genotype, babies of random pairs of animals already there (parents with
// offspring, siblings, half-siblings), a few counted clutches.
TCollection RandomFamily(std::uint32_t seed, std::vector<THypotheticalAnimal>& extra)
{
    std::mt19937 random(seed);
    // Gives 0 to n - 1, so n must be positive. The sequence of mt19937 is fixed by the standard,
    // while the standard distributions may differ between libraries, so with a plain remainder a
    // seed gives the same family everywhere.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
    TCollection collection;
    // The genotypes that were really drawn. They keep the looks, claims and babies consistent with
    // each other and are not handed to the test.
    std::vector<std::array<int, 2>> truth;  // genes 0 and 1
    // Two to four founders among six to nine animals, so at least two animals are bred.
    const int founders = 2 + pick(3);
    const int animals = 6 + pick(4);
    for (int i = 0; i < animals; ++i) {
        TAnimal animal;
        animal.Id = i + 1;
        animal.Name = "A" + std::to_string(i + 1);
        animal.Sex = i % 2 == 0 ? TSex::Female : TSex::Male;
        std::array<int, 2> genotype{};
        if (i < founders) {
            for (int gene = 0; gene < 2; ++gene) {
                // One in six shows the gene, two in six are het with some claim, two in six have
                // no copy but a claim, and the last has neither.
                const int kind = pick(6);
                if (kind == 0) {
                    genotype.at(static_cast<std::size_t>(gene)) = 2;
                } else if (kind <= 2) {
                    genotype.at(static_cast<std::size_t>(gene)) = 1;
                    // The cast relies on the three certainties having the values 0 to 2.
                    animal.Hets.push_back({gene, static_cast<THetCertainty>(pick(3))});
                } else if (kind <= 4) {
                    // This founder does not carry the gene, so the claim may be TwoThirds or Half
                    // but not Certain, which would be false.
                    animal.Hets.push_back({gene, pick(2) == 0 ? THetCertainty::TwoThirds : THetCertainty::Half});
                }
            }
        } else {
            const int dam = pick(i);
            int sire = pick(i);
            // Draws again until the parents differ. This ends because there are at least two
            // founders before the first bred animal.
            while (sire == dam) {
                sire = pick(i);
            }
            animal.Dam = dam + 1;
            animal.Sire = sire + 1;
            for (int gene = 0; gene < 2; ++gene) {
                const auto g = static_cast<std::size_t>(gene);
                const int fromDam = truth[static_cast<std::size_t>(dam)].at(g) == 2   ? 1
                                    : truth[static_cast<std::size_t>(dam)].at(g) == 1 ? pick(2)
                                                                                      : 0;
                const int fromSire = truth[static_cast<std::size_t>(sire)].at(g) == 2   ? 1
                                     : truth[static_cast<std::size_t>(sire)].at(g) == 1 ? pick(2)
                                                                                        : 0;
                genotype.at(g) = fromDam + fromSire;
                // About one in five of the bred hets is recorded as proven, which is true to the
                // drawn genotype.
                if (genotype.at(g) == 1 && pick(5) == 0) {
                    animal.Hets.push_back({gene, THetCertainty::Certain});
                }
            }
        }
        for (int gene = 0; gene < 2; ++gene) {
            if (genotype.at(static_cast<std::size_t>(gene)) == 2) {
                animal.Looks.Include(gene);
            }
        }
        truth.push_back(genotype);
        collection.Animals.push_back(animal);
    }
    const int clutches = pick(3);
    for (int c = 0; c < clutches; ++c) {
        const int dam = pick(animals);
        int sire = pick(animals);
        while (sire == dam) {
            sire = pick(animals);
        }
        TClutch clutch;
        clutch.Id = c + 1;
        clutch.Dam = dam + 1;
        clutch.Sire = sire + 1;
        // Babies with the same look are gathered into one entry with a count, and the map's order
        // keeps the entries the same for a given seed.
        std::map<TLooks, int> byLook;
        const int babies = 1 + pick(4);
        for (int b = 0; b < babies; ++b) {
            TLooks looks;
            for (int gene = 0; gene < 2; ++gene) {
                const auto g = static_cast<std::size_t>(gene);
                const auto passes = [&](int parent) {
                    const int copies = truth[static_cast<std::size_t>(parent)].at(g);
                    // The same rule as for the kept babies: two copies pass every time, one passes
                    // half the time, none not at all.
                    return copies == 2 || (copies == 1 && pick(2) == 0);
                };
                if (passes(dam) && passes(sire)) {
                    looks.Include(gene);
                }
            }
            ++byLook[looks];
        }
        for (const auto& [looks, count] : byLook) {
            clutch.Babies.push_back({looks, count});
        }
        collection.Clutches.push_back(clutch);
    }
    // A planned baby of two random animals, its look known for gene 0 only.
    THypotheticalAnimal planned;
    planned.Id = 100;
    planned.Name = "planned";
    planned.Dam = pick(animals) + 1;
    // The next animal, wrapping round to the first: with six animals, dam 2 gets sire 3 and dam 6
    // gets sire 1. The two therefore differ without a second draw.
    planned.Sire = planned.Dam % animals + 1;
    planned.Known.Include(0);
    // This look is not drawn from the parents' genotypes, so it may be one they cannot produce.
    // Such seeds reach the clash branch of the brute-force test.
    if (pick(4) == 0) {
        planned.Shown.Include(0);
    }
    extra.push_back(planned);
    return collection;
}

class FamilyChancesBruteForce : public testing::TestWithParam<std::uint32_t> { };

TEST_P(FamilyChancesBruteForce, EveryChanceAndPairJointAgrees)
{
    std::vector<THypotheticalAnimal> extra;
    const TCollection collection = RandomFamily(GetParam(), extra);
    for (const bool withPlanned : {false, true}) {
        // The conditional makes a temporary vector in both cases, and binding it to a const
        // reference keeps it alive until the end of this round of the loop.
        const auto& added = withPlanned ? extra : std::vector<THypotheticalAnimal>{};
        const TFamilyChances chances(collection, added);
        // The ids are listed in the order in which TBruteForce lists its nodes, so the same index
        // means the same animal on both sides.
        std::vector<TAnimalId> ids;
        ids.reserve(collection.Animals.size() + added.size());
        for (const auto& animal : collection.Animals) {
            ids.push_back(animal.Id);
        }
        for (const auto& animal : added) {
            ids.push_back(animal.Id);
        }
        for (int gene = 0; gene < 2; ++gene) {
            const TBruteForce brute(collection, added, gene);
            for (std::size_t a = 0; a < ids.size(); ++a) {
                const auto answer = chances.HetChance(ids[a], gene);
                // With no possible assignment there is nothing to divide by, so the one thing to
                // compare is that the answer is a clash.
                if (!brute.Possible()) {
                    EXPECT_EQ(answer.Kind, TAnswerKind::Clash);
                    continue;
                }
                ASSERT_EQ(answer.Kind, TAnswerKind::Exact) << answer.Message;
                // The animal's pair with itself at one copy each is its plain het chance.
                EXPECT_EQ(answer.Chance, brute.Joint(a, a, 1, 1)) << "animal " << ids[a] << " gene " << gene;
                // Takes each pair in both orders and each animal with itself, so a table with its
                // rows and columns swapped would be noticed.
                for (std::size_t b = 0; b < ids.size(); ++b) {
                    const auto joint = chances.PairJoint(ids[a], ids[b], gene);
                    ASSERT_EQ(joint.Kind, TAnswerKind::Exact);
                    for (int ga = 0; ga < 3; ++ga) {
                        for (int gb = 0; gb < 3; ++gb) {
                            EXPECT_EQ(joint.At(ga, gb), brute.Joint(a, b, ga, gb))
                                << ids[a] << "/" << ids[b] << " gene " << gene << " " << ga << gb;
                        }
                    }
                }
                // The same pair joints with up to four others at once.
                std::vector<TAnimalId> others;
                // For the last animal the list stays empty, and the call must then give an empty
                // result.
                for (std::size_t b = a + 1; b < ids.size() && others.size() < 4; ++b) {
                    others.push_back(ids[b]);
                }
                const auto joints = chances.PairJointsWith(ids[a], others, gene);
                ASSERT_EQ(joints.size(), others.size());
                for (std::size_t b = 0; b < others.size(); ++b) {
                    ASSERT_EQ(joints[b].Kind, TAnswerKind::Exact);
                    EXPECT_EQ(joints[b].Chances, chances.PairJoint(ids[a], others[b], gene).Chances)
                        << ids[a] << " with " << others[b] << " gene " << gene;
                }
            }
        }
    }
}

// A move of Why for a counted clutch or a proven het is the chance of a
// collection without that record.
TEST_P(FamilyChancesBruteForce, WhyMovesAreTheChancesWithoutTheRecord)
{
    std::vector<THypotheticalAnimal> extra;
    const TCollection collection = RandomFamily(GetParam(), extra);
    const TFamilyChances chances(collection);
    for (const auto& animal : collection.Animals) {
        for (int gene = 0; gene < 2; ++gene) {
            const auto why = chances.Why(animal.Id, gene);
            if (why.Now.Kind != TAnswerKind::Exact) {
                continue;
            }
            EXPECT_LE(why.Moves.size(), kMaxWhyRecords);
            for (const auto& move : why.Moves) {
                // A record that does not change the chance has no place among the moves.
                EXPECT_NE(move.Without, why.Now.Chance);
                TCollection without = collection;
                if (move.Record.Kind == TRecordNote::TKind::BabyCount) {
                    // The clutch id minus one is its index, as RandomFamily numbers clutches from
                    // 1. Setting the count to 0 removes the evidence and leaves the other entries
                    // in their places.
                    without.Clutches[static_cast<std::size_t>(move.Record.Clutch - 1)]
                        .Babies[static_cast<std::size_t>(move.Record.Entry)]
                        .Count = 0;
                } else if (move.Record.Kind == TRecordNote::TKind::ProvenHet) {
                    auto& hets = without.Animals[static_cast<std::size_t>(move.Record.Animal - 1)].Hets;
                    // Only the claim for this gene goes; a claim for the other gene on the same
                    // animal stays.
                    std::erase_if(hets, [&](const THetClaim& claim) { return claim.Gene == gene; });
                } else {
                    // The other kinds of record are not compared. A look, for one, cannot simply
                    // be cleared, since an animal of the collection without it counts as not
                    // showing the gene.
                    continue;
                }
                const TFamilyChances reckoned(without);
                EXPECT_EQ(Exact(reckoned.HetChance(animal.Id, gene)), move.Without) << move.Record.Phrase;
            }
        }
    }
}

// Why's chance before breeding is reckoned on the animal's ancestors alone;
// by brute force it is the whole family with no record but the founders'
// claims and the animal's own look and claim: every other animal with
// parents is there with its look unknown, and no clutch is counted.
TEST_P(FamilyChancesBruteForce, WhyBeforeIsTheWholeFamilyWithOnlyItsOwnRecords)
{
    std::vector<THypotheticalAnimal> extra;
    const TCollection collection = RandomFamily(GetParam(), extra);
    const TFamilyChances chances(collection);
    for (const auto& animal : collection.Animals) {
        TCollection own;
        std::vector<THypotheticalAnimal> unseen;
        for (const auto& other : collection.Animals) {
            // Founders keep their records and so does the animal in question. The other bred
            // animals become hypothetical ones with Known left empty, which keeps their parents
            // but drops their look and claims.
            if (!other.Dam || other.Id == animal.Id) {
                own.Animals.push_back(other);
                continue;
            }
            THypotheticalAnimal open;
            open.Id = other.Id;
            open.Name = other.Name;
            open.Dam = *other.Dam;
            open.Sire = *other.Sire;
            unseen.push_back(open);
        }
        for (int gene = 0; gene < 2; ++gene) {
            const auto why = chances.Why(animal.Id, gene);
            // The clutches were not copied into own, so no counted baby takes part.
            const TBruteForce brute(own, unseen, gene);
            if (!brute.Possible()) {
                EXPECT_EQ(why.Before.Kind, TAnswerKind::Clash) << animal.Name << " gene " << gene;
                continue;
            }
            // The index has to be searched for, because leaving out the other bred animals moves
            // this one forward. With three founders, animal 6 is at position 3 here and not 5.
            const std::size_t self =
                static_cast<std::size_t>(std::find_if(own.Animals.begin(), own.Animals.end(),
                                                      [&](const TAnimal& kept) { return kept.Id == animal.Id; }) -
                                         own.Animals.begin());
            EXPECT_EQ(Exact(why.Before), brute.Joint(self, self, 1, 1)) << animal.Name << " gene " << gene;
        }
    }
}

// The end of the range is not included, so the seeds are 1 to 40, and each of the three
// brute-force tests runs once for every seed.
INSTANTIATE_TEST_SUITE_P(Seeds, FamilyChancesBruteForce, testing::Range(std::uint32_t{1}, std::uint32_t{41}));

}  // namespace
}  // namespace clutchcast
