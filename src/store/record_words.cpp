/*
 * Translates between the engine's values and the words stored for them. Sexes and statuses use the
 * two tables here, certainties use the engine's labels, and genes and looks are looked up in the
 * built-in catalogue by locus and name. Each direction reads the same table or catalogue, so a
 * word that was written can be read back. An unknown word gives nullopt, which leaves it to the
 * caller to decide whether that is an error.
 */
#include "store/record_words.h"

#include "engine/genetics/window_genes.h"
#include "engine/words/het_certainty.h"

#include <array>
#include <cstddef>
#include <utility>

namespace clutchcast {

namespace {

// Compares exactly, case included: "female" is found and "Female" is not.
template <class TValue, std::size_t N>
std::optional<TValue> Find(const std::array<std::pair<TValue, std::string_view>, N>& table, std::string_view word)
{
    for (const auto& [value, text] : table) {
        if (text == word) {
            return value;
        }
    }
    return std::nullopt;
}

// A value with no entry gives an empty view rather than an error.
template <class TValue, std::size_t N>
std::string_view Word(const std::array<std::pair<TValue, std::string_view>, N>& table, TValue value)
{
    for (const auto& [entry, text] : table) {
        if (entry == value) {
            return text;
        }
    }
    return {};
}

// These words are what stored records hold, so changing one makes existing records unreadable. A
// new enumerator needs a row here, or it would be written as an empty word and refused on reading.
constexpr std::array<std::pair<TSex, std::string_view>, 3> kSexes = {{
    {TSex::Female, "female"},
    {TSex::Male, "male"},
    {TSex::Unknown, "unknown"},
}};

// The size is written by hand and has to match the rows: a spare entry would be filled with an
// empty word, which Find would then accept.
constexpr std::array<std::pair<TStatus, std::string_view>, 4> kStatuses = {{
    {TStatus::Active, "active"},
    {TStatus::Holdback, "holdback"},
    {TStatus::Sold, "sold"},
    {TStatus::Deceased, "deceased"},
}};

}  // namespace

std::string_view SexWord(TSex sex)
{
    return Word(kSexes, sex);
}

std::optional<TSex> SexOfWord(std::string_view word)
{
    return Find(kSexes, word);
}

std::string_view StatusWord(TStatus status)
{
    return Word(kStatuses, status);
}

std::optional<TStatus> StatusOfWord(std::string_view word)
{
    return Find(kStatuses, word);
}

const TGeneticsCatalogue& RecordCatalogue()
{
    return BuiltInGeneticsCatalogue();
}

std::string_view GeneWord(int gene)
{
    return RecordCatalogue().GeneName(gene);
}

std::string_view GeneLocusWord(int gene)
{
    // Goes from the gene to its allele and on to that allele's locus.
    const TGeneticsCatalogue& catalogue = RecordCatalogue();
    return catalogue.Loci.at(static_cast<std::size_t>(catalogue.AlleleOfGene(gene).Locus)).Name;
}

std::string_view LookWord(int look)
{
    // The checked access throws std::out_of_range for a bad number; a negative one becomes a huge
    // index and is caught too.
    return RecordCatalogue().Looks.at(static_cast<std::size_t>(look)).Name;
}

std::string_view LookLocusWord(int look)
{
    const TGeneticsCatalogue& catalogue = RecordCatalogue();
    return catalogue.Loci.at(static_cast<std::size_t>(catalogue.Looks.at(static_cast<std::size_t>(look)).Locus)).Name;
}

std::optional<int> GeneOfLocusWord(std::string_view locus, std::string_view allele)
{
    const TGeneticsCatalogue& catalogue = RecordCatalogue();
    const int at = catalogue.FindLocus(locus);
    if (at < 0) {
        return std::nullopt;
    }
    const auto& alleles = catalogue.Loci[static_cast<std::size_t>(at)].Alleles;
    for (std::size_t a = 0; a < alleles.size(); ++a) {
        if (alleles[a].Name == allele) {
            // The loop counts alleles from 0 but GeneOf is given numbers from 1, so the second
            // allele, at index 1, is passed as 2.
            return catalogue.GeneOf(at, static_cast<int>(a) + 1);
        }
    }
    return std::nullopt;
}

std::optional<int> LookOfLocusWord(std::string_view locus, std::string_view look)
{
    const TGeneticsCatalogue& catalogue = RecordCatalogue();
    const int at = catalogue.FindLocus(locus);
    // A look's number is its place in the whole catalogue, so the scan covers every locus and
    // filters. An unknown locus is negative and stops the loop before its first round.
    for (std::size_t l = 0; l < catalogue.Looks.size() && at >= 0; ++l) {
        if (catalogue.Looks[l].Locus == at && catalogue.Looks[l].Name == look) {
            return static_cast<int>(l);
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> Version1Locus(std::string_view gene)
{
    for (const TWindowGeneName& name : kWindowGeneNames) {
        if (name.Allele == gene) {
            return name.Locus;
        }
    }
    return std::nullopt;
}

// Stored words and the engine's labels are one and the same here, so rewording a label also
// changes which stored certainties can be read.
std::string_view CertaintyWord(THetCertainty certainty)
{
    for (const TCertaintyLabel& label : kCertaintyLabels) {
        if (label.Certainty == certainty) {
            return label.Label;
        }
    }
    return {};
}

std::optional<THetCertainty> CertaintyOfWord(std::string_view word)
{
    for (const TCertaintyLabel& label : kCertaintyLabels) {
        if (label.Label == word) {
            return label.Certainty;
        }
    }
    return std::nullopt;
}

}  // namespace clutchcast
