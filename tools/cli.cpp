#include "cli.h"

#include <array>
#include <charconv>
#include <optional>
#include <ostream>

#include "collection_cli.h"
#include "engine/cross.h"
#include "engine/grid_text.h"
#include "engine/odds.h"
#include "engine/trait_boxes.h"
#include "engine/trait_words.h"
#include "odds_output.h"

#ifndef CLUTCHCAST_VERSION
#error "CLUTCHCAST_VERSION is set by the build"
#endif

namespace clutchcast::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: clutchcast-cli [--female WORDS] [--male WORDS] [--perc] [--combos] [--phenotype] [--grid] [--]\n"
    "       clutchcast-cli [--female WORDS] [--male WORDS] --odds|--json [--clutch N] [--]\n"
    "       clutchcast-cli [--collection FILE] COMMAND ...   (the keeper's collection; see \"clutchcast-cli help\")\n"
    "       clutchcast-cli --help | --version\n"
    "  WORDS: comma-separated trait words, e.g. \"Amel, het Caramel\"; \"het \" before a word\n"
    "         means the het box; \"normal\" is no trait and empty items are skipped.\n"
    "         Names: Amel/Amelanistic, Anery A/Anerytristic A, Charcoal, Stripe, Motley,\n"
    "         Caramel, Hypo, Lavender, Bloodred, Butter, Opal, Amber, Snow, Blizzard,\n"
    "         Pewter, Ghost. Words apply in order, as ticking the boxes does: a later\n"
    "         word for a gene replaces an earlier one (\"Amel, 66% het Amel\" is a 66% het).\n"
    "         A possible het (with --odds or --json): \"66% het Amel\" or \"50% het Amel\";\n"
    "         \"100% het Amel\" is \"het Amel\".\n"
    "  --female WORDS, --female=WORDS   what the female shows or carries\n"
    "  --male WORDS, --male=WORDS       what the male shows or carries\n"
    "  --perc       percentages instead of ratios\n"
    "  --combos     fold component genes into combination morphs\n"
    "  --phenotype  collapse the report to what the offspring look like\n"
    "  --grid       print the Punnett square instead (tab-separated, row 0 first)\n"
    "  --odds       print the odds of every look instead: chance, possible hets\n"
    "  --json       the same odds as one JSON document\n"
    "  --clutch N, --clutch=N  with --odds or --json: the expected number and the\n"
    "               chance of at least one of each look in N eggs (1 to 100)\n"
    "  -h, --help   show this text\n"
    "  --version    show the version\n"
    "  --           end of the options\n"
    "Each option may be given once; a repeated option is an error.\n"
    "Exit status: 0 done; 1 the output could not be written, or out of memory;\n"
    "2 bad arguments (one line on stderr names the bad word); the collection commands\n"
    "also use 3 and 4 (see \"clutchcast-cli help\").\n";

constexpr std::string_view kVersion = "clutchcast-cli " CLUTCHCAST_VERSION "\n";

struct UsageError {
    std::string message;
};

enum class OptionId { Female, Male, Perc, Combos, Phenotype, Grid, Odds, Json, Clutch, Help, Version, Count };

struct OptionEntry {
    std::string_view name;
    std::string_view alias;
    OptionId id;
    bool takesValue;
};

constexpr std::array kOptions = {
    OptionEntry{"--female", "", OptionId::Female, true},        OptionEntry{"--male", "", OptionId::Male, true},
    OptionEntry{"--perc", "", OptionId::Perc, false},           OptionEntry{"--combos", "", OptionId::Combos, false},
    OptionEntry{"--phenotype", "", OptionId::Phenotype, false}, OptionEntry{"--grid", "", OptionId::Grid, false},
    OptionEntry{"--odds", "", OptionId::Odds, false},           OptionEntry{"--json", "", OptionId::Json, false},
    OptionEntry{"--clutch", "", OptionId::Clutch, true},        OptionEntry{"--help", "-h", OptionId::Help, false},
    OptionEntry{"--version", "", OptionId::Version, false},
};

const OptionEntry* FindOption(std::string_view name)
{
    for (const OptionEntry& entry : kOptions) {
        if (name == entry.name || (!entry.alias.empty() && name == entry.alias)) {
            return &entry;
        }
    }
    return nullptr;
}

enum class OddsForm { None, Table, Json };

struct Request {
    std::string_view female;
    std::string_view male;
    TReportOptions options;
    bool grid = false;
    OddsForm odds = OddsForm::None;
    std::optional<int> clutch;
    bool help = false;
    bool version = false;
};

int ParseClutch(std::string_view value)
{
    int clutch = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), clutch);
    if (error != std::errc() || end != value.data() + value.size() || clutch < kMinClutch || clutch > kMaxClutch) {
        throw UsageError{"bad clutch size \"" + Printable(value) + "\": a whole number from " +
                         std::to_string(kMinClutch) + " to " + std::to_string(kMaxClutch)};
    }
    return clutch;
}

// A value that looks like a negative number belongs to --clutch (and is then
// refused by its range), not to the next option.
bool LooksLikeNumber(std::string_view arg)
{
    return arg.size() > 1 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9';
}

// The odds have their own output: the report's options do not apply to them.
void CheckCombination(const Request& request, const std::array<bool, static_cast<std::size_t>(OptionId::Count)>& seen)
{
    const auto given = [&seen](OptionId id) { return seen.at(static_cast<std::size_t>(id)); };
    if (given(OptionId::Odds) && given(OptionId::Json)) {
        throw UsageError{"--odds and --json cannot go together: choose one"};
    }
    if (request.odds == OddsForm::None) {
        if (given(OptionId::Clutch)) {
            throw UsageError{"--clutch needs --odds or --json"};
        }
        return;
    }
    const std::string_view odds = request.odds == OddsForm::Table ? "--odds" : "--json";
    for (const OptionEntry& entry : kOptions) {
        const bool reportOnly = entry.id == OptionId::Perc || entry.id == OptionId::Combos ||
                                entry.id == OptionId::Phenotype || entry.id == OptionId::Grid;
        if (reportOnly && given(entry.id)) {
            throw UsageError{std::string(entry.name) + " does not go with " + std::string(odds)};
        }
    }
}

Request Parse(const std::vector<std::string_view>& args)
{
    Request request;
    std::array<bool, static_cast<std::size_t>(OptionId::Count)> seen{};
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !arg.starts_with('-') || arg == "-") {
            throw UsageError{"unexpected argument \"" + Printable(arg) + "\": trait words follow --female or --male"};
        }
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            name = arg.substr(0, eq);
        }
        const OptionEntry* entry = FindOption(name);
        if (entry == nullptr) {
            throw UsageError{"unknown option: " + Printable(name)};
        }
        bool& given = seen.at(static_cast<std::size_t>(entry->id));
        if (given) {
            throw UsageError{"option given more than once: " + Printable(name)};
        }
        given = true;
        if (!entry->takesValue) {
            if (inlineValue) {
                throw UsageError{"option takes no value: " + Printable(name)};
            }
        } else if (!inlineValue) {
            // Trait words never start with "-": such a word is the next option,
            // and this one was left without its value.
            const bool negativeClutch =
                entry->id == OptionId::Clutch && i + 1 < args.size() && LooksLikeNumber(args[i + 1]);
            if (i + 1 >= args.size() || (args[i + 1].starts_with('-') && !negativeClutch)) {
                throw UsageError{"option " + Printable(name) + " is missing its value"};
            }
            inlineValue = args[++i];
        }
        switch (entry->id) {
        case OptionId::Female:
            request.female = *inlineValue;
            break;
        case OptionId::Male:
            request.male = *inlineValue;
            break;
        case OptionId::Perc:
            request.options.ResultForm = TResultForm::Percentage;
            break;
        case OptionId::Combos:
            request.options.Combos = true;
            break;
        case OptionId::Phenotype:
            request.options.Phenotype = true;
            break;
        case OptionId::Grid:
            request.grid = true;
            break;
        case OptionId::Odds:
            request.odds = OddsForm::Table;
            break;
        case OptionId::Json:
            request.odds = OddsForm::Json;
            break;
        case OptionId::Clutch:
            request.clutch = ParseClutch(*inlineValue);
            break;
        case OptionId::Help:
            request.help = true;
            break;
        case OptionId::Version:
            request.version = true;
            break;
        case OptionId::Count:
            break;
        }
    }
    if (!request.help && !request.version) {
        CheckCombination(request, seen);
    }
    return request;
}

// Ticks the boxes of one parent's words in order, as a keeper would, and
// records how sure each het word is of its genes; a later het word for the
// same gene sets it again.
void Tick(TTraitBoxes& boxes, THetChances& certainties, std::string_view words, TParent parent, std::string_view option,
          bool odds)
{
    for (const TTraitWord& word : ReadTraitWords(words, option)) {
        if (word.Certainty != THetCertainty::Certain && !odds) {
            throw UsageError{"possible hets need --odds or --json (the report is of two fully known animals): \"" +
                             Printable(word.Text) + "\""};
        }
        boxes.SetChecked({parent, word.Kind, BoxNumberOfTrait(word.Trait)}, true);
        if (word.Kind == TBoxKind::Het) {
            const TFraction chance = CertaintyChance(word.Certainty);
            if (const std::optional<TComboParts> parts = ComboParts(word.Trait)) {
                certainties.at(static_cast<std::size_t>(parts->First)) = chance;
                certainties.at(static_cast<std::size_t>(parts->Second)) = chance;
            } else {
                certainties.at(static_cast<std::size_t>(word.Trait)) = chance;
            }
        }
    }
}

int Write(std::ostream& out, const std::string& text)
{
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return out ? kExitOk : kExitFailure;
}

}  // namespace

int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
        std::string_view decimalSeparator)
{
    if (IsCollectionCommand(args)) {
        return RunCollectionCommand(args, out, err, decimalSeparator);
    }
    TTraitBoxes boxes;
    THetCertainties certainties;
    Request request;
    try {
        request = Parse(args);
        if (request.help) {
            out << kUsage;
            return kExitOk;
        }
        if (request.version) {
            out << kVersion;
            return kExitOk;
        }
        const bool odds = request.odds != OddsForm::None;
        Tick(boxes, certainties.Female, request.female, TParent::Female, "--female", odds);
        Tick(boxes, certainties.Male, request.male, TParent::Male, "--male", odds);
    } catch (const UsageError& error) {
        err << "clutchcast-cli: " << error.message << " (see --help)\n";
        return kExitUsage;
    } catch (const TTraitWordError& error) {
        err << "clutchcast-cli: " << error.what() << " (see --help)\n";
        return kExitUsage;
    }

    // One buffered write: the largest report is about a megabyte.
    std::string text;
    if (request.odds != OddsForm::None) {
        const TOddsResult odds = CalcOdds(boxes.Selection(), certainties, request.clutch.value_or(kDefaultClutch));
        const bool withClutch = request.clutch.has_value();
        text = request.odds == OddsForm::Table ? OddsTable(odds, withClutch, decimalSeparator)
                                               : OddsJson(odds, withClutch);
        return Write(out, text);
    }

    request.options.DecimalSeparator = std::string(decimalSeparator);
    TCrossView view;
    CalcCross(boxes.Selection(), request.options, view);
    // One calculation only: the strings kept for a next tally go before printing.
    view.SpareTallyEntries = {};

    if (request.grid) {
        // Row by row: the largest square is some five megabytes of text,
        // which the grid store already holds once.
        std::string row;
        for (int r = 0; r < view.Grid.RowCount() && out; ++r) {
            row.clear();
            AppendGridRow(view.Grid, r, TGridTextFormat::Tabs, row);
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        out.flush();
        return out ? kExitOk : kExitFailure;
    }

    for (const std::string& line : view.Memo) {
        text += line;
        text += '\n';
    }
    return Write(out, text);
}

}  // namespace clutchcast::cli
