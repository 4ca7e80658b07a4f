/*
 * Turns a keeper's comma-separated words into claims per locus, and writes such claims back as
 * words. Read cuts the text into items and pieces, takes the certainty and the "het" or
 * "homozygous" off each piece, looks the rest up in the catalogue and folds the result into loci_,
 * where later words act on what earlier ones left. Claims then tests each locus's gathered words
 * with the founder prior, so a genotype no animal can have is refused only after the parts are in.
 * CatalogueWordsText goes the other way and puts looks before claims, because the order of words
 * matters to Read.
 */
#include "engine/genetics/catalogue_words.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/words/het_certainty.h"
#include "engine/words/trait_words.h"

namespace clutchcast {

namespace {

constexpr std::string_view kHetWord = "het";
// Both read by Read and written by HomozygousClaimWords, so the two stay in step.
constexpr std::string_view kHomozygousWord = "homozygous";

std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

// Only A to Z change; the bytes of other letters, as in UTF-8 text, must match exactly, whatever
// the locale.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b)
{
    // With both ends given, std::equal is false for words of different length, so "hets" does not
    // match "het".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// The text after a leading keyword and its space ("het Amel" -> "Amel"), or
// nothing when the word does not begin with it.
std::optional<std::string_view> After(std::string_view word, std::string_view keyword)
{
    // The strict size test keeps the look at the next character in range. A bare "het" therefore
    // yields nothing and is looked up as a name like any other word.
    if (word.size() > keyword.size() && SameWord(word.substr(0, keyword.size()), keyword) &&
        (word[keyword.size()] == ' ' || word[keyword.size()] == '\t')) {
        return Trimmed(word.substr(keyword.size()));
    }
    return std::nullopt;
}

// Tests the first and last characters only, so "66%" passes and so would "7x%". That is enough to
// place a cut; the value is not read here.
bool IsPercentLabel(std::string_view token)
{
    return !token.empty() && token[0] >= '0' && token[0] <= '9' && token.back() == '%';
}

// One comma-separated item cut before each "het" that follows other words
// ("Motley het Stripe", "Tessera 66% het Amel"): the pieces as written.
std::vector<std::string_view> Pieces(std::string_view item)
{
    struct TToken {
        std::size_t From;
        std::string_view Text;
    };
    std::vector<TToken> tokens;
    for (std::size_t i = 0; i < item.size();) {
        if (item[i] == ' ' || item[i] == '\t') {
            ++i;
            continue;
        }
        // The last token has no blank after it: find_first_of gives npos, which min turns into the
        // item's end.
        const std::size_t end = std::min(item.find_first_of(" \t", i), item.size());
        tokens.push_back({i, item.substr(i, end - i)});
        i = end;
    }
    std::vector<std::size_t> starts = {0};
    // Starts at the second token, since a "het" that opens the item already opens the first piece.
    for (std::size_t t = 1; t < tokens.size(); ++t) {
        if (!SameWord(tokens[t].Text, kHetWord)) {
            continue;
        }
        // A percentage belongs to the het after it. In "Tessera 66% het Amel" the het is token 2
        // and the label token 1, so the cut falls at offset 8 and gives "Tessera" and "66% het
        // Amel".
        const std::size_t start = IsPercentLabel(tokens[t - 1].Text) ? t - 1 : t;
        // For "66% het Amel" start is 0, and no cut is made where the first piece begins anyway.
        if (start > 0 && tokens[start].From > starts.back()) {
            starts.push_back(tokens[start].From);
        }
    }
    std::vector<std::string_view> pieces;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : item.size();
        pieces.push_back(Trimmed(item.substr(starts[i], end - starts[i])));
    }
    return pieces;
}

// The mutant allele (1 for the locus's first) whose own look this is, or 0
// for a look of two alleles together or a super look.
int AlleleOfLook(const TGeneticsCatalogue& catalogue, int look)
{
    const TCatalogueLocus& locus = catalogue.Loci.at(At(catalogue.Looks.at(At(look)).Locus));
    for (std::size_t a = 0; a < locus.Alleles.size(); ++a) {
        if (locus.Alleles[a].Look == look) {
            return static_cast<int>(a) + 1;
        }
    }
    // Super looks stand in SuperLook and looks of two alleles in the locus's pairs, so neither is
    // met in the loop above.
    return 0;
}

// Alleles count from 1 here, so allele 0 becomes an index far out of range and at() throws.
const std::string& AlleleName(const TGeneticsCatalogue& catalogue, int locus, int allele)
{
    return catalogue.Loci.at(At(locus)).Alleles.at(At(allele - 1)).Name;
}

}  // namespace

// Words take effect in loci_ one at a time, so when a word is refused, those before it have
// already been applied.
void TCatalogueWordsReader::Read(std::string_view words, std::string_view where, TWordsAllowed allowed)
{
    const std::string place(where);
    const TGeneticsCatalogue& catalogue = catalogue_;
    // A record's claims field says each allele once: two certainties for
    // one are refused there, not read as the later one.
    std::map<std::pair<int, int>, THetCertainty> claimed;
    std::size_t start = 0;
    // The "<=" lets the loop end by itself: for "Amel" the comma is taken as 4, start becomes 5
    // and the loop stops. Empty text gives one empty item, which is skipped, so it counts as no
    // words.
    while (start <= words.size()) {
        const std::size_t comma = std::min(words.find(',', start), words.size());
        const std::string_view item = Trimmed(words.substr(start, comma - start));
        start = comma + 1;
        if (item.empty()) {
            continue;
        }
        for (const std::string_view word : Pieces(item)) {
            if (SameWord(word, "normal")) {
                continue;  // "normal het Amel": the look of no mutant allele
            }
            // The certainty comes off first, because in "66% het Amel" the "het" leads only once
            // the percentage is gone.
            const auto [certainty, rest] = SplitCertainty(word, where);
            const std::optional<std::string_view> het = After(rest, kHetWord);
            const std::optional<std::string_view> homozygous = het ? std::nullopt : After(rest, kHomozygousWord);
            const std::string_view name = het ? *het : homozygous ? *homozygous : rest;
            std::vector<int> looks;
            // A combination gives several looks, and the loop below applies the same kind of word
            // to each, so "het" before a combination claims a het at each of its loci. The
            // catalogue reader lets no word name both a look and a combination, so the order of
            // these two tests decides nothing there.
            if (const int look = catalogue.FindLook(name); look != kNoLook) {
                looks.push_back(look);
            } else if (const int combination = catalogue.FindCombination(name); combination >= 0) {
                looks = catalogue.Combinations[At(combination)].Looks;
            } else {
                throw UnknownWord(word, where);
            }
            if (certainty && !het) {
                throw BadCertainty(word, where, "a percentage goes only before a het word");
            }
            const bool claim = het || homozygous;
            if (claim && allowed == TWordsAllowed::Looks) {
                throw TTraitWordError("a het word in " + place + ": \"" + Printable(word) +
                                      "\" (het claims go in hets)");
            }
            if (!claim && allowed == TWordsAllowed::Claims) {
                throw TTraitWordError("a visual word in " + place + ": \"" + Printable(word) +
                                      "\" (what an animal shows goes in looks)");
            }
            for (const int look : looks) {
                // The first mention of a locus creates its entry. The map is ordered by locus
                // index, which gives Claims its catalogue order.
                TReadLocus& locus = loci_[catalogue.Looks[At(look)].Locus];
                const int allele = AlleleOfLook(catalogue, look);
                // A later word for one allele replaces an earlier one, as
                // ticking a box unticks its other box: "Amel, 66% het Amel"
                // is a possible het.
                const auto forget = [allele](TLocusClaim& claim) {
                    std::erase_if(claim.Hets,
                                  [allele](const TAlleleClaim& claimed) { return claimed.Allele == allele; });
                    std::erase(claim.Homozygous, allele);
                };
                if (!claim) {
                    // A super look or a look of two alleles has allele 0 and drops no claim;
                    // whether it fits the claims is left to the founder prior.
                    if (allele != 0) {
                        forget(locus.Claim);
                    }
                    // The same look may be named twice, for instance once by a combination and
                    // once by itself; only a different look of the locus clashes.
                    if (locus.Claim.Look != kNoLook && locus.Claim.Look != look) {
                        throw TTraitWordError("clashing words in " + place + ": \"" + locus.LookWord + "\" and \"" +
                                              Printable(word) + "\" are two looks of " +
                                              catalogue.Loci[At(catalogue.Looks[At(look)].Locus)].Name);
                    }
                    locus.Claim.Look = look;
                    locus.LookWord = Printable(word);
                    continue;
                }
                if (allele == 0) {
                    throw TTraitWordError("no single allele in " + place + ": \"" + Printable(word) +
                                          "\": " + catalogue.Looks[At(look)].Name +
                                          " is no allele's own look; name the alleles");
                }
                forget(locus.Claim);
                // A claim also takes the place of the allele's own look shown earlier. For
                // "Tessera, homozygous Tessera" this clears the look, and Claims fills it in
                // again.
                if (locus.Claim.Look != kNoLook && AlleleOfLook(catalogue, locus.Claim.Look) == allele) {
                    locus.Claim.Look = kNoLook;
                }
                if (het && allowed == TWordsAllowed::Claims) {
                    // forget has just removed an earlier claim of this allele, so the clash can be
                    // seen only in this separate map. A plain "het" counts as Certain: "het Amel,
                    // 66% het Amel" is refused in a claims part, while the same claim twice
                    // passes.
                    const auto [at, added] = claimed.try_emplace({catalogue.Looks[At(look)].Locus, allele},
                                                                 certainty.value_or(THetCertainty::Certain));
                    if (!added && at->second != certainty.value_or(THetCertainty::Certain)) {
                        throw TTraitWordError("two certainties for het " +
                                              catalogue.Loci[At(at->first.first)].Alleles[At(allele - 1)].Name +
                                              " in " + place);
                    }
                }
                if (het) {
                    locus.Claim.Hets.push_back({allele, certainty.value_or(THetCertainty::Certain)});
                } else {
                    locus.Claim.Homozygous.push_back(allele);
                }
            }
        }
    }
}

TAnimalClaims TCatalogueWordsReader::Claims(std::string_view where) const
{
    TAnimalClaims claims;
    claims.reserve(loci_.size());
    for (const auto& [index, read] : loci_) {
        const TLocusModel model = BuildLocusModel(catalogue_, index);
        // Works on a copy, so the look filled in below does not reach loci_ and more parts can
        // still be read afterwards.
        TLocusClaim claim = read.Claim;
        // "homozygous Tessera" says the look too.
        if (claim.Look == kNoLook && claim.Homozygous.size() == 1 && model.HomozygoteAlike(claim.Homozygous[0])) {
            claim.Look = catalogue_.Loci[At(index)].Alleles[At(claim.Homozygous[0] - 1)].Look;
        }
        try {
            // Called only for its check, so the prior itself is dropped. Its error knows the locus
            // but not the source of the words, which is added here.
            static_cast<void>(FounderPrior(catalogue_, model, claim));
        } catch (const TLocusClaimError& error) {
            throw TTraitWordError("impossible words in " + std::string(where) + ": " + error.what());
        }
        claims.push_back({index, std::move(claim)});
    }
    return claims;
}

TAnimalClaims ReadCatalogueWords(const TGeneticsCatalogue& catalogue, std::string_view words, std::string_view where)
{
    TCatalogueWordsReader reader(catalogue);
    reader.Read(words, where);
    return reader.Claims(where);
}

std::string HetClaimWords(const TGeneticsCatalogue& catalogue, int locus, const TAlleleClaim& het)
{
    return HetPrefix(het.Certainty) + AlleleName(catalogue, locus, het.Allele);
}

std::string HomozygousClaimWords(const TGeneticsCatalogue& catalogue, int locus, int allele)
{
    return std::string(kHomozygousWord) + " " + AlleleName(catalogue, locus, allele);
}

std::string CatalogueWordsText(const TGeneticsCatalogue& catalogue, const TAnimalClaims& claims)
{
    std::vector<const TLocusWords*> loci;
    loci.reserve(claims.size());
    std::vector<int> looks;
    for (const TLocusWords& words : claims) {
        loci.push_back(&words);
        if (words.Claim.Look != kNoLook) {
            looks.push_back(words.Claim.Look);
        }
    }
    // Sorts pointers, so the caller's claims keep their order, and stably, so two entries for one
    // locus stay as given. The looks need no sorting, since NameLooks works from a set of flags.
    std::stable_sort(loci.begin(), loci.end(),
                     [](const TLocusWords* a, const TLocusWords* b) { return a->Locus < b->Locus; });
    // The looks first: a look word read after a claim of its allele would
    // take the claim's place.
    std::string text = looks.empty() ? std::string() : NameLooks(catalogue, looks);
    const auto append = [&text](const std::string& words) {
        if (!text.empty()) {
            text += ", ";
        }
        text += words;
    };
    for (const TLocusWords* words : loci) {
        for (const TAlleleClaim& het : words->Claim.Hets) {
            append(HetClaimWords(catalogue, words->Locus, het));
        }
    }
    for (const TLocusWords* words : loci) {
        for (const int allele : words->Claim.Homozygous) {
            append(HomozygousClaimWords(catalogue, words->Locus, allele));
        }
    }
    // NameLooks would answer "normal" for an empty list, so it is asked only when a look shows;
    // otherwise the text could begin "normal, het Amel".
    return text.empty() ? std::string("normal") : text;
}

}  // namespace clutchcast
