#pragma once
// The words a collection keeps its fixed choices in, the same in the
// database and in the collection file: "female", "active", a gene's short
// name ("Anery A"), a certainty ("66%"). Keeping words rather than numbers
// lets a file be read by eye and lets genes be added without a new schema.

#include <optional>
#include <string_view>

#include "engine/family/collection.h"
#include "engine/genetics/genetics_catalogue.h"

namespace clutchcast {

[[nodiscard]] std::string_view SexWord(TSex sex);
[[nodiscard]] std::optional<TSex> SexOfWord(std::string_view word);

[[nodiscard]] std::string_view StatusWord(TStatus status);
[[nodiscard]] std::optional<TStatus> StatusOfWord(std::string_view word);

// The catalogue a collection's records speak in: the built-in one. Its
// looks and genes are kept by name with their locus, so a catalogue that
// gains loci reads every older file.
[[nodiscard]] const TGeneticsCatalogue& RecordCatalogue();
// A gene's name ("Amel") and its locus's ("Albino"); a look's name
// ("Ultramel") and its locus's.
[[nodiscard]] std::string_view GeneWord(int gene);
[[nodiscard]] std::string_view GeneLocusWord(int gene);
[[nodiscard]] std::string_view LookWord(int look);
[[nodiscard]] std::string_view LookLocusWord(int look);
// Back from the words the store keeps (exact spelling), or none.
[[nodiscard]] std::optional<int> GeneOfLocusWord(std::string_view locus, std::string_view allele);
[[nodiscard]] std::optional<int> LookOfLocusWord(std::string_view locus, std::string_view look);
// The locus of a version-1 file's gene word (one of the window's nine:
// "Motley/Stripe" for Motley), or none.
[[nodiscard]] std::optional<std::string_view> Version1Locus(std::string_view gene);

// "100%", "66%" or "50%": the engine's certainty labels.
[[nodiscard]] std::string_view CertaintyWord(THetCertainty certainty);
[[nodiscard]] std::optional<THetCertainty> CertaintyOfWord(std::string_view word);

}  // namespace clutchcast
