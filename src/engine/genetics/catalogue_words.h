#pragma once
// The one reader of a keeper's words for one animal against the catalogue:
// "Ultramel, het Stripe", "Tessera, 66% het Amel", "Snow", "homozygous
// Tessera", "Motley het Stripe", "normal". A look's name or spelling in any
// case is that look (a bare recessive look is its homozygote, a bare dominant
// one a single copy); a combination word means all its looks; "het X" (with
// "66% het X" or "50% het X") is an allele carried unseen; "homozygous X" a
// dominant allele proven to be two copies. Words are separated by commas, and
// a "het" word may also follow a look after a space ("Motley het Stripe").
// Words apply in order, as the trait words do: a later word for an allele
// replaces an earlier one ("Amel, 66% het Amel" is a possible het), while
// words for different alleles of a locus stand together or are refused.
//
// Every word is checked against its locus by the locus model's founder
// prior, so words no animal can stand behind ("het Tessera", a
// normal-looking "het Motley, het Stripe") are refused by name.
//
// CatalogueWordsText is the one writer of such words, and what it writes
// reads back to the same claims.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/genetics/genetics_catalogue.h"
#include "engine/genetics/locus_model.h"

namespace clutchcast {

// What the words say of one locus.
struct TLocusWords {
    int Locus = 0;
    TLocusClaim Claim;
};
// The loci the words touch, in catalogue order; a locus not listed is
// normal and carries nothing.
using TAnimalClaims = std::vector<TLocusWords>;

// Words read in parts, as a record keeps them (its looks, then its
// claims): each part read in turn, as if joined by commas, and checked
// against the loci once all are in.
enum class TWordsAllowed { Any, Looks, Claims };

class TCatalogueWordsReader {
public:
    explicit TCatalogueWordsReader(const TGeneticsCatalogue& catalogue) : catalogue_(catalogue) { }
    // Raises TTraitWordError naming the word and where it stood; a word of a
    // kind not allowed there ("het Amel" in looks) is refused so, and a
    // claims part may not give one allele two certainties.
    void Read(std::string_view words, std::string_view where, TWordsAllowed allowed = TWordsAllowed::Any);
    // The claims of every part read; TTraitWordError when they are no
    // genotype of a locus, naming where.
    [[nodiscard]] TAnimalClaims Claims(std::string_view where) const;

private:
    struct TReadLocus {
        TLocusClaim Claim;
        std::string LookWord;  // the word that named the look, for a clash
    };
    const TGeneticsCatalogue& catalogue_;
    std::map<int, TReadLocus> loci_;
};

// The claims of one animal's words. A bad word raises TTraitWordError with
// one line that names it and where the words came from ("--female").
[[nodiscard]] TAnimalClaims ReadCatalogueWords(const TGeneticsCatalogue& catalogue, std::string_view words,
                                               std::string_view where);

// The words of claims: the looks shown, named by NameLooks (combinations
// folded), then every het claim ("het Amel", "66% het Hypo"), then every
// homozygous one ("homozygous Tessera"); the claims locus by locus in
// catalogue order and, within a locus, in the claims' own order, joined by
// ", ". "normal" only when nothing shows and nothing is claimed: a
// normal-looking animal with claims reads as its claims alone ("het Amel,
// 66% het Hypo"), and a homozygous allele's look is named among the looks
// ("Tessera, homozygous Tessera"). For any claims ReadCatalogueWords gives,
// ReadCatalogueWords(catalogue, CatalogueWordsText(catalogue, claims)) gives
// them back; claims it would refuse are written all the same, and reading
// the words back refuses them by name.
[[nodiscard]] std::string CatalogueWordsText(const TGeneticsCatalogue& catalogue, const TAnimalClaims& claims);

// One claim's words as CatalogueWordsText writes them: "66% het Hypo",
// "homozygous Tessera" (allele numbered as in TLocusClaim, 1 for the first).
[[nodiscard]] std::string HetClaimWords(const TGeneticsCatalogue& catalogue, int locus, const TAlleleClaim& het);
[[nodiscard]] std::string HomozygousClaimWords(const TGeneticsCatalogue& catalogue, int locus, int allele);

}  // namespace clutchcast
