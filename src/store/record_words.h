#pragma once
// The words a collection keeps its fixed choices in, the same in the
// database and in the collection file: "female", "active", a gene's short
// name ("Anery A"), a certainty ("66%"). Keeping words rather than numbers
// lets a file be read by eye and lets genes be added without a new schema.

#include <optional>
#include <string_view>

#include "engine/family/collection.h"

namespace clutchcast {

[[nodiscard]] std::string_view SexWord(TSex sex);
[[nodiscard]] std::optional<TSex> SexOfWord(std::string_view word);

[[nodiscard]] std::string_view StatusWord(TStatus status);
[[nodiscard]] std::optional<TStatus> StatusOfWord(std::string_view word);

// The catalogue's name of gene 0..8 ("Amel"), and back (exact spelling).
[[nodiscard]] std::string_view GeneWord(int gene);
[[nodiscard]] std::optional<int> GeneOfWord(std::string_view word);
// The catalogue locus that gene's allele belongs to ("Motley/Stripe" for
// Motley and for Stripe), and the gene of a locus and allele as the store
// keeps them (its look is named as the allele).
[[nodiscard]] std::string_view GeneLocusWord(int gene);
[[nodiscard]] std::optional<int> GeneOfLocusWord(std::string_view locus, std::string_view allele);

// "100%", "66%" or "50%": the engine's certainty labels.
[[nodiscard]] std::string_view CertaintyWord(THetCertainty certainty);
[[nodiscard]] std::optional<THetCertainty> CertaintyOfWord(std::string_view word);

}  // namespace clutchcast
