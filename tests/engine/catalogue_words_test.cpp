// The one reader of a keeper's words for one animal against the shipped
// catalogue: a table of accepted words with the claims they make per locus,
// and a table of refused words with their exact one-line messages. Its
// writer: exact texts, and every claim a locus can hold read back from its
// words, by brute force.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/genetics/catalogue_words.h"
#include "engine/words/trait_words.h"

namespace clutchcast {
namespace {

// The reader and the writer are run against each other on this one catalogue: words are read into
// claims, claims written back as words, and those read again. Claims are compared as lines of text
// made by ClaimLine, so a failure shows which locus went wrong. The fixed tables pin particular
// words and messages, while the two loops at the end build claims directly from the catalogue's
// loci, looks and combinations.
const TGeneticsCatalogue& Shipped()
{
    return BuiltInGeneticsCatalogue();
}

// Converts the catalogue's int numbers to list positions. A negative value becomes a huge index,
// so kNoLook has to be handled before this is called.
std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

// "Albino: Ultramel, 66% het Stripe": one locus's claim as one line.
std::string ClaimLine(const TLocusWords& words)
{
    const TCatalogueLocus& locus = Shipped().Loci.at(At(words.Locus));
    std::string line = locus.Name + ": ";
    // kNoLook is no position in Looks, so it is tested first and written as normal.
    line += words.Claim.Look == kNoLook ? std::string("normal") : Shipped().Looks.at(At(words.Claim.Look)).Name;
    // Alleles in a claim count from one, hence the minus one. Hets keep the order they have in the
    // claim, so the comparisons notice a changed order too.
    for (const TAlleleClaim& het : words.Claim.Hets) {
        line += ", " + HetPrefix(het.Certainty) + locus.Alleles.at(At(het.Allele - 1)).Name;
    }
    for (const int allele : words.Claim.Homozygous) {
        line += ", homozygous " + locus.Alleles.at(At(allele - 1)).Name;
    }
    return line;
}

// The order of the loci is kept, so two sets of claims are equal only if their loci come in the
// same order.
std::vector<std::string> ClaimLines(const TAnimalClaims& claims)
{
    std::vector<std::string> lines;
    for (const TLocusWords& words : claims) {
        lines.push_back(ClaimLine(words));
    }
    return lines;
}

struct AcceptedRow {
    std::string name;
    std::string words;
    std::vector<std::string> claims;
};

class AcceptedWords : public ::testing::TestWithParam<AcceptedRow> { };

TEST_P(AcceptedWords, ClaimPerLocus)
{
    const AcceptedRow& row = GetParam();
    std::vector<std::string> lines;
    // Claims come back in the catalogue's order of loci, not as typed: "Tessera, 66% het Amel"
    // gives Albino first. The expected lines of a row must follow that order.
    for (const TLocusWords& words : ReadCatalogueWords(Shipped(), row.words, "--female")) {
        lines.push_back(ClaimLine(words));
    }
    EXPECT_EQ(lines, row.claims);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedWords,
    ::testing::Values(
        AcceptedRow{"Normal", "normal", {}}, AcceptedRow{"Empty", "", {}},
        AcceptedRow{"NormalHetWithoutAComma", "NORMAL het Amel", {"Albino: normal, het Amel"}},
        AcceptedRow{"TypingSlips", " , Amel,, ", {"Albino: Amel"}},
        AcceptedRow{
            "UltramelHetStripe", "Ultramel, het Stripe", {"Albino: Ultramel", "Motley/Stripe: normal, het Stripe"}},
        AcceptedRow{
            "TesseraPossibleHetAmel", "Tessera, 66% het Amel", {"Albino: normal, 66% het Amel", "Tessera: Tessera"}},
        AcceptedRow{"CombinationMeansItsLooks", "Snow", {"Albino: Amel", "Anery A: Anery A"}},
        AcceptedRow{"CombinationOfThree", "avalanche", {"Albino: Amel", "Anery A: Anery A", "Bloodred: Bloodred"}},
        AcceptedRow{
            "HetCombination", "50% het Snow", {"Albino: normal, 50% het Amel", "Anery A: normal, 50% het Anery A"}},
        AcceptedRow{"HomozygousAlone", "homozygous Tessera", {"Tessera: Tessera, homozygous Tessera"}},
        AcceptedRow{"HomozygousWithLook", "Tessera, homozygous Tessera", {"Tessera: Tessera, homozygous Tessera"}},
        AcceptedRow{"HetAfterLookWithoutComma", "Motley het Stripe", {"Motley/Stripe: Motley, het Stripe"}},
        AcceptedRow{"PossibleHetAfterLook",
                    "Tessera 50% het Amel het Hypo",
                    {"Albino: normal, 50% het Amel", "Hypo: normal, het Hypo", "Tessera: Tessera"}},
        AcceptedRow{"SpellingsAndCase",
                    "AMELANISTIC, anerythristic, het anery b, Diffused",
                    {"Albino: Amel", "Anery A: Anery A", "Charcoal: normal, het Charcoal", "Bloodred: Bloodred"}},
        AcceptedRow{"NormalHetsOfBothAlbinoAlleles",
                    "50% het Amel, 50% het Ultra",
                    {"Albino: normal, 50% het Amel, 50% het Ultra"}},
        AcceptedRow{"UltraPossibleHetAmelIsNot", "50% het Amel, Hypo", {"Albino: normal, 50% het Amel", "Hypo: Hypo"}},
        AcceptedRow{"SameLookTwice", "Amel, Snow", {"Albino: Amel", "Anery A: Anery A"}},
        AcceptedRow{"DominantWithRecessiveHet",
                    "Buf, Masque het Palmetto",
                    {"Palmetto: normal, het Palmetto", "Buf: Buf", "Masque: Masque"}},
        AcceptedRow{"LaterPossibleHetReplacesTheLook", "Amel, 66% het Amel", {"Albino: normal, 66% het Amel"}},
        AcceptedRow{"LaterLookReplacesTheHet", "het Hypo, Hypo", {"Hypo: Hypo"}},
        AcceptedRow{"LaterCertaintyReplaces", "het Hypo, 66% het Hypo", {"Hypo: normal, 66% het Hypo"}},
        AcceptedRow{"LaterHetLeavesTheCombinationsOtherLook",
                    "Snow, het Amel",
                    {"Albino: normal, het Amel", "Anery A: Anery A"}},
        AcceptedRow{"OtherAlleleStaysBeside",
                    "het Amel, 50% het Ultra, 50% het Amel",
                    {"Albino: normal, 50% het Ultra, 50% het Amel"}},
        AcceptedRow{"HomozygousReplacesOneCopy",
                    "Tessera, homozygous Tessera, Buf",
                    {"Tessera: Tessera, homozygous Tessera", "Buf: Buf"}},
        AcceptedRow{"HundredPercent", "100% het Lava", {"Lava: normal, het Lava"}}),
    [](const auto& info) { return info.param.name; });

struct RefusedRow {
    std::string name;
    std::string words;
    std::string message;
};

class RefusedWords : public ::testing::TestWithParam<RefusedRow> { };

TEST_P(RefusedWords, NamedInOneLine)
{
    const RefusedRow& row = GetParam();
    try {
        // Reaching the next statement means the words were accepted, which is the failure. Only
        // TTraitWordError is caught, so any other exception fails the test as well.
        static_cast<void>(ReadCatalogueWords(Shipped(), row.words, "--male"));
        ADD_FAILURE() << "accepted " << row.words;
    } catch (const TTraitWordError& error) {
        EXPECT_EQ(std::string(error.what()), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedWords,
    ::testing::Values(
        RefusedRow{"UnknownWord", "Amel, Sparkle", R"(unknown trait word in --male: "Sparkle")"},
        RefusedRow{"UnknownHet", "het Sparkle", R"(unknown trait word in --male: "het Sparkle")"},
        RefusedRow{"EscapedInMessage", "Am\x1b[31mel", R"(unknown trait word in --male: "Am\x1b[31mel")"},
        RefusedRow{
            "BadCertainty", "75% het Amel",
            R"(bad certainty in --male: "75% het Amel": a het may be 100%, 66% or 50%; write "66% het X", "50% het X" or "100% het X")"},
        RefusedRow{"PercentageAlone", "50%", R"(unknown trait word in --male: "50%")"},
        RefusedRow{
            "PercentageBeforeLook", "66% Amel",
            R"(bad certainty in --male: "66% Amel": a percentage goes only before a het word; write "66% het X", "50% het X" or "100% het X")"},
        RefusedRow{
            "PercentageBeforeHomozygous", "66% homozygous Tessera",
            R"(bad certainty in --male: "66% homozygous Tessera": a percentage goes only before a het word; write "66% het X", "50% het X" or "100% het X")"},
        RefusedRow{"HetOfADominant", "het Tessera",
                   "impossible words in --male: het Tessera on a normal-looking animal: it would show Tessera"},
        RefusedRow{"HetOfADominantAfterItsLook", "Tessera het Tessera",
                   "impossible words in --male: het Tessera on a normal-looking animal: it would show Tessera"},
        RefusedRow{
            "HomozygousRecessive", "homozygous Amel",
            "impossible words in --male: homozygous Amel: only a dominant allele's homozygote looks like one copy"},
        RefusedRow{"TwoLooksOfOneLocus", "Amel, Ultra",
                   R"(clashing words in --male: "Amel" and "Ultra" are two looks of Albino)"},
        RefusedRow{"MotleyAndStripe", "Stripe, Motley",
                   R"(clashing words in --male: "Stripe" and "Motley" are two looks of Motley/Stripe)"},
        RefusedRow{"CombinationClash", "Snow, Ultramel",
                   R"(clashing words in --male: "Snow" and "Ultramel" are two looks of Albino)"},
        RefusedRow{"NormalHetMotleyHetStripe", "het Motley, het Stripe",
                   "impossible words in --male: het Motley with het Stripe on a normal-looking animal: Motley with "
                   "Stripe shows Motley"},
        RefusedRow{"StripeHetMotley", "Stripe het Motley",
                   "impossible words in --male: het Motley on an animal showing Stripe: it would show Motley"},
        RefusedRow{"AmelHetUltra", "Amel, het Ultra",
                   "impossible words in --male: het Ultra on an animal showing Amel: it would show Ultramel"},
        RefusedRow{
            "HetOfTwoAllelesTogether", "het Ultramel",
            R"(no single allele in --male: "het Ultramel": Ultramel is no allele's own look; name the alleles)"}),
    [](const auto& info) { return info.param.name; });

struct WrittenRow {
    std::string name;
    std::string words;    // read first
    std::string written;  // what the writer makes of their claims
};

class WrittenWords : public ::testing::TestWithParam<WrittenRow> { };

TEST_P(WrittenWords, ExactTextReadsBack)
{
    const WrittenRow& row = GetParam();
    const TAnimalClaims claims = ReadCatalogueWords(Shipped(), row.words, "--female");
    const std::string written = CatalogueWordsText(Shipped(), claims);
    EXPECT_EQ(written, row.written);
    // The claims are compared and not the words, because the writer may choose other words for the
    // same animal: "het Hypo, Bloodred, Snow" comes back as "Avalanche, het Hypo".
    EXPECT_EQ(ClaimLines(ReadCatalogueWords(Shipped(), written, "--female")), ClaimLines(claims));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WrittenWords,
    ::testing::Values(
        WrittenRow{"Normal", "", "normal"},
        WrittenRow{"NormalWithHetsNamesOnlyTheHets", "66% het Hypo, normal het Amel", "het Amel, 66% het Hypo"},
        WrittenRow{"CombinationFolded", "het Hypo, Bloodred, Snow", "Avalanche, het Hypo"},
        WrittenRow{"LookOfTwoAllelesBesideAnother", "Anery A, Ultramel", "Ultramel, Anery A"},
        WrittenRow{"HomozygousNamesItsLook", "homozygous Tessera", "Tessera, homozygous Tessera"},
        WrittenRow{"LargestCombinationFirst", "Lavender, Bloodred, Anery A, Amel", "Avalanche, Lavender"},
        WrittenRow{"CombinationTiesByCatalogueOrder", "Hypo, Caramel, Amel", "Butter, Hypo"},
        WrittenRow{"HetLeavesTheCombinationsOtherLook", "Snow, het Amel", "Anery A, het Amel"},
        WrittenRow{"HetsAfterEveryLook", "Motley het Stripe, Tessera 50% het Amel",
                   "Motley, Tessera, 50% het Amel, het Stripe"},
        WrittenRow{"HetsOfOneLocusInTheirOrder", "50% het Ultra, 50% het Amel", "50% het Ultra, 50% het Amel"},
        WrittenRow{"HomozygousAfterTheHets", "het Palmetto, homozygous Tessera, Buf, Charcoal",
                   "Charcoal, Tessera, Buf, het Palmetto, homozygous Tessera"},
        WrittenRow{"HundredPercentIsHet", "100% het Lava", "het Lava"},
        WrittenRow{"SpellingsWrittenAsNames", "anerythristic, het diffused", "Anery A, het Bloodred"}),
    [](const auto& info) { return info.param.name; });

// Every claim one locus can hold: each look or none, with up to two het
// claims at every certainty in either order, or a homozygous allele. The
// claims FounderPrior accepts are the ones the reader gives (it gives no
// other, and reading their words back shows it gives each).
TEST(WrittenWords, EveryClaimOfEachLocusReadsBack)
{
    const std::vector<THetCertainty> certainties = {THetCertainty::Certain, THetCertainty::TwoThirds,
                                                    THetCertainty::Half};
    for (int l = 0; l < Shipped().LocusCount(); ++l) {
        const TLocusModel model = BuildLocusModel(Shipped(), l);
        const int alleles = model.MutantAlleleCount();
        // The entry kNoLook stands for a normal look, so this list is one longer than the looks of
        // the locus.
        std::vector<int> looks = {kNoLook};
        for (int look = 0; look < static_cast<int>(Shipped().Looks.size()); ++look) {
            if (Shipped().Looks[At(look)].Locus == l) {
                looks.push_back(look);
            }
        }
        // Starts with one empty list, the case without hets. With two alleles there are 1 + 2 x 3
        // + 2 x 3 x 3 = 25 lists, since pairs are taken in both orders; with one allele there are
        // 4.
        std::vector<std::vector<TAlleleClaim>> hetLists = {{}};
        for (int a = 1; a <= alleles; ++a) {
            for (const THetCertainty first : certainties) {
                hetLists.push_back({{a, first}});
                for (int b = 1; b <= alleles; ++b) {
                    for (const THetCertainty second : certainties) {
                        // Two hets of one allele are never built, as a later word about an allele
                        // replaces the earlier one.
                        if (b != a) {
                            hetLists.push_back({{a, first}, {b, second}});
                        }
                    }
                }
            }
        }
        int accepted = 0;
        std::set<std::string> texts;
        for (const int look : looks) {
            for (const std::vector<TAlleleClaim>& hets : hetLists) {
                // Zero means no homozygous claim, and the alleles themselves count from one.
                for (int homozygous = 0; homozygous <= alleles; ++homozygous) {
                    TLocusClaim claim{look, hets, {}};
                    if (homozygous > 0) {
                        claim.Homozygous.push_back(homozygous);
                    }
                    if (look == kNoLook && hets.empty() && homozygous == 0) {
                        continue;  // a normal animal: no locus in the claims
                    }
                    try {
                        // Most combinations built here need not make sense. The ones for which no
                        // genotype exists are dropped by the exception, and only the rest are
                        // written and read.
                        static_cast<void>(FounderPrior(Shipped(), model, claim));
                    } catch (const TLocusClaimError&) {
                        continue;
                    }
                    ++accepted;
                    const TAnimalClaims claims = {{l, claim}};
                    const std::string written = CatalogueWordsText(Shipped(), claims);
                    // A set, so that two claims written alike shrink it. Its size must equal the
                    // number accepted, which shows that different claims of a locus never share a
                    // text.
                    texts.insert(written);
                    EXPECT_EQ(ClaimLines(ReadCatalogueWords(Shipped(), written, "--female")), ClaimLines(claims))
                        << written;
                }
            }
        }
        // Each bare look, and at least one het or homozygous claim besides.
        EXPECT_GT(accepted, static_cast<int>(looks.size()) - 1) << Shipped().Loci[At(l)].Name;
        EXPECT_EQ(static_cast<int>(texts.size()), accepted) << Shipped().Loci[At(l)].Name;
    }
}

// Every set of looks over the loci the combinations are made of (at most one
// look a locus), bare and with a possible het of each locus left normal:
// however NameLooks folds them, the words read back to the same looks.
TEST(WrittenWords, EveryFoldingOfCombinationsReadsBack)
{
    // A set keeps each locus once and in ascending order, the order in which claims are built
    // below and in which the reader returns them.
    std::set<int> inCombinations;
    for (const TCombination& combination : Shipped().Combinations) {
        for (const int look : combination.Looks) {
            inCombinations.insert(Shipped().Looks[At(look)].Locus);
        }
    }
    const std::vector<int> loci(inCombinations.begin(), inCombinations.end());
    std::vector<std::vector<int>> looksOf;  // per locus: kNoLook, then its looks
    for (const int l : loci) {
        looksOf.push_back({kNoLook});
        for (int look = 0; look < static_cast<int>(Shipped().Looks.size()); ++look) {
            if (Shipped().Looks[At(look)].Locus == l) {
                looksOf.back().push_back(look);
            }
        }
    }
    // One position per locus into looksOf, counted up like the digits of a number. All zeros, the
    // starting point, is the animal with no look at all.
    std::vector<std::size_t> pick(loci.size(), 0);
    int sets = 0;
    for (;;) {
        // Each set of looks is tried bare and then with hets. The hets matter because they must
        // stay apart from the looks that were folded into a combination.
        for (const bool withHets : {false, true}) {
            TAnimalClaims claims;
            for (std::size_t i = 0; i < loci.size(); ++i) {
                const int look = looksOf[i][pick[i]];
                if (look != kNoLook) {
                    claims.push_back({loci[i], {look, {}, {}}});
                } else if (withHets) {
                    // Allele 1 exists at each locus, so one fixed choice serves for all of them.
                    claims.push_back({loci[i], {kNoLook, {{1, THetCertainty::TwoThirds}}, {}}});
                }
            }
            const std::string written = CatalogueWordsText(Shipped(), claims);
            EXPECT_EQ(ClaimLines(ReadCatalogueWords(Shipped(), written, "--female")), ClaimLines(claims)) << written;
        }
        ++sets;
        std::size_t i = 0;
        // The condition itself moves the digit on. A digit that reaches its end is reset and
        // carries to the next, otherwise the loop stops there. With sizes 4 and 2 the picks run
        // (0,0) to (3,0), then (0,1) to (3,1), 8 in all.
        for (; i < pick.size() && ++pick[i] == looksOf[i].size(); ++i) {
            pick[i] = 0;
        }
        // The carry ran past the last locus, so each set has been visited once.
        if (i == pick.size()) {
            break;
        }
    }
    EXPECT_EQ(sets, 4 * (1 << (loci.size() - 1)));  // Albino's three looks or none, the others one or none
}

}  // namespace
}  // namespace clutchcast
