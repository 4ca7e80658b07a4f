/*
 * Turns looks and het claims into the text a collection file holds and reads that text back. Both
 * readers go through Read, which hands the words to the engine's parser and rethrows its error as
 * a TTraitTextError; they then refuse words of the wrong kind and split combination morphs into
 * their genes. The writers name the genes again, with hets sorted by gene, which is also the order
 * ReadHetsText returns.
 */
#include "store/trait_text.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/cross/cross.h"
#include "engine/cross/trait_boxes.h"
#include "engine/odds/odds.h"
#include "engine/words/het_certainty.h"
#include "engine/words/trait_words.h"
#include "store/record_words.h"

namespace clutchcast {

namespace {

// The engine's reader, its message kept as the file's.
std::vector<TTraitWord> Read(std::string_view words, std::string_view where)
{
    try {
        return ReadTraitWords(words, where);
    } catch (const TTraitWordError& error) {
        throw TTraitTextError(error.what());
    }
}

// The genes of a trait: itself, or a combination's two.
std::vector<int> GenesOf(int trait)
{
    if (const std::optional<TComboParts> parts = ComboParts(trait)) {
        return {parts->First, parts->Second};
    }
    return {trait};
}

std::string ShownTrait(const TTraitWord& word)
{
    // The parentheses matter: this is one quote character, while braces would make a string of two
    // characters.
    std::string text(1, '"');
    text += Printable(word.Text);
    text += '"';
    return text;
}

}  // namespace

std::string LooksText(TLooks looks)
{
    return LooksName(looks);
}

namespace {

std::string HetsText(const std::vector<THetClaim>& hets, bool claimed)
{
    // Sorts a copy, so the caller's record keeps its order; with a stable sort, two claims on one
    // gene stay as given.
    std::vector<THetClaim> sorted = hets;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
    std::string text;
    for (const THetClaim& het : sorted) {
        if (!text.empty()) {
            text += ", ";
        }
        text += HetPrefix(het.Certainty);
        text += GeneWord(het.Gene);
        // Only a certain het takes the suffix; a possible het shows its prefix alone.
        if (claimed && het.Certainty == THetCertainty::Certain) {
            text += " (";
            text += kClaimedWord;
            text += ')';
        }
    }
    return text;
}

}  // namespace

std::string HetsText(const std::vector<THetClaim>& hets)
{
    return HetsText(hets, false);
}

std::string ClaimsText(const TAnimal& animal)
{
    // The dam alone decides: without one the animal counts as a founder.
    return HetsText(animal.Hets, !animal.Dam);
}

TLooks ReadLooksText(std::string_view words, std::string_view where)
{
    TLooks looks;
    for (const TTraitWord& word : Read(words, where)) {
        if (word.Kind != TBoxKind::Visual) {
            throw TTraitTextError("a het word in " + std::string(where) + ": " + ShownTrait(word) +
                                  " (het claims go in hets)");
        }
        for (const int gene : GenesOf(word.Trait)) {
            looks.Include(static_cast<unsigned>(gene));
        }
    }
    return looks;
}

std::vector<THetClaim> ReadHetsText(std::string_view words, std::string_view where)
{
    // One slot per gene finds contradictions and puts the result in gene order, whatever the order
    // of the words.
    std::array<std::optional<THetCertainty>, kGeneCount> claims{};
    for (const TTraitWord& word : Read(words, where)) {
        if (word.Kind != TBoxKind::Het) {
            throw TTraitTextError("a visual word in " + std::string(where) + ": " + ShownTrait(word) +
                                  " (what an animal shows goes in looks)");
        }
        for (const int gene : GenesOf(word.Trait)) {
            std::optional<THetCertainty>& claim = claims.at(static_cast<std::size_t>(gene));
            // Repeating a claim is accepted, also when a combination overlaps a single gene; 50%
            // and 66% for the same gene are refused.
            if (claim && *claim != word.Certainty) {
                throw TTraitTextError("two certainties for het " + std::string(GeneWord(gene)) + " in " +
                                      std::string(where));
            }
            claim = word.Certainty;
        }
    }
    std::vector<THetClaim> hets;
    for (int gene = 0; gene < kGeneCount; ++gene) {
        if (const auto& claim = claims.at(static_cast<std::size_t>(gene))) {
            hets.push_back(THetClaim{gene, *claim});
        }
    }
    return hets;
}

std::string BabiesText(const std::vector<TBabyCount>& babies)
{
    // Entries keep their given order and are not merged, so two with the same looks stay two
    // items.
    std::string text;
    for (const TBabyCount& baby : babies) {
        if (!text.empty()) {
            text += "; ";
        }
        text += std::to_string(baby.Count) + " " + LooksText(baby.Looks);
    }
    return text;
}

}  // namespace clutchcast
