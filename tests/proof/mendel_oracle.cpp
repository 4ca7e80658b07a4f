/*
 * Reckons in whole numbers, from tables of its own, what a cross gives and how its results must be
 * worded. PairingsPerClass counts outcomes for a gene, ParseEntry turns genotype text into a class
 * per gene, and the Expected functions build the report texts. The text code shares one scheme:
 * letters a to p are traits 0 to 15, genes first and combos from 9, with lower case for the mutant
 * allele.
 */
#include "mendel_oracle.h"

namespace clutchcast::proof {

namespace {

// Written out here rather than taken from the catalogue, so that a wrong
// name there shows up as a mismatch.
constexpr std::array<std::string_view, 16> kNames = {
    "Amel",     "Anery A", "Charcoal", "Stripe", "Motley", "Caramel",  "Hypo",   "Lavender",
    "Bloodred", "Butter",  "Opal",     "Amber",  "Snow",   "Blizzard", "Pewter", "Ghost",
};

struct ComboMakeUp {
    int combo;
    int lowerGene;
    int higherGene;
};
// ParseEntry finds a combo at index trait - 9, so the rows must stay in order of combo number
// without gaps.
constexpr std::array<ComboMakeUp, 7> kCombos = {{
    {9, 0, 5},   // Butter = Amel + Caramel
    {10, 0, 7},  // Opal = Amel + Lavender
    {11, 5, 6},  // Amber = Caramel + Hypo
    {12, 0, 1},  // Snow = Amel + Anery A
    {13, 0, 2},  // Blizzard = Amel + Charcoal
    {14, 2, 8},  // Pewter = Charcoal + Bloodred
    {15, 1, 6},  // Ghost = Anery A + Hypo
}};

bool IsLower(char c)
{
    return c >= 'a' && c <= 'p';
}
bool IsUpper(char c)
{
    return c >= 'A' && c <= 'P';
}
int TraitOf(char c)
{
    return IsLower(c) ? c - 'a' : c - 'A';
}

}  // namespace

std::vector<int> Cross::Genes() const
{
    std::vector<int> genes;
    for (int g = 0; g < 9; ++g) {
        if (female[g] != Zygosity::Normal || male[g] != Zygosity::Normal) {
            genes.push_back(g);
        }
    }
    return genes;
}

std::string Cross::Describe() const
{
    // Indexed by the Zygosity value, so the marks must keep the order Normal, Het, Visual.
    static constexpr std::array<char, 3> kMark = {'-', 'h', 'V'};
    std::string text = "female ";
    for (const Zygosity z : female) {
        text += kMark[static_cast<std::size_t>(z)];
    }
    text += " male ";
    for (const Zygosity z : male) {
        text += kMark[static_cast<std::size_t>(z)];
    }
    return text;
}

std::array<std::int64_t, 3> PairingsPerClass(Zygosity female, Zygosity male)
{
    // The enum value is the number of mutant alleles. Two hets give 1 * 1 = 1 visual, 1 * 1 = 1
    // normal and 4 - 1 - 1 = 2 het, returned as {1, 2, 1}.
    const auto qf = static_cast<std::int64_t>(female);
    const auto qm = static_cast<std::int64_t>(male);
    const std::int64_t visual = qf * qm;
    const std::int64_t normal = (2 - qf) * (2 - qm);
    return {normal, 4 - visual - normal, visual};
}

int ComboOfGenes(int lowerGene, int higherGene)
{
    for (const ComboMakeUp& c : kCombos) {
        if (c.lowerGene == lowerGene && c.higherGene == higherGene) {
            return c.combo;
        }
    }
    return -1;
}

std::optional<ParsedEntry> ParseEntry(std::string_view text, std::string& why)
{
    if (text.empty() || text.size() % 2 != 0) {
        why = "odd or empty text";
        return std::nullopt;
    }
    ParsedEntry entry;
    auto add = [&](int gene, Zygosity z) {
        // emplace reports false for a gene already present, even one that came from a combo:
        // "aajj" fails because Butter brings in Amel again.
        if (!entry.genes.emplace(gene, z).second) {
            why = "gene " + std::to_string(gene) + " twice";
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const char a = text[i];
        const char b = text[i + 1];
        if (!(IsLower(a) || IsUpper(a)) || !(IsLower(b) || IsUpper(b)) || TraitOf(a) != TraitOf(b)) {
            why = "not a pair: " + std::string(text.substr(i, 2));
            return std::nullopt;
        }
        if (IsLower(a) && IsUpper(b)) {
            why = "het pair not in canonical order: " + std::string(text.substr(i, 2));
            return std::nullopt;
        }
        const Zygosity z = IsLower(a) ? Zygosity::Visual : IsLower(b) ? Zygosity::Het : Zygosity::Normal;
        const int trait = TraitOf(a);
        if (trait < 9) {
            if (!add(trait, z)) {
                return std::nullopt;
            }
            continue;
        }
        if (z == Zygosity::Normal) {
            why = "normal combo pair: " + std::string(text.substr(i, 2));
            return std::nullopt;
        }
        // Genes have already left through continue, so trait is 9 to 15 and the index 0 to 6.
        const ComboMakeUp& c = kCombos[static_cast<std::size_t>(trait - 9)];
        entry.combos.push_back(trait);
        if (!add(c.lowerGene, z) || !add(c.higherGene, z)) {
            return std::nullopt;
        }
    }
    return entry;
}

std::string ExpectedDescription(std::string_view entry)
{
    std::string names;
    for (std::size_t i = 0; i + 1 < entry.size(); i += 2) {
        const char a = entry[i];
        const char b = entry[i + 1];
        const auto name = kNames[static_cast<std::size_t>(TraitOf(a))];
        if (IsLower(a) && IsLower(b)) {
            names += ", " + std::string(name);
        } else if (IsLower(a) != IsLower(b)) {
            names += ", het. " + std::string(name);
        }
    }
    if (names.empty()) {
        return " normal ";
    }
    // Replaces the leading comma, which leaves two spaces in front: "aaBb" becomes "  Amel, het.
    // Anery A". Normal pairs add no words.
    names[0] = ' ';
    return names;
}

// Adding half the divisor rounds to the nearest: 3 of 16 gives (32 + 3) / 6 = 5, so "1/5". count
// must be above zero.
std::string ExpectedRatio(std::int64_t count, std::int64_t total)
{
    // Nearest whole number to total / count; no quotient here is ever halfway.
    return "1/" + std::to_string((2 * total + count) / (2 * count));
}

std::string ExpectedPercent(std::int64_t count, std::int64_t total, std::string_view separator)
{
    // Hundredths of a percent, rounded by adding half the divisor: 1 of 32 gives (20000 + 32) / 64
    // = 313, printed as 3.13 with a "." separator.
    const std::int64_t hundredths = (20000 * count + total) / (2 * total);
    const std::int64_t cents = hundredths % 100;
    return std::to_string(hundredths / 100) + std::string(separator) + (cents < 10 ? "0" : "") + std::to_string(cents) +
           "% ";
}

}  // namespace clutchcast::proof
