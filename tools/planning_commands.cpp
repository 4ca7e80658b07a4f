// The commands that plan: pair (a pair's odds), plan (pairings towards a
// target) and prove (the mates that show whether an animal carries a gene).

#include "collection_commands.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli.h"
#include "collection_text.h"
#include "engine/family/family_chances.h"
#include "engine/family/family_pair_odds.h"
#include "engine/odds/odds.h"
#include "engine/planner/pairing_planner.h"
#include "engine/words/family_texts.h"
#include "engine/words/readable_chance.h"
#include "engine/words/trait_words.h"
#include "odds_output.h"
#include "store/collection_store.h"

namespace clutchcast::cli {

namespace {

int ClutchOption(const TCollectionContext& context)
{
    const auto value = context.line.Value("--clutch");
    return value ? ParseWhole(*value, "clutch size", kMinClutch, kMaxClutch) : kDefaultClutch;
}

std::string SexText(TSex sex)
{
    return sex == TSex::Female ? "female" : "male";
}

// The line under a table cut to its best rows; nothing when none was cut.
std::string MoreRows(std::size_t more, const std::string& noun)
{
    if (more == 0) {
        return {};
    }
    return "\u2026 and " + std::to_string(more) + " more " + noun + (more == 1 ? "" : "s") + " (--limit 0 shows all)\n";
}

}  // namespace

int Pair(const TCollectionContext& context)
{
    if (context.line.Has("--odds") && context.line.Has("--json")) {
        throw TCommandError{"--odds and --json cannot go together: choose one"};
    }
    std::optional<int> clutch;
    if (const auto value = context.line.Value("--clutch")) {
        clutch = ParseWhole(*value, "clutch size", kMinClutch, kMaxClutch);
    }
    const TAnimal female = FindAnimal(context.store, context.line.words[0]);
    const TAnimal male = FindAnimal(context.store, context.line.words[1]);
    if (female.Sex != TSex::Female) {
        throw TCommandError{Quoted(female.Name) + " is not a female: pair FEMALE MALE"};
    }
    if (male.Sex != TSex::Male) {
        throw TCommandError{Quoted(male.Name) + " is not a male: pair FEMALE MALE"};
    }
    const TCollection collection = context.store.Load();
    const TFamilyChances chances(collection);
    TOddsResult odds;
    try {
        odds = CalcFamilyPairOdds(chances, female.Id, male.Id, clutch.value_or(kDefaultClutch));
    } catch (const TPairOddsError& error) {
        std::string message = error.what();
        for (int gene = 0; gene < kGeneCount; ++gene) {
            for (const TAnimalId id : {female.Id, male.Id}) {
                for (const std::string& fix :
                     MustCarryFixes(context.line.file, collection, chances.HetChance(id, gene))) {
                    if (message.find(fix) == std::string::npos) {
                        message += "; to record it: " + fix;
                    }
                }
            }
        }
        throw TNoAnswer{message};
    }
    return Write(context.out, context.line.Has("--json") ? OddsJson(odds, clutch.has_value())
                                                         : OddsTable(odds, clutch.has_value(), context.separator));
}

int Plan(const TCollectionContext& context)
{
    const int clutch = ClutchOption(context);
    TTarget target;
    try {
        target = ReadTarget(context.line.words[0]);
    } catch (const std::runtime_error& error) {
        throw TCommandError{error.what()};
    }
    // The rows of each list shown: the text the best kPlanRows unless told,
    // JSON all of them; 0 is all.
    constexpr int kPlanRows = 50;
    constexpr int kMostRows = 1000000;
    const auto limitValue = context.line.Value("--limit");
    const int limit =
        limitValue ? ParseWhole(*limitValue, "row limit", 0, kMostRows) : (context.line.Has("--json") ? 0 : kPlanRows);
    const auto shown = [limit](std::size_t rows) {
        return limit == 0 ? rows : std::min(rows, static_cast<std::size_t>(limit));
    };
    const TCollection collection = context.store.Load();
    const TNameIndex names(collection);
    const TFamilyChances chances(collection);
    const TPlanResult plan = PlanPairings(collection, chances, target, clutch, {}, static_cast<std::size_t>(limit));
    const std::size_t pairingRows = plan.Pairings.size();
    const std::size_t planRows = shown(plan.Plans.size());
    const auto partnerName = [&](const THoldbackPlan& step) {
        return step.Partner ? names.Of(step.Partner) : std::string("sibling holdback");
    };
    if (context.line.Has("--json")) {
        ordered_json pairings = ordered_json::array();
        for (std::size_t row = 0; row < pairingRows; ++row) {
            const TDirectPairing& pairing = plan.Pairings[row];
            pairings.push_back({{"female", names.Of(pairing.Female)},
                                {"male", names.Of(pairing.Male)},
                                {"probability", pairing.Chance.Text()},
                                {"at_least_one", pairing.AtLeastOne}});
        }
        ordered_json plans = ordered_json::array();
        for (std::size_t row = 0; row < planRows; ++row) {
            const THoldbackPlan& step = plan.Plans[row];
            ordered_json item = {
                {"female", names.Of(step.Female)},
                {"male", names.Of(step.Male)},
                {"holdback", {{"sex", SexText(step.HoldbackSex)}, {"looks", LooksName(step.HoldbackLooks)}}},
                {"partner", partnerName(step)}};
            if (!step.Partner) {
                item["partner_looks"] = LooksName(step.PartnerLooks);
            }
            item["plan_chance"] = step.PlanChance;
            item["probability"] = step.Chance.Text();
            item["holdback_chance"] = step.HoldbackChance;
            plans.push_back(item);
        }
        ordered_json document = {
            {"target", target.Words}, {"clutch", clutch}, {"pairings", pairings}, {"plans", plans}};
        if (pairingRows < plan.PairingCount) {
            document["pairings_not_shown"] = plan.PairingCount - pairingRows;
        }
        if (planRows < plan.Plans.size()) {
            document["plans_not_shown"] = plan.Plans.size() - planRows;
        }
        if (!plan.NotReckoned.empty()) {
            document["not_reckoned"] = plan.NotReckoned;
        }
        return Write(context.out, JsonText(document));
    }
    const auto atLeastOne = [&](double chance, bool sure) {
        TPhenotypeOdds look;
        look.Chance = sure ? TFraction(1) : TFraction(1, 2);
        look.AtLeastOne = chance;
        return AtLeastOneText(look, context.separator) + "%";
    };
    std::string text;
    if (plan.Pairings.empty()) {
        text += "No pairing of the kept animals gives " + target.Words + " directly.\n";
    } else {
        std::vector<std::vector<std::string>> rows = {{"%", "Chance", "At least one", "Female", "Male"}};
        for (std::size_t row = 0; row < pairingRows; ++row) {
            const TDirectPairing& pairing = plan.Pairings[row];
            rows.push_back({ChanceText(pairing.Chance, context.separator),
                            ReadableFraction(pairing.Chance, context.separator),
                            atLeastOne(pairing.AtLeastOne, pairing.Chance.IsOne()), names.Of(pairing.Female),
                            names.Of(pairing.Male)});
        }
        text += Table(rows) + MoreRows(plan.PairingCount - pairingRows, "pairing");
    }
    if (!plan.Plans.empty()) {
        text += "\nTwo generations (a holdback from the first pairing, clutch of " + std::to_string(clutch) + "):\n";
        std::vector<std::vector<std::string>> rows = {
            {"Plan gives one", "Per egg", "Chance", "Holdback chance", "First pairing", "Holdback", "Partner"}};
        for (std::size_t row = 0; row < planRows; ++row) {
            const THoldbackPlan& step = plan.Plans[row];
            std::string partner = partnerName(step);
            if (!step.Partner) {
                partner += " (" + LooksName(step.PartnerLooks) + ")";
            }
            rows.push_back({atLeastOne(step.PlanChance, false), ChanceText(step.Chance, context.separator),
                            ReadableFraction(step.Chance, context.separator), atLeastOne(step.HoldbackChance, false),
                            names.Of(step.Female) + " \u00d7 " + names.Of(step.Male),
                            SexText(step.HoldbackSex) + ", " + LooksName(step.HoldbackLooks), partner});
        }
        text += Table(rows) + MoreRows(plan.Plans.size() - planRows, "plan");
    }
    for (const std::string& line : plan.NotReckoned) {
        text += "Not reckoned: " + line + "\n";
    }
    return WriteText(context.out, text);
}

int Prove(const TCollectionContext& context)
{
    const int clutch = ClutchOption(context);
    const TAnimal animal = FindAnimal(context.store, context.line.words[0]);
    const std::string_view traitWord = context.line.words[1];
    std::vector<TTraitWord> words;
    try {
        words = ReadTraitWords(traitWord, "prove");
    } catch (const std::runtime_error& error) {
        throw TCommandError{error.what()};
    }
    if (words.size() != 1 || words[0].HasPercentage || ComboParts(words[0].Trait)) {
        throw TCommandError{"prove takes one gene, such as \"Amel\": not " + Quoted(traitWord)};
    }
    const int gene = words[0].Trait;
    const TCollection collection = context.store.Load();
    const TNameIndex names(collection);
    const TFamilyChances chances(collection);
    if (const TGeneAnswer own = chances.HetChance(animal.Id, gene); own.Kind != TAnswerKind::Exact) {
        std::string message = own.Message;
        for (const std::string& fix : MustCarryFixes(context.line.file, collection, own)) {
            message += "; to record it: " + fix;
        }
        throw TNoAnswer{message};
    }
    TProofResult proof;
    try {
        proof = ProveHet(collection, chances, animal.Id, gene, clutch);
    } catch (const TPlanningError& error) {
        throw TCommandError{error.what()};
    }
    const std::string trait(TraitName.at(static_cast<std::size_t>(gene)));
    const auto eggs = [](const std::optional<int>& count) { return count ? ordered_json(*count) : ordered_json(); };
    if (context.line.Has("--json")) {
        ordered_json mates = ordered_json::array();
        for (const TProofMate& mate : proof.Mates) {
            mates.push_back({{"mate", names.Of(mate.Mate)},
                             {"proof_chance", mate.ProofChance},
                             {"eggs_95", eggs(mate.Eggs95)},
                             {"eggs_99", eggs(mate.Eggs99)},
                             {"after_none", mate.AfterNone.Text()}});
        }
        return Write(context.out, JsonText({{"animal", animal.Name},
                                            {"trait", trait},
                                            {"probability", proof.Chance.Text()},
                                            {"clutch", clutch},
                                            {"mates", mates}}));
    }
    std::string text = animal.Name + ": " + ChanceText(proof.Chance, context.separator) + " (" +
                       ReadableFraction(proof.Chance, context.separator) + ") het " + trait + "\n";
    if (proof.Mates.empty()) {
        text += "No kept mate can show whether " + animal.Name + " carries " + trait + ".\n";
        return WriteText(context.out, text);
    }
    const auto eggText = [](const std::optional<int>& count) {
        return count ? std::to_string(*count) : std::string("-");
    };
    std::vector<std::vector<std::string>> rows = {
        {"Proof in " + std::to_string(clutch), "Eggs for 95%", "Eggs for 99%", "If none shows", "Mate"}};
    for (const TProofMate& mate : proof.Mates) {
        TPhenotypeOdds look;
        look.Chance = TFraction(1, 2);
        look.AtLeastOne = mate.ProofChance;
        rows.push_back({AtLeastOneText(look, context.separator) + "%", eggText(mate.Eggs95), eggText(mate.Eggs99),
                        ChanceText(mate.AfterNone, context.separator) + " (" +
                            ReadableFraction(mate.AfterNone, context.separator) + ")",
                        names.Of(mate.Mate)});
    }
    text += Table(rows);
    return WriteText(context.out, text);
}

}  // namespace clutchcast::cli
