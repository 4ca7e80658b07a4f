/*
 * Turns the parsed options of a cross into the report, the Punnett square or the odds. RunCross
 * answers --help and --version first, then has the combination of options checked, and only then
 * reads the parents' words. The odds read them against a loci catalogue, which may come from a
 * file; the report and the square tick them into trait boxes and calculate from the selection. Bad
 * options and words leave as TCommandError before anything is written, so a refused line prints no
 * partial result.
 */
#include "cross_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli.h"
#include "command_table.h"
#include "engine/cross/cross.h"
#include "engine/cross/grid_text.h"
#include "engine/cross/trait_boxes.h"
#include "engine/genetics/catalogue_odds.h"
#include "engine/genetics/window_genes.h"
#include "engine/odds/odds.h"
#include "engine/words/trait_words.h"
#include "genetics_command.h"
#include "odds_output.h"
#include "text_output.h"

#ifndef CLUTCHCAST_VERSION
#error "CLUTCHCAST_VERSION is set by the build"
#endif

namespace clutchcast::cli {

namespace {

// Adjacent literals are joined when compiling, so the build has to define CLUTCHCAST_VERSION as a
// quoted string.
constexpr std::string_view kVersion = "clutchcast-cli " CLUTCHCAST_VERSION "\n";

// None stands for the report and the square alike; --grid tells those two apart later.
enum class OddsForm { None, Table, Json };

// from_chars takes no leading space or plus sign and ignores the locale. Comparing end with the
// end of the value refuses trailing text: "12x" reads as 12 but stops at the x. An empty value or
// one too large for an int comes back as an error, and "-5" reads well but falls below the range.
int ParseClutch(std::string_view value)
{
    int clutch = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), clutch);
    if (error != std::errc() || end != value.data() + value.size() || clutch < kMinClutch || clutch > kMaxClutch) {
        throw TCommandError{"bad clutch size \"" + Printable(value) + "\": a whole number from " +
                            std::to_string(kMinClutch) + " to " + std::to_string(kMaxClutch)};
    }
    return clutch;
}

// Fits ParseClutch to TOptionSpec::check, which returns nothing. RunCross parses the value again
// when it needs the number, so both places apply one rule.
void CheckClutch(std::string_view value)
{
    static_cast<void>(ParseClutch(value));
}

// The odds have their own output: the report's options do not apply to them.
void CheckCombination(const TCommandLine& line, OddsForm odds)
{
    // Has to be tested on its own, since RunCross settles on the table when both are given and
    // odds alone would not show the clash.
    if (line.Has("--odds") && line.Has("--json")) {
        throw TCommandError{"--odds and --json cannot go together: choose one"};
    }
    // These two options matter only to the odds; "--clutch 12" alone is refused rather than
    // ignored.
    if (odds == OddsForm::None) {
        for (const std::string_view option : {"--clutch", "--genetics"}) {
            if (line.Has(option)) {
                throw TCommandError{std::string(option) + " needs --odds or --json"};
            }
        }
        return;
    }
    const std::string_view oddsName = odds == OddsForm::Table ? "--odds" : "--json";
    // Goes by the order of the option table, not of the line: "--grid --perc --odds" names --perc,
    // which stands earlier in CrossOptions. line.command must be set.
    for (const TOptionSpec& option : line.command->options) {
        const bool reportOnly = option.name == "--perc" || option.name == "--combos" || option.name == "--phenotype" ||
                                option.name == "--grid";
        if (reportOnly && line.Has(option.name)) {
            throw TCommandError{std::string(option.name) + " does not go with " + std::string(oddsName)};
        }
    }
}

// The report and the square are of the window's nine genes: a word that
// only the catalogue reads is named as outside them. words failed the trait
// words' reader with error; the first item that fails it is the one named.
[[noreturn]] void RefuseOutsideTheWindow(std::string_view words, const TTraitWordError& error)
{
    const TGeneticsCatalogue& catalogue = BuiltInGeneticsCatalogue();
    std::size_t start = 0;
    // The bound is inclusive so that an empty last item is visited too. In "Amel,Tessera", 12
    // characters long, the first comma is at 4 and start becomes 5; the next search finds none,
    // min turns that into 12, and start becomes 13, which ends the loop.
    while (start <= words.size()) {
        const std::size_t comma = std::min(words.find(',', start), words.size());
        const std::string_view item = Trimmed(words.substr(start, comma - start));
        start = comma + 1;
        // An item the window reads by itself is not the culprit, so the search moves on. The
        // message of a failure is dropped, hence no option name is passed.
        try {
            static_cast<void>(ReadTraitWords(item, ""));
            continue;
        } catch (const TTraitWordError&) {
        }
        TAnimalClaims claims;
        try {
            claims = ReadCatalogueWords(catalogue, item, "");
        } catch (const TTraitWordError&) {
            // The catalogue cannot read the item either, so pointing to --odds would not help;
            // leaving the loop lets the reader's first error stand.
            break;
        }
        // Words of the nine genes that the window words otherwise ("Fire",
        // "Motley het Stripe") are outside its words, not its genes.
        const TWindowAlleles& windowAlleles = BuiltInWindowAlleles();
        const auto inWindow = [&](int look) {
            return std::any_of(windowAlleles.begin(), windowAlleles.end(),
                               [look](const TWindowAllele& allele) { return allele.Look == look; });
        };
        // Allele numbers in a claim count from 1 while Alleles counts from 0: allele 1 is element
        // 0. An allele of 0 would make at() throw.
        const auto alleleLook = [&](int locus, int allele) {
            return catalogue.Loci.at(static_cast<std::size_t>(locus))
                .Alleles.at(static_cast<std::size_t>(allele - 1))
                .Look;
        };
        // True only if each claim stays within the window: its look is absent or a window look,
        // nothing is claimed homozygous, and each het's allele has a window look. One claim that
        // fails is enough to make the message speak of genes instead of words.
        const bool ofTheNineGenes = std::all_of(claims.begin(), claims.end(), [&](const TLocusWords& words) {
            const TLocusClaim& claim = words.Claim;
            return (claim.Look == kNoLook || inWindow(claim.Look)) && claim.Homozygous.empty() &&
                   std::all_of(claim.Hets.begin(), claim.Hets.end(),
                               [&](const TAlleleClaim& het) { return inWindow(alleleLook(words.Locus, het.Allele)); });
        });
        throw TCommandError{
            Quoted(item) +
            (ofTheNineGenes ? " is not one of the window's words" : " is not one of the window's nine genes") +
            ": use --odds or --json"};
    }
    // Reached when an item fails both readers, or when each item passes alone and only the whole
    // list failed.
    throw TCommandError{error.what()};
}

// Ticks the boxes of one parent's words in order, as a keeper would.
void Tick(TTraitBoxes& boxes, std::string_view words, TParent parent, std::string_view option)
{
    std::vector<TTraitWord> read;
    try {
        read = ReadTraitWords(words, option);
    } catch (const TTraitWordError& error) {
        // Never returns, so the loop below runs only on words that were read in full.
        RefuseOutsideTheWindow(words, error);
    }
    for (const TTraitWord& word : read) {
        // A box is ticked or not and has no place for a chance, so "66% het Amel" is refused here
        // although the reader accepts it.
        if (word.Certainty != THetCertainty::Certain) {
            throw TCommandError{"possible hets need --odds or --json (the report is of two fully known animals): \"" +
                                Printable(word.Text) + "\""};
        }
        // Words are ticked in the order given, and that order must be kept: a later word for the
        // same gene replaces the earlier one.
        boxes.SetChecked({parent, word.Kind, BoxNumberOfTrait(word.Trait)}, true);
    }
}

}  // namespace

// The order matters twice: --help prints it, and CheckCombination names the first clashing option
// by it.
std::vector<TOptionSpec> CrossOptions()
{
    TOptionSpec clutch =
        Valued("--clutch", "  --clutch N, --clutch=N  with --odds or --json: the expected number and the\n"
                           "               chance of at least one of each look in N eggs (1 to 100)\n");
    // Valued sets only the name, the help and takesValue, so the check is added here. With numeric
    // set, "--clutch -5" is taken as a value and refused for its range, not mistaken for another
    // option.
    clutch.check = CheckClutch;
    clutch.numeric = true;
    TOptionSpec help = Switch("--help", "  -h, --help   show this text\n");
    // Options are stored under their name, so Has("--help") answers for "-h" too.
    help.alias = "-h";
    return {
        Valued("--female", "  --female WORDS, --female=WORDS   what the female shows or carries\n"),
        Valued("--male", "  --male WORDS, --male=WORDS       what the male shows or carries\n"),
        Switch("--perc", "  --perc       percentages instead of ratios\n"),
        Switch("--combos", "  --combos     fold component genes into combination morphs\n"),
        Switch("--phenotype", "  --phenotype  collapse the report to what the offspring look like\n"),
        Switch("--grid", "  --grid       print the Punnett square instead (tab-separated, row 0 first)\n"),
        Switch("--odds", "  --odds       print the odds of every look instead: chance, possible hets\n"),
        Switch("--json", "  --json       the same odds as one JSON document\n"),
        clutch,
        kGeneticsOption,
        help,
        Switch("--version", "  --version    show the version\n"),
    };
}

int RunCross(const TCommandLine& line, std::ostream& out, std::string_view decimalSeparator)
{
    // Stands before the checks, so "--help --odds --grid" still prints the help instead of an
    // error.
    if (line.Has("--help")) {
        out << CrossHelpText();
        return kExitOk;
    }
    if (line.Has("--version")) {
        out << kVersion;
        return kExitOk;
    }
    const OddsForm oddsForm = line.Has("--odds")   ? OddsForm::Table
                              : line.Has("--json") ? OddsForm::Json
                                                   : OddsForm::None;
    CheckCombination(line, oddsForm);
    if (oddsForm != OddsForm::None) {
        const std::shared_ptr<const TGeneticsCatalogue> catalogue = LineCatalogue(line);
        const std::optional<std::string_view> clutchValue = line.Value("--clutch");
        // Kept optional to tell a given clutch from the default. "--odds --clutch 8" calculates
        // with 8 and passes true to the output; without --clutch it calculates with kDefaultClutch
        // and passes false.
        const std::optional<int> clutch = clutchValue ? std::optional<int>(ParseClutch(*clutchValue)) : std::nullopt;
        TCatalogueOdds odds;
        try {
            odds = CalcCatalogueOdds(*catalogue,
                                     ReadCatalogueWords(*catalogue, line.Value("--female").value_or(""), "--female"),
                                     ReadCatalogueWords(*catalogue, line.Value("--male").value_or(""), "--male"),
                                     clutch.value_or(kDefaultClutch));
        } catch (const TTraitWordError& error) {
            throw TCommandError{error.what()};
        }
        const bool withClutch = clutch.has_value();
        return Write(out, oddsForm == OddsForm::Table ? OddsTable(*catalogue, odds, withClutch, decimalSeparator)
                                                      : OddsJson(*catalogue, odds, withClutch));
    }

    // The female's words are ticked first, so when both parents have a bad word hers is the one
    // named.
    TTraitBoxes boxes;
    try {
        Tick(boxes, line.Value("--female").value_or(""), TParent::Female, "--female");
        Tick(boxes, line.Value("--male").value_or(""), TParent::Male, "--male");
    } catch (const TTraitWordError& error) {
        throw TCommandError{error.what()};
    }

    // One buffered write: the largest report is about a megabyte.
    std::string text;
    TReportOptions options;
    if (line.Has("--perc")) {
        options.ResultForm = TResultForm::Percentage;
    }
    options.Combos = line.Has("--combos");
    options.Phenotype = line.Has("--phenotype");
    options.DecimalSeparator = std::string(decimalSeparator);
    TCrossView view;
    CalcCross(boxes.Selection(), options, view);
    // One calculation only: the strings kept for a next tally go before printing.
    view.SpareTallyEntries = {};

    // The square takes the place of the report: with --grid the memo lines are not printed.
    if (line.Has("--grid")) {
        // Row by row: the largest square is some five megabytes of text,
        // which the grid store already holds once.
        std::string row;
        // Testing out on each turn stops the work once a write has failed, for example on a closed
        // pipe. The row's buffer is cleared and used again.
        for (int r = 0; r < view.Grid.RowCount() && out; ++r) {
            row.clear();
            AppendGridRow(view.Grid, r, TGridTextFormat::Tabs, row);
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        // Flushed before the test, as a failure may show only when buffered text is really
        // written, and the exit status depends on it.
        out.flush();
        return out ? kExitOk : kExitFailure;
    }

    // The newline is added here after each memo line, the last one included.
    for (const std::string& lineText : view.Memo) {
        text += lineText;
        text += '\n';
    }
    return Write(out, text);
}

}  // namespace clutchcast::cli
