/*
 * Picks the loci catalogue a command line asks for and prints it as indented text or as one JSON
 * document. LineCatalogue is shared with the cross, so the listing shows the same loci that the
 * odds use for the same --genetics file. Both renderers walk loci, combinations and disputed
 * entries in catalogue order, resolving the indexes stored there into names.
 */
#include "genetics_command.h"

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <vector>

#include "cli.h"
#include "engine/words/trait_words.h"
#include "text_output.h"

namespace clutchcast::cli {

namespace {

// A negative index turns into a huge one, so the at() calls that use this throw std::out_of_range
// instead of reading outside the list.
std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

// Gives both outputs the same words. The switch has no default, which lets a compiler warn when a
// new mode is left out; a value outside the enum yields an empty view.
std::string_view ModeWord(TAlleleMode mode)
{
    switch (mode) {
    case TAlleleMode::Recessive:
        return "recessive";
    case TAlleleMode::Dominant:
        return "dominant";
    case TAlleleMode::IncompleteDominant:
        return "incomplete-dominant";
    }
    return {};
}

// The separator goes in only once text holds something: "a" and "b" with ", " give "a, b", an
// empty list gives an empty string, and empty parts at the front leave no stray separator.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += separator;
        }
        text += part;
    }
    return text;
}

std::string LookName(const TGeneticsCatalogue& catalogue, int look)
{
    return catalogue.Looks.at(At(look)).Name;
}

}  // namespace

// Gives callers one type for both cases. A catalogue read from a file is freed with its last
// pointer, so callers have to hold the result while they use it; the built-in one gets a
// shared_ptr with no owner, which deletes nothing.
std::shared_ptr<const TGeneticsCatalogue> LineCatalogue(const TCommandLine& line)
{
    const std::optional<std::string_view> file = line.Value("--genetics");
    if (!file) {
        // The built-in catalogue lives as long as the program: not owned.
        return {std::shared_ptr<const TGeneticsCatalogue>(), &BuiltInGeneticsCatalogue()};
    }
    try {
        return std::make_shared<const TGeneticsCatalogue>(
            ReadGeneticsCatalogueFile(std::filesystem::path(std::string(*file))));
    } catch (const TCatalogueError& error) {
        // Uses the failure type to leave out the usage hint, yet keeps the status of a bad
        // argument.
        throw TCommandFailure{error.what(), kExitUsage};
    }
}

std::string GeneticsText(const TGeneticsCatalogue& catalogue)
{
    // A catalogue read from a keeper's file may hold any text: every name
    // goes to the terminal escaped.
    std::string text = "Loci:\n";
    for (const TCatalogueLocus& locus : catalogue.Loci) {
        text += "  " + locus.Name + "\n";
        for (const TCatalogueAllele& allele : locus.Alleles) {
            text += "    " + allele.Name + ": " + std::string(ModeWord(allele.Mode));
            // A recessive allele gets no remark here; only the other two modes say what two copies
            // look like.
            if (allele.Mode == TAlleleMode::Dominant) {
                text += ", the homozygote looks alike";
            } else if (allele.Mode == TAlleleMode::IncompleteDominant) {
                text += ", the homozygote shows " + allele.SuperName;
            }
            if (!allele.Spellings.empty()) {
                text += "; also " + Joined(allele.Spellings, ", ");
            }
            text += "\n";
        }
        // First, Second and Shown are positions in this locus's own Alleles, counted from 0, while
        // Look indexes the looks of the whole catalogue.
        for (const TAllelePair& pair : locus.Together) {
            const std::string& first = locus.Alleles.at(At(pair.First)).Name;
            const std::string& second = locus.Alleles.at(At(pair.Second)).Name;
            text += "    ";
            text += first;
            text += " with ";
            text += second;
            text += ": shows ";
            text += LookName(catalogue, pair.Look);
            // A negative Shown means that neither allele covers the other, and the bracket is left
            // out. Otherwise the shown one is named first: for A with B, where Shown is B's
            // position, it reads "(B over A)".
            if (pair.Shown >= 0) {
                const std::string& over = locus.Alleles.at(At(pair.Shown)).Name;
                text += " (" + over + " over " + (over == first ? second : first) + ")";
            }
            text += "\n";
        }
    }
    // The heading is left out when there is nothing to list under it.
    text += catalogue.Combinations.empty() ? "" : "Combinations:\n";
    for (const TCombination& combination : catalogue.Combinations) {
        std::vector<std::string> looks;
        looks.reserve(combination.Looks.size());
        for (const int look : combination.Looks) {
            looks.push_back(LookName(catalogue, look));
        }
        text += "  " + combination.Name + ": " + Joined(looks, " + ") + "\n";
    }
    text += catalogue.Disputed.empty() ? "" : "Disputed:\n";
    for (const TDisputedEntry& entry : catalogue.Disputed) {
        text += "  " + Joined(entry.Names, ", ") + ": " + entry.Dispute + " Taken: " + entry.Taken + "\n";
    }
    // Escaping runs once over the finished text, so names added above need none of their own; a
    // new section has to be appended before this point.
    return TerminalSafe(text, true);
}

// ordered_json keeps keys in the order they are inserted, so the order written here is the order
// printed.
std::string GeneticsJson(const TGeneticsCatalogue& catalogue)
{
    // Started as an array because a default value would print as null when nothing is added. The
    // three top keys are thus present even for an empty catalogue, where the text drops its
    // headings.
    ordered_json loci = ordered_json::array();
    for (const TCatalogueLocus& locus : catalogue.Loci) {
        ordered_json alleles = ordered_json::array();
        for (const TCatalogueAllele& allele : locus.Alleles) {
            ordered_json entry = {
                {"name", allele.Name}, {"spellings", allele.Spellings}, {"mode", std::string(ModeWord(allele.Mode))}};
            // Which key follows depends on the mode: a dominant allele has "homozygote_alike", an
            // incomplete dominant one has "super", and a recessive one has neither, so readers
            // must not expect both.
            if (allele.Mode == TAlleleMode::Dominant) {
                entry["homozygote_alike"] = true;
            } else if (allele.Mode == TAlleleMode::IncompleteDominant) {
                entry["super"] = allele.SuperName;
            }
            alleles.push_back(std::move(entry));
        }
        ordered_json together = ordered_json::array();
        for (const TAllelePair& pair : locus.Together) {
            // One allele over the other shows that allele's own look.
            together.push_back(
                {{"alleles", {locus.Alleles.at(At(pair.First)).Name, locus.Alleles.at(At(pair.Second)).Name}},
                 {"shows", LookName(catalogue, pair.Look)}});
        }
        loci.push_back({{"name", locus.Name}, {"alleles", std::move(alleles)}, {"together", std::move(together)}});
    }
    ordered_json combinations = ordered_json::array();
    for (const TCombination& combination : catalogue.Combinations) {
        std::vector<std::string> looks;
        looks.reserve(combination.Looks.size());
        for (const int look : combination.Looks) {
            looks.push_back(LookName(catalogue, look));
        }
        combinations.push_back({{"name", combination.Name}, {"looks", looks}});
    }
    ordered_json disputed = ordered_json::array();
    for (const TDisputedEntry& entry : catalogue.Disputed) {
        disputed.push_back({{"names", entry.Names}, {"dispute", entry.Dispute}, {"taken", entry.Taken}});
    }
    const ordered_json document = {
        {"loci", std::move(loci)}, {"combinations", std::move(combinations)}, {"disputed", std::move(disputed)}};
    return JsonText(document);
}

// The catalogue is loaded before anything is written, so a bad file leaves the output empty.
// Write's result becomes the exit status.
int RunGenetics(const TCommandLine& line, std::ostream& out, std::string_view /*separator*/)
{
    const std::shared_ptr<const TGeneticsCatalogue> catalogue = LineCatalogue(line);
    return Write(out, line.Has("--json") ? GeneticsJson(*catalogue) : GeneticsText(*catalogue));
}

}  // namespace clutchcast::cli
