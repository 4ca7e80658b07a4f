#pragma once
// An independent reckoning of what a cross must give, for checking the engine.
//
// Every gene is a simple recessive gene and the genes are independent, so one
// gene at a time suffices: a parent passes its mutant allele in 0, 1 or 2 of
// its 2 gametes for that gene (normal, het, visual). Of the 4 equally likely
// pairings of a female and a male gamete, qf * qm give a visual offspring,
// (2 - qf) * (2 - qm) a normal one and the rest a het one. An offspring class
// over n genes then covers the product of its per-gene numbers out of 4^n.
// Nothing here calls the engine; names and combo make-up are written out anew.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clutchcast::proof {

enum class Zygosity { Normal = 0, Het = 1, Visual = 2 };  // mutant alleles carried

// One parent's state of every gene 0..8.
using ParentGenes = std::array<Zygosity, 9>;

struct Cross {
    ParentGenes female{};
    ParentGenes male{};
    // The genes that either parent shows or carries, ascending.
    [[nodiscard]] std::vector<int> Genes() const;
    [[nodiscard]] std::string Describe() const;
};

// Out of the 4 pairings of one gene, how many give each offspring class.
[[nodiscard]] std::array<std::int64_t, 3> PairingsPerClass(Zygosity female, Zygosity male);

// An entry of the tally read back from its text: gene -> class, with combo
// pairs expanded into their two components.
struct ParsedEntry {
    std::map<int, Zygosity> genes;
    std::vector<int> combos;  // combo traits 9..15 that stood in the text
};
// Reads a genotype string pair by pair; nullopt with a reason on malformed text.
[[nodiscard]] std::optional<ParsedEntry> ParseEntry(std::string_view text, std::string& why);

// The combo of two genes, lower gene first, or -1.
[[nodiscard]] int ComboOfGenes(int lowerGene, int higherGene);

// The words a report line gives an entry: " normal " or "  A, het. B".
[[nodiscard]] std::string ExpectedDescription(std::string_view entry);
// "1/N" with N the nearest whole number to total / count.
[[nodiscard]] std::string ExpectedRatio(std::int64_t count, std::int64_t total);
// count * 100 / total with two decimals, half away from zero, then "% ".
[[nodiscard]] std::string ExpectedPercent(std::int64_t count, std::int64_t total, std::string_view separator);

}  // namespace clutchcast::proof
