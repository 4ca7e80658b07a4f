#pragma once
// Looks and claims in the keeper's words, as the collection file holds them:
// "Avalanche", "Ultramel, Anery A", "normal"; "66% het Anery A, het Hypo,
// homozygous Tessera". Looks are named by the catalogue's rule, so a file
// reads like the odds table; the words are read by the catalogue's one
// reader, so a file takes every word the command line takes.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/family/collection.h"
#include "engine/genetics/catalogue_words.h"

namespace clutchcast {

// "normal" for none; combinations folded where all their looks are shown.
[[nodiscard]] std::string LooksText(const TLooks& looks);
// "66% het Anery A, het Hypo, homozygous Tessera" in gene order; empty for none.
[[nodiscard]] std::string HetsText(const std::vector<THetClaim>& hets, const std::vector<int>& homozygous = {});
// The same as an animal is headed by on its card and in `show`: a founder's
// "het X" is the seller's word, "het X (claimed)"; an animal with parents
// recorded as het was proven so, and reads as stored.
[[nodiscard]] std::string ClaimsText(const TAnimal& animal);

// A clutch's counted babies: "8 normal; 2 Amel, Hypo"; empty for none.
[[nodiscard]] std::string BabiesText(const std::vector<TBabyCount>& babies);

// A bad word, naming it and where it stood: `unknown trait word in looks: "Amle"`.
class TTraitTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Visual words only; "" and "normal" are none. `where` names the field in
// messages ("looks").
[[nodiscard]] TLooks ReadLooksText(std::string_view words, std::string_view where);

// An animal's looks and claims, each field of its own kind of word, checked
// together against the loci ("homozygous Tessera" needs Tessera shown, a
// Motley may be "het Stripe"). Claims in gene order.
struct TRecordClaims {
    TLooks Looks;
    std::vector<THetClaim> Hets;
    std::vector<int> Homozygous;
};
[[nodiscard]] TRecordClaims ReadRecordText(std::string_view looks, std::string_view hets,
                                           std::string_view looksWhere = "looks", std::string_view hetsWhere = "hets");
// The record's words as the catalogue's reader gives them, and back.
[[nodiscard]] TAnimalClaims ClaimsOfRecord(const TLooks& looks, const std::vector<THetClaim>& hets,
                                           const std::vector<int>& homozygous);
[[nodiscard]] TRecordClaims RecordOfClaims(const TAnimalClaims& claims);

}  // namespace clutchcast
