#pragma once
// The loci the program knows, as data (data/genetics.json, compiled in, or a
// keeper's own file): each locus with its alleles, each allele's mode against
// the normal allele, how two mutant alleles of one locus look together, the
// named combinations of looks, and the entries the hobby disputes with the
// reading the file takes. Everything else (genotypes, gametes, what a
// genotype shows, a founder's priors) is derived from it by locus_model.
//
// A look is what an animal shows at one locus: an allele's own look
// ("Amel"), an incomplete dominant allele's homozygote ("Super X"), or two
// mutant alleles together ("Ultramel"). Looks are numbered in catalogue order
// (locus by locus; in a locus each allele, its super look after it, then the
// looks of alleles together), the order in which a look's name lists them.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace clutchcast {

enum class TAlleleMode {
    Recessive,           // shows only as the homozygote
    Dominant,            // one copy shows; the homozygote looks alike
    IncompleteDominant,  // one copy shows; the homozygote shows its super look
};

inline constexpr int kNoLook = -1;

struct TCatalogueAllele {
    std::string Name;                    // "Amel": the allele and the look it shows
    std::vector<std::string> Spellings;  // other accepted words for it: "Amelanistic"
    TAlleleMode Mode = TAlleleMode::Recessive;
    std::string SuperName;  // the homozygote's look, incomplete dominant alleles only
    int Look = kNoLook;     // the look of one copy (dominant) or two (recessive)
    int SuperLook = kNoLook;
};

// How two different mutant alleles of one locus look together: one of them
// shows over the other (Motley over Stripe), or they make a look of their own
// (Amel with Ultra shows "Ultramel").
struct TAllelePair {
    int First = 0;  // indexes into the locus's Alleles
    int Second = 0;
    int Shown = -1;  // the allele that shows over the other, or -1
    int Look = kNoLook;
};

struct TCatalogueLocus {
    std::string Name;
    std::vector<TCatalogueAllele> Alleles;  // the mutant alleles; the normal one is implied
    std::vector<TAllelePair> Together;
};

struct TCatalogueLook {
    std::string Name;
    std::vector<std::string> Spellings;  // the allele's other spellings, for an allele's look
    int Locus = 0;
};

struct TCombination {
    std::string Name;        // "Snow"
    std::vector<int> Looks;  // "Amel", "Anery A", in the file's order
};

// A gene, as a collection's records and answers count them: one mutant
// allele of one locus (Allele 1 for its first), numbered across the
// catalogue in its order (Amel 0, Ultra 1, Anery A 2, ...).
struct TGeneRef {
    int Locus = 0;
    int Allele = 1;
};

struct TDisputedEntry {
    std::vector<std::string> Names;  // the loci or looks it concerns
    std::string Dispute;             // what the hobby disputes
    std::string Taken;               // the reading this catalogue takes
};

class TGeneticsCatalogue {
public:
    std::vector<TCatalogueLocus> Loci;
    std::vector<TCatalogueLook> Looks;
    std::vector<TCombination> Combinations;
    std::vector<TDisputedEntry> Disputed;

    [[nodiscard]] int LocusCount() const { return static_cast<int>(Loci.size()); }
    // The locus of that name (exact), or -1.
    [[nodiscard]] int FindLocus(std::string_view name) const;
    // The look a word names, by its name or a spelling, in any case of the
    // ASCII letters; kNoLook when none.
    [[nodiscard]] int FindLook(std::string_view word) const;
    // The combination a word names, in any case; -1 when none.
    [[nodiscard]] int FindCombination(std::string_view word) const;

    [[nodiscard]] int GeneCount() const;
    // The gene of a locus's allele (1 and up), or -1 when it has none.
    [[nodiscard]] int GeneOf(int locus, int allele) const;
    // The locus and allele of a gene 0..GeneCount()-1 (std::out_of_range).
    [[nodiscard]] TGeneRef AlleleOfGene(int gene) const;
    [[nodiscard]] const std::string& GeneName(int gene) const;
    // The alleles (1 and up) of its locus a look shows: an allele's own look
    // or its super look, both alleles of a look they make together.
    [[nodiscard]] std::vector<int> AllelesShownBy(int look) const;
};

// A catalogue that cannot be read or holds an entry it cannot: one line
// naming the entry and the reason.
class TCatalogueError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The catalogue from JSON text; where names the source in messages.
[[nodiscard]] TGeneticsCatalogue ReadGeneticsCatalogue(std::string_view text, std::string_view where);
// The catalogue from a file (a keeper's own, or a test's).
[[nodiscard]] TGeneticsCatalogue ReadGeneticsCatalogueFile(const std::filesystem::path& path);
// The catalogue shipped in data/genetics.json, read once.
[[nodiscard]] const TGeneticsCatalogue& BuiltInGeneticsCatalogue();
// Its text as compiled in.
[[nodiscard]] std::string_view BuiltInGeneticsText();

// The name of a set of shown looks (any order, repeats ignored): the
// combination with the most looks (ties by catalogue order) whose looks are
// all shown and not yet named, again and again, then the remaining looks in
// catalogue order, joined by ", "; "normal" when nothing shows.
[[nodiscard]] std::string NameLooks(const TGeneticsCatalogue& catalogue, const std::vector<int>& looks);

}  // namespace clutchcast
