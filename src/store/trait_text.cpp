#include "store/trait_text.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/cross.h"
#include "engine/odds.h"
#include "engine/trait_boxes.h"
#include "store/record_words.h"

namespace clutchcast {

namespace {

// Until the engine's trait-word reader (ReadTraitWords in
// engine/trait_words.h) is at hand, this one function stands in for it with
// the same result; it is the only place that reads words.
struct TTraitWord {
    TBoxKind Kind = TBoxKind::Visual;
    int Trait = kNoTrait;
    THetCertainty Certainty = THetCertainty::Certain;
    bool HasPercentage = false;
};

std::string_view TrimmedWord(std::string_view word)
{
    const std::size_t from = word.find_first_not_of(" \t");
    if (from == std::string_view::npos) {
        return {};
    }
    return word.substr(from, word.find_last_not_of(" \t") - from + 1);
}

std::string Shown(std::string_view word)
{
    std::string text(word.substr(0, 60));
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
    return "\"" + text + "\"";
}

std::vector<TTraitWord> ReadTraitWords(std::string_view words, std::string_view where)
{
    std::vector<TTraitWord> result;
    std::size_t start = 0;
    while (start <= words.size()) {
        const std::size_t comma = std::min(words.find(',', start), words.size());
        const std::string_view word = TrimmedWord(words.substr(start, comma - start));
        start = comma + 1;
        if (word.empty() || word == "normal") {
            continue;
        }
        TTraitWord read;
        std::string_view rest = word;
        if (const std::size_t percent = word.find('%');
            percent != std::string_view::npos && word[0] >= '0' && word[0] <= '9') {
            const std::string_view number = TrimmedWord(word.substr(0, percent));
            if (number == "100") {
                read.Certainty = THetCertainty::Certain;
            } else if (number == "66") {
                read.Certainty = THetCertainty::TwoThirds;
            } else if (number == "50") {
                read.Certainty = THetCertainty::Half;
            } else {
                throw TTraitTextError("bad certainty in " + std::string(where) + ": " + Shown(word) +
                                      ": a het may be 100%, 66% or 50%");
            }
            read.HasPercentage = true;
            rest = word.substr(percent + 1);
        }
        const std::optional<TBoxId> box = ParseTraitWord(rest, TParent::Female);
        if (!box) {
            throw TTraitTextError("unknown trait word in " + std::string(where) + ": " + Shown(word));
        }
        if (read.HasPercentage && box->Kind == TBoxKind::Visual) {
            throw TTraitTextError("bad certainty in " + std::string(where) + ": " + Shown(word) +
                                  ": a percentage goes only before a het word");
        }
        read.Kind = box->Kind;
        read.Trait = TraitOfBox(*box);
        result.push_back(read);
    }
    return result;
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
    return "\"" + std::string(word.Kind == TBoxKind::Het ? "het " : "") +
           std::string(TraitName.at(static_cast<std::size_t>(word.Trait))) + "\"";
}

}  // namespace

std::string LooksText(TLooks looks)
{
    // The odds of two animals that both show exactly these genes have one
    // look, named as the odds name every look.
    TSelection both;
    both.FemaleVisual = looks;
    both.MaleVisual = looks;
    const TOddsResult odds = CalcOdds(both, THetCertainties{}, kMinClutch);
    return odds.Phenotypes.at(0).Looks;
}

std::string HetsText(const std::vector<THetClaim>& hets)
{
    std::vector<THetClaim> sorted = hets;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
    std::string text;
    for (const THetClaim& het : sorted) {
        if (!text.empty()) {
            text += ", ";
        }
        if (het.Certainty != THetCertainty::Certain) {
            text += CertaintyWord(het.Certainty);
            text += ' ';
        }
        text += "het ";
        text += GeneWord(het.Gene);
    }
    return text;
}

TLooks ReadLooksText(std::string_view words, std::string_view where)
{
    TLooks looks;
    for (const TTraitWord& word : ReadTraitWords(words, where)) {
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
    std::array<std::optional<THetCertainty>, kGeneCount> claims{};
    for (const TTraitWord& word : ReadTraitWords(words, where)) {
        if (word.Kind != TBoxKind::Het) {
            throw TTraitTextError("a visual word in " + std::string(where) + ": " + ShownTrait(word) +
                                  " (what an animal shows goes in looks)");
        }
        for (const int gene : GenesOf(word.Trait)) {
            std::optional<THetCertainty>& claim = claims.at(static_cast<std::size_t>(gene));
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

}  // namespace clutchcast
