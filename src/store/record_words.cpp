#include "store/record_words.h"

#include "engine/genetics/window_genes.h"
#include "engine/words/het_certainty.h"

#include <array>
#include <cstddef>
#include <utility>

namespace clutchcast {

namespace {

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

constexpr std::array<std::pair<TSex, std::string_view>, 3> kSexes = {{
    {TSex::Female, "female"},
    {TSex::Male, "male"},
    {TSex::Unknown, "unknown"},
}};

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

std::string_view GeneWord(int gene)
{
    if (gene < 0 || gene >= kGeneCount) {
        return {};
    }
    return TraitName.at(static_cast<std::size_t>(gene));
}

std::optional<int> GeneOfWord(std::string_view word)
{
    for (int gene = 0; gene < kGeneCount; ++gene) {
        if (TraitName.at(static_cast<std::size_t>(gene)) == word) {
            return gene;
        }
    }
    return std::nullopt;
}

std::string_view GeneLocusWord(int gene)
{
    if (gene < 0 || gene >= kGeneCount) {
        return {};
    }
    return kWindowGeneNames.at(static_cast<std::size_t>(gene)).Locus;
}

std::optional<int> GeneOfLocusWord(std::string_view locus, std::string_view allele)
{
    const std::optional<int> gene = GeneOfWord(allele);
    if (!gene || GeneLocusWord(*gene) != locus) {
        return std::nullopt;
    }
    return gene;
}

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
