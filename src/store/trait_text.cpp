/*
 * Turns an animal's looks and gene claims into words and back. Writing goes from stored indices to
 * words; reading runs the words through the catalogue's reader, and RecordOfClaims flattens its
 * claims per locus into lists of looks and genes. ClaimsOfRecord goes the other way and groups the
 * flat lists by locus. Looks, loci and genes are indices into RecordCatalogue(), so both
 * directions must use that same catalogue. The reader's TTraitWordError leaves the two Read
 * functions as TTraitTextError.
 */
#include "store/trait_text.h"

#include <algorithm>
#include <iterator>

#include "engine/genetics/catalogue_words.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/words/het_certainty.h"
#include "engine/words/trait_words.h"
#include "store/record_words.h"

namespace clutchcast {

namespace {

std::string HetsText(const std::vector<THetClaim>& hets, const std::vector<int>& homozygous, bool claimed)
{
    std::vector<THetClaim> sorted = hets;
    // Stable, so two claims on the same gene keep the order they were given in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
    std::string text;
    for (const THetClaim& het : sorted) {
        if (!text.empty()) {
            text += ", ";
        }
        text += HetPrefix(het.Certainty);
        text += GeneWord(het.Gene);
        // Only a certain het gets the mark; one with a lesser certainty keeps just its prefix.
        if (claimed && het.Certainty == THetCertainty::Certain) {
            text += " (";
            text += kClaimedWord;
            text += ')';
        }
    }
    std::vector<int> twice = homozygous;
    std::sort(twice.begin(), twice.end());
    for (const int gene : twice) {
        // Homozygous genes continue the same list, so the comma depends on whether a het or an
        // earlier gene has already written something.
        text += text.empty() ? "" : ", ";
        text += "homozygous ";
        text += GeneWord(gene);
        if (claimed) {
            text += " (";
            text += kClaimedWord;
            text += ')';
        }
    }
    return text;
}

}  // namespace

std::string LooksText(const TLooks& looks)
{
    return NameLooks(RecordCatalogue(), std::vector<int>(looks.begin(), looks.end()));
}

std::string HetsText(const std::vector<THetClaim>& hets, const std::vector<int>& homozygous)
{
    return HetsText(hets, homozygous, false);
}

std::string ClaimsText(const TAnimal& animal)
{
    return HetsText(animal.Hets, animal.Homozygous, !animal.Dam);
}

TRecordClaims RecordOfClaims(const TAnimalClaims& claims)
{
    const TGeneticsCatalogue& catalogue = RecordCatalogue();
    TRecordClaims record;
    for (const TLocusWords& locus : claims) {
        if (locus.Claim.Look != kNoLook) {
            record.Looks.Include(locus.Claim.Look);
        }
        for (const TAlleleClaim& het : locus.Claim.Hets) {
            // An allele's number counts within its locus, so it takes locus and allele together to
            // find the gene.
            record.Hets.push_back(THetClaim{catalogue.GeneOf(locus.Locus, het.Allele), het.Certainty});
        }
        for (const int allele : locus.Claim.Homozygous) {
            record.Homozygous.push_back(catalogue.GeneOf(locus.Locus, allele));
        }
    }
    // The claims come locus by locus, with hets in the reader's order; sorting gives the gene
    // order the header promises.
    std::sort(record.Hets.begin(), record.Hets.end(),
              [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
    std::sort(record.Homozygous.begin(), record.Homozygous.end());
    return record;
}

TAnimalClaims ClaimsOfRecord(const TLooks& looks, const std::vector<THetClaim>& hets,
                             const std::vector<int>& homozygous)
{
    const TGeneticsCatalogue& catalogue = RecordCatalogue();
    // One slot per locus, indexed by the locus number; used marks those that got a look or a
    // claim. A look at locus 2 and a het at locus 0 give two entries, locus 0 first, and nothing
    // for locus 1.
    std::vector<TLocusWords> loci(catalogue.Loci.size());
    std::vector<bool> used(catalogue.Loci.size(), false);
    for (const int look : looks) {
        // at() throws std::out_of_range for a look the catalogue does not hold, before the slot is
        // touched.
        const auto at = static_cast<std::size_t>(catalogue.Looks.at(static_cast<std::size_t>(look)).Locus);
        loci[at].Claim.Look = look;
        used[at] = true;
    }
    for (const THetClaim& het : hets) {
        const TGeneRef ref = catalogue.AlleleOfGene(het.Gene);
        loci[static_cast<std::size_t>(ref.Locus)].Claim.Hets.push_back(TAlleleClaim{ref.Allele, het.Certainty});
        used[static_cast<std::size_t>(ref.Locus)] = true;
    }
    for (const int gene : homozygous) {
        const TGeneRef ref = catalogue.AlleleOfGene(gene);
        loci[static_cast<std::size_t>(ref.Locus)].Claim.Homozygous.push_back(ref.Allele);
        used[static_cast<std::size_t>(ref.Locus)] = true;
    }
    TAnimalClaims claims;
    for (std::size_t l = 0; l < loci.size(); ++l) {
        if (used[l]) {
            loci[l].Locus = static_cast<int>(l);
            // The slot is moved from and not read again.
            claims.push_back(std::move(loci[l]));
        }
    }
    return claims;
}

TLooks ReadLooksText(std::string_view words, std::string_view where)
{
    try {
        TCatalogueWordsReader reader(RecordCatalogue());
        reader.Read(words, where, TWordsAllowed::Looks);
        return RecordOfClaims(reader.Claims(where)).Looks;
    } catch (const TTraitWordError& error) {
        throw TTraitTextError(error.what());
    }
}

TRecordClaims ReadRecordText(std::string_view looks, std::string_view hets, std::string_view looksWhere,
                             std::string_view hetsWhere)
{
    try {
        // The looks are first read alone, to know what that field says without the claims. The
        // joint reading below may settle on another look for the same locus, and the loop compares
        // the two. A bad word here is already thrown as TTraitTextError, which the handler below
        // lets pass.
        const TLooks shown = ReadLooksText(looks, looksWhere);
        TCatalogueWordsReader reader(RecordCatalogue());
        reader.Read(looks, looksWhere, TWordsAllowed::Looks);
        reader.Read(hets, hetsWhere, TWordsAllowed::Claims);
        TRecordClaims record =
            RecordOfClaims(reader.Claims(std::string(looksWhere) + " and " + std::string(hetsWhere)));
        // A claim never unsays a look of the other field: "Amel" with "66%
        // het Amel" is refused, not read as a possible het.
        const TGeneticsCatalogue& catalogue = RecordCatalogue();
        for (const int look : shown) {
            if (record.Looks.Contains(look)) {
                continue;
            }
            const int locus = catalogue.Looks.at(static_cast<std::size_t>(look)).Locus;
            // Only the claims at the lost look's locus go into the message, so the keeper sees the
            // pair that clashes: it shows Amel, so it cannot be "66% het Amel".
            std::vector<THetClaim> there;
            std::copy_if(record.Hets.begin(), record.Hets.end(), std::back_inserter(there),
                         [&](const THetClaim& het) { return catalogue.AlleleOfGene(het.Gene).Locus == locus; });
            throw TTraitTextError("it shows " + std::string(LookWord(look)) + ", so it cannot be \"" + HetsText(there) +
                                  "\"");
        }
        return record;
    } catch (const TTraitWordError& error) {
        throw TTraitTextError(error.what());
    }
}

std::string BabiesText(const std::vector<TBabyCount>& babies)
{
    std::string text;
    for (const TBabyCount& baby : babies) {
        if (!text.empty()) {
            text += "; ";
        }
        // Looks may contain commas themselves, hence the semicolon between counts.
        text += std::to_string(baby.Count) + " " + LooksText(baby.Looks);
    }
    return text;
}

}  // namespace clutchcast
