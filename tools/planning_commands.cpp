// The commands that plan: pair (a pair's odds), plan (pairings towards a
// target) and prove (the mates that show whether an animal carries a gene).

#include "collection_commands.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli.h"
#include "collection_text.h"
#include "engine/family/family_chances.h"
#include "engine/family/family_pair_odds.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/planner/pairing_planner.h"
#include "engine/words/trait_words.h"
#include "odds_output.h"
#include "store/collection_store.h"
#include "store/plan_rows.h"
#include "store/record_words.h"

namespace clutchcast::cli {

namespace {

// The clutch size for commands that reckon with one whether or not it was given. Pair reads the
// option itself, because there its absence also changes the output.
int ClutchOption(const TCollectionContext& context)
{
    const auto value = context.line.Value("--clutch");
    return value ? ParseWhole(*value, "clutch size", kMinClutch, kMaxClutch) : kDefaultClutch;
}

// The line under a table cut to its best rows; nothing when none was cut.
std::string MoreRows(std::size_t more, const std::string& noun)
{
    // With 1 cut row and the noun "pairing" the line says "1 more pairing", with 3 it says "3 more
    // pairings". The plural is a plain "s", so the noun must be one that takes it.
    if (more == 0) {
        return {};
    }
    return "\u2026 and " + std::to_string(more) + " more " + noun + (more == 1 ? "" : "s") + " (--limit 0 shows all)\n";
}

}  // namespace

// Checks the options first, then the two animals and their sexes, and only then loads the
// collection and reckons. The output is one of the two catalogue forms of the odds, with the table
// as the default.
int Pair(const TCollectionContext& context)
{
    if (context.line.Has("--odds") && context.line.Has("--json")) {
        throw TCommandError{"--odds and --json cannot go together: choose one"};
    }
    // Stays empty when no size was given: the odds are then reckoned with the default clutch, but
    // the output leaves the clutch figures out.
    std::optional<int> clutch;
    if (const auto value = context.line.Value("--clutch")) {
        clutch = ParseWhole(*value, "clutch size", kMinClutch, kMaxClutch);
    }
    // The words are taken by position, female first, and indexed without a check, so the line must
    // already hold two of them.
    const TAnimal female = FindAnimal(context.store, context.line.words[0]);
    const TAnimal male = FindAnimal(context.store, context.line.words[1]);
    // An animal of unknown sex is refused as well, since anything but Female fails here and
    // anything but Male fails below.
    if (female.Sex != TSex::Female) {
        throw TCommandError{Quoted(female.Name) + " is not a female: pair FEMALE MALE"};
    }
    if (male.Sex != TSex::Male) {
        throw TCommandError{Quoted(male.Name) + " is not a male: pair FEMALE MALE"};
    }
    const TCollection collection = context.store.Load();
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    TCatalogueOdds odds;
    try {
        // The animals were looked up by name through the store; from here on their Ids tie them to
        // the loaded collection.
        odds = CalcFamilyPairCatalogueOdds(chances, female.Id, male.Id, clutch.value_or(kDefaultClutch));
    } catch (const TPairOddsError& error) {
        // The error's text is extended with ways to record what is missing. Every gene is asked
        // for both animals, as the error caught here is used for its text alone and does not say
        // which of them to look at.
        std::string message = error.what();
        for (int gene = 0; gene < chances.GeneCount(); ++gene) {
            for (const TAnimalId id : {female.Id, male.Id}) {
                for (const std::string& fix :
                     MustCarryFixes(context.line.file, collection, chances.HetChance(id, gene))) {
                    // The same fix can come up more than once, for instance for both animals. One
                    // already found in the message is not added again.
                    if (message.find(fix) == std::string::npos) {
                        message += "; to record it: " + fix;
                    }
                }
            }
        }
        // A different type from the TCommandError above: the line itself was in order, but the
        // records give no odds.
        throw TNoAnswer{message};
    }
    const TGeneticsCatalogue& catalogue = chances.Genetics();
    return Write(context.out, context.line.Has("--json")
                                  ? OddsJson(catalogue, odds, clutch.has_value())
                                  : OddsTable(catalogue, odds, clutch.has_value(), context.separator));
}

// The target and the options are read before the collection is loaded, so a wrong word ends the
// command early. The planner's result is then turned into rows of words once, and both the JSON
// and the text are made from those rows.
int Plan(const TCollectionContext& context)
{
    const int clutch = ClutchOption(context);
    TTarget target;
    try {
        // A target that cannot be read arrives as a std::runtime_error and is passed on as a
        // TCommandError with the same words.
        target = ReadTarget(RecordCatalogue(), context.line.words[0]);
    } catch (const std::runtime_error& error) {
        throw TCommandError{error.what()};
    }
    // The rows of each list shown: the text the best kPlanRows unless told,
    // JSON all of them; 0 is all.
    constexpr int kPlanRows = 50;
    constexpr int kMostRows = 1000000;
    const auto limitValue = context.line.Value("--limit");
    // A given --limit wins in both forms. Without it JSON gets 0, which is all rows, and text gets
    // 50. ParseWhole is given 0 as the lower bound, so the casts to std::size_t below do not meet
    // a negative number.
    const int limit =
        limitValue ? ParseWhole(*limitValue, "row limit", 0, kMostRows) : (context.line.Has("--json") ? 0 : kPlanRows);
    const TCollection collection = context.store.Load();
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    TPlanResult plan;
    try {
        // The limit goes to the planner as well as to PlanRows below. The full number of pairings
        // is therefore read from PairingCount further down, not from the size of the Pairings
        // list.
        plan = PlanPairings(collection, chances, target, clutch, {}, static_cast<std::size_t>(limit));
    } catch (const TPlanningError& error) {
        throw TCommandError{error.what()};  // the target's words
    }
    const TPlanRowsWords rows = PlanRows(collection, plan, context.separator, static_cast<std::size_t>(limit));
    if (context.line.Has("--json")) {
        ordered_json pairings = ordered_json::array();
        // Walks the words and the planner's figures by one index, so PlanRows must keep the
        // planner's order. Names and the exact chance come from the words, at_least_one from the
        // plan itself.
        for (std::size_t at = 0; at < rows.Pairings.size(); ++at) {
            const TPairingWords& row = rows.Pairings[at];
            pairings.push_back({{"female", row.FemaleName},
                                {"male", row.MaleName},
                                {"probability", row.ExactChance},
                                {"at_least_one", plan.Pairings[at].AtLeastOne}});
        }
        ordered_json plans = ordered_json::array();
        for (std::size_t at = 0; at < rows.Plans.size(); ++at) {
            const TPlanWords& row = rows.Plans[at];
            const THoldbackPlan& step = plan.Plans[at];
            ordered_json item = {{"female", row.FemaleName},
                                 {"male", row.MaleName},
                                 {"holdback", {{"sex", row.HoldbackSex}, {"looks", row.HoldbackLooks}}},
                                 {"partner", row.PartnerName}};
            // Without a Partner in the step, the entry also tells what the partner should look
            // like. It is added here, before the chances, because ordered_json writes members in
            // the order they were set.
            if (!step.Partner) {
                item["partner_looks"] = row.PartnerLooks;
            }
            item["plan_chance"] = step.PlanChance;
            item["probability"] = row.ExactChance;
            item["holdback_chance"] = step.HoldbackChance;
            plans.push_back(item);
        }
        ordered_json document = {
            {"target", target.Words}, {"clutch", clutch}, {"pairings", pairings}, {"plans", plans}};
        // These members appear only when something was cut or could not be reckoned. With 73
        // pairings and --limit 50, pairings_not_shown is 23; with --limit 0 it is left out.
        if (rows.Pairings.size() < plan.PairingCount) {
            document["pairings_not_shown"] = plan.PairingCount - rows.Pairings.size();
        }
        if (rows.Plans.size() < plan.Plans.size()) {
            document["plans_not_shown"] = plan.Plans.size() - rows.Plans.size();
        }
        if (!plan.NotReckoned.empty()) {
            document["not_reckoned"] = plan.NotReckoned;
        }
        return Write(context.out, JsonText(document));
    }
    std::string text;
    if (plan.Pairings.empty()) {
        text += "No pairing of the kept animals gives " + target.Words + " directly.\n";
    } else {
        // The headings are looked up by the column's enum value, so this list may have an order of
        // its own. Headings and cells both follow it and so stay matched.
        constexpr std::array kColumns = {TPairingColumn::Percent, TPairingColumn::Chance, TPairingColumn::AtLeastOne,
                                         TPairingColumn::Female, TPairingColumn::Male};
        // Starts with one empty row, which the loop below fills with the headings.
        std::vector<std::vector<std::string>> table(1);
        for (const TPairingColumn column : kColumns) {
            table.front().emplace_back(kPairingHeadings.at(static_cast<std::size_t>(column)));
        }
        for (const TPairingWords& row : rows.Pairings) {
            std::vector<std::string> cells;
            cells.reserve(kColumns.size());
            for (const TPairingColumn column : kColumns) {
                cells.push_back(PairingCellText(column, row));
            }
            table.push_back(std::move(cells));
        }
        text += Table(table) + MoreRows(plan.PairingCount - rows.Pairings.size(), "pairing");
    }
    // The section is left out when there are no plans, while the JSON form then holds an empty
    // plans array.
    if (!plan.Plans.empty()) {
        text += "\nTwo generations (a holdback from the first pairing, clutch of " + std::to_string(clutch) + "):\n";
        std::vector<std::vector<std::string>> table = {{kPlanHeadings.begin(), kPlanHeadings.end()}};
        for (const TPlanWords& row : rows.Plans) {
            std::vector<std::string> cells;
            cells.reserve(kPlanHeadings.size());
            // Here the position in kPlanHeadings is itself cast to the column, so TPlanColumn must
            // list its values in the order of the headings.
            for (std::size_t column = 0; column < kPlanHeadings.size(); ++column) {
                cells.push_back(PlanCellText(static_cast<TPlanColumn>(column), row));
            }
            table.push_back(std::move(cells));
        }
        text += Table(table) + MoreRows(plan.Plans.size() - rows.Plans.size(), "plan");
    }
    // These lines follow even when no pairing was found, so a "no pairing" answer still shows what
    // was left out of it.
    for (const std::string& line : plan.NotReckoned) {
        text += "Not reckoned: " + line + "\n";
    }
    return WriteText(context.out, text);
}

// Works in two steps: first the animal's own chance for the gene must be known exactly, then the
// planner looks for mates whose offspring would settle the question. Failing the first is a
// TNoAnswer, failing the second a TCommandError.
int Prove(const TCollectionContext& context)
{
    const int clutch = ClutchOption(context);
    const TAnimal animal = FindAnimal(context.store, context.line.words[0]);
    const std::string_view traitWord = context.line.words[1];
    TProveQuestion question;
    try {
        // The one word holds the whole question: which gene is meant, and whether to prove the
        // animal homozygous or het for it.
        question = ReadProveQuestion(RecordCatalogue(), traitWord);
    } catch (const std::runtime_error& error) {
        throw TCommandError{error.what()};
    }
    const int gene = question.Gene;
    const TCollection collection = context.store.Load();
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    // Any answer other than Exact stops the command for both kinds of question. The message is
    // then the answer's own, followed by the fixes that would record the gene.
    if (const TGeneAnswer own = chances.HetChance(animal.Id, gene); own.Kind != TAnswerKind::Exact) {
        std::string message = own.Message;
        for (const std::string& fix : MustCarryFixes(context.line.file, collection, own)) {
            message += "; to record it: " + fix;
        }
        throw TNoAnswer{message};
    }
    TProofResult proof;
    try {
        proof = question.Homozygous ? ProveHomozygous(collection, chances, animal.Id, gene, clutch)
                                    : ProveHet(collection, chances, animal.Id, gene, clutch);
    } catch (const TPlanningError& error) {
        throw TCommandError{error.what()};
    }
    const std::string& trait = chances.GeneName(gene);
    const std::vector<TProofMateWords> rows = ProofMateRows(collection, proof, context.separator);
    // A count may be missing. JSON then gets null, from a default-built ordered_json, and the
    // table below gets "-".
    const auto eggs = [](const std::optional<int>& count) { return count ? ordered_json(*count) : ordered_json(); };
    if (context.line.Has("--json")) {
        ordered_json mates = ordered_json::array();
        // rows and proof.Mates are read by one index, so ProofMateRows must give one row per mate,
        // in the same order.
        for (std::size_t at = 0; at < rows.size(); ++at) {
            const TProofMate& mate = proof.Mates[at];
            mates.push_back({{"mate", rows[at].Name},
                             {"proof_chance", mate.ProofChance},
                             {"eggs_95", eggs(mate.Eggs95)},
                             {"eggs_99", eggs(mate.Eggs99)},
                             {"after_none", rows[at].ExactAfterNone}});
        }
        return Write(context.out, JsonText({{"animal", animal.Name},
                                            {"trait", trait},
                                            {"question", question.Homozygous ? "homozygous" : "het"},
                                            {"probability", proof.Chance.Text()},
                                            {"clutch", clutch},
                                            {"mates", mates}}));
    }
    std::string text = ProofHeadline(animal.Name, proof, trait, context.separator) + "\n";
    // The headline with the animal's present chance is kept even if no mate can prove anything; a
    // sentence then takes the place of the table. In JSON the same case is an empty mates array.
    if (proof.Mates.empty()) {
        text += NoProvingMate(animal.Name, trait, proof.Homozygous) + "\n";
        return WriteText(context.out, text);
    }
    const auto eggText = [](const std::optional<int>& count) {
        return count ? std::to_string(*count) : std::string("-");
    };
    std::vector<std::vector<std::string>> table(1);
    // The order of this list must match the order of the cells pushed below, which are written out
    // by hand and not looked up by column.
    for (const TProofColumn column : {TProofColumn::ProofChance, TProofColumn::Eggs95, TProofColumn::Eggs99,
                                      TProofColumn::AfterNone, TProofColumn::Mate}) {
        table.front().push_back(ProofHeading(column, clutch));
    }
    for (std::size_t at = 0; at < rows.size(); ++at) {
        const TProofMate& mate = proof.Mates[at];
        table.push_back(
            {rows[at].ProofChance, eggText(mate.Eggs95), eggText(mate.Eggs99), rows[at].AfterNone, rows[at].Name});
    }
    text += Table(table);
    return WriteText(context.out, text);
}

}  // namespace clutchcast::cli
