/*
 * Reads a genetics catalogue from JSON, checks it as it goes, and answers lookups by name, look
 * and gene number. Loci are read first, then combinations, then disputed entries, because the
 * later sections name looks that the earlier ones add; the first bad entry ends the reading with a
 * TCatalogueError. Looks form one flat list to which alleles, pairs and combinations refer by
 * index, so its order has to stay as read. NameLooks turns a set of those indices back into words.
 */
#include "engine/genetics/genetics_catalogue.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/words/trait_words.h"

namespace clutchcast {

namespace {

using nlohmann::json;

// The duplicate check and the lookups both fold words this way, so they agree on which words are
// the same. Only A to Z are folded.
std::string Folded(std::string_view word)
{
    std::string folded(word);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return folded;
}

std::string Quoted(std::string_view name)
{
    return "\"" + Printable(name) + "\"";
}

// Reads one catalogue, keeping the path to the entry at hand so that every
// refusal names it ("locus "Albino", allele 2: ...").
class TCatalogueReader {
public:
    explicit TCatalogueReader(std::string_view where) : where_(where) { }

    TGeneticsCatalogue Read(const json& document)
    {
        entry_.clear();
        RequireObject(document, {"about", "loci", "combinations", "disputed"});
        // Checked to be a text that is not empty, but not kept.
        if (document.contains("about")) {
            (void)String(document, "about", "about");
        }
        const json& loci = Array(document, "loci", true);
        if (loci.empty()) {
            Fail("no locus");
        }
        for (std::size_t i = 0; i < loci.size(); ++i) {
            // An entry goes by its position, counted from 1, until its own name has been read.
            entry_ = "locus " + std::to_string(i + 1);
            ReadLocus(loci[i]);
        }
        // Cleared so that a fault in the next list as a whole is not laid to the last locus read.
        entry_.clear();
        if (document.contains("combinations")) {
            const json& combinations = Array(document, "combinations", false);
            for (std::size_t i = 0; i < combinations.size(); ++i) {
                entry_ = "combination " + std::to_string(i + 1);
                ReadCombination(combinations[i]);
            }
        }
        entry_.clear();
        if (document.contains("disputed")) {
            const json& disputed = Array(document, "disputed", false);
            for (std::size_t i = 0; i < disputed.size(); ++i) {
                entry_ = "disputed entry " + std::to_string(i + 1);
                ReadDisputed(disputed[i]);
            }
        }
        // Moves the catalogue out and leaves words_ filled, so one reader serves for one document.
        return std::move(catalogue_);
    }

private:
    std::string where_;
    std::string entry_;
    TGeneticsCatalogue catalogue_;
    std::map<std::string, std::string> words_;  // folded word -> what it names, for duplicates

    [[noreturn]] void Fail(const std::string& reason) const
    {
        throw TCatalogueError(where_ + ": " + (entry_.empty() ? std::string() : entry_ + ": ") + reason);
    }

    // Refuses unknown members, so that a misspelt optional one, such as "spelling" for
    // "spellings", is reported instead of passed over. Missing members are for the callers to
    // notice.
    void RequireObject(const json& value, std::initializer_list<std::string_view> members) const
    {
        if (!value.is_object()) {
            Fail("not a JSON object");
        }
        for (const auto& item : value.items()) {
            if (std::find(members.begin(), members.end(), item.key()) == members.end()) {
                Fail("unknown member " + Quoted(item.key()));
            }
        }
    }

    const json& Array(const json& object, const char* member, bool required) const
    {
        if (!object.contains(member)) {
            if (required) {
                Fail(std::string("no \"") + member + "\"");
            }
            // Static because a reference to it is returned. A missing optional list thus reads as
            // a list with no entries, and callers need no case of their own for it.
            static const json empty = json::array();
            return empty;
        }
        const json& value = object.at(member);
        if (!value.is_array()) {
            Fail(std::string("\"") + member + "\" is not a list");
        }
        return value;
    }

    // For free text and the mode: unlike Name it allows commas and outer spaces, as these texts
    // are not typed among a keeper's words.
    std::string String(const json& object, const char* member, std::string_view what) const
    {
        if (!object.contains(member)) {
            Fail("no " + std::string(what));
        }
        const json& value = object.at(member);
        if (!value.is_string()) {
            Fail(std::string(what) + " is not a text");
        }
        auto text = value.get<std::string>();
        if (text.empty()) {
            Fail(std::string(what) + " is empty");
        }
        return text;
    }

    // A name keepers type among comma-separated words, so it can hold no
    // comma nor spaces around it, and "normal" names no look.
    std::string Name(const json& value, std::string_view what) const
    {
        if (!value.is_string()) {
            Fail(std::string(what) + " is not a text");
        }
        auto name = value.get<std::string>();
        if (name.empty()) {
            Fail(std::string(what) + " is empty");
        }
        // The words reader trims what it reads, so a name kept with outer spaces could not be
        // matched.
        if (Trimmed(name) != name) {
            Fail(std::string(what) + " " + Quoted(name) + " has spaces around it");
        }
        if (name.find(',') != std::string::npos) {
            Fail(std::string(what) + " " + Quoted(name) + " holds a comma, which separates words");
        }
        // Compared folded, so "Normal" is refused as well; the words reader skips that word in any
        // case before it looks for a look.
        if (Folded(name) == "normal") {
            Fail(std::string(what) + " \"normal\" is the word for no look");
        }
        return name;
    }

    // Allele names, spellings, super looks, pair looks and combinations share this one set of
    // words, so that a typed word has one meaning across the catalogue. A spelling that differs
    // from its own allele's name only in case is refused too, as the folded word is taken. Locus
    // names are not entered, so a locus may bear the name of its allele.
    void Claim(const std::string& word, const std::string& owner)
    {
        const auto [at, added] = words_.emplace(Folded(word), owner);
        if (!added) {
            Fail(Quoted(word) + " names both " + at->second + " and " + owner);
        }
    }

    // Gives the index of the look just added. The reader only ever appends to Looks, so an index
    // handed out here stays good.
    int AddLook(std::string name, std::vector<std::string> spellings, int locus)
    {
        catalogue_.Looks.push_back({std::move(name), std::move(spellings), locus});
        return static_cast<int>(catalogue_.Looks.size()) - 1;
    }

    void ReadLocus(const json& value)
    {
        RequireObject(value, {"name", "alleles", "together"});
        if (!value.contains("name")) {
            Fail("no name");
        }
        TCatalogueLocus locus;
        locus.Name = Name(value.at("name"), "name");
        entry_ = "locus " + Quoted(locus.Name);
        if (catalogue_.FindLocus(locus.Name) >= 0) {
            Fail("a second locus of that name");
        }
        const json& alleles = Array(value, "alleles", true);
        if (alleles.empty()) {
            Fail("no allele");
        }
        // The locus joins the catalogue only at the end of this method, but its looks need its
        // index now; the count so far is the index it will get.
        const int locusIndex = catalogue_.LocusCount();
        // Kept because entry_ grows with each allele and pair, and has to go back to the bare
        // locus between them.
        const std::string locusEntry = entry_;
        for (std::size_t i = 0; i < alleles.size(); ++i) {
            entry_ = locusEntry + ", allele " + std::to_string(i + 1);
            locus.Alleles.push_back(ReadAllele(alleles[i], locusEntry, locusIndex));
        }
        entry_ = locusEntry;
        // Read after the alleles, since each pair names two of them and may take over the look of
        // one.
        const json& together = Array(value, "together", false);
        for (std::size_t i = 0; i < together.size(); ++i) {
            entry_ = locusEntry + ", together " + std::to_string(i + 1);
            ReadPair(together[i], locus, locusIndex);
        }
        entry_ = locusEntry;
        const auto count = static_cast<int>(locus.Alleles.size());
        // Each two alleles need an entry: three alleles need three, for 0 with 1, 0 with 2 and 1
        // with 2, and a lone allele needs none. Testing only a < b is enough because ReadPair
        // stores the lower index first.
        for (int a = 0; a < count; ++a) {
            for (int b = a + 1; b < count; ++b) {
                const bool stated = std::any_of(locus.Together.begin(), locus.Together.end(),
                                                [&](const auto& pair) { return pair.First == a && pair.Second == b; });
                if (!stated) {
                    Fail("no \"together\" entry says how " + Quoted(locus.Alleles[a].Name) + " and " +
                         Quoted(locus.Alleles[b].Name) + " look together");
                }
            }
        }
        catalogue_.Loci.push_back(std::move(locus));
    }

    TCatalogueAllele ReadAllele(const json& value, const std::string& locusEntry, int locusIndex)
    {
        RequireObject(value, {"name", "spellings", "mode", "homozygote_alike", "super"});
        if (!value.contains("name")) {
            Fail("no name");
        }
        TCatalogueAllele allele;
        allele.Name = Name(value.at("name"), "name");
        entry_ = locusEntry + ", allele " + Quoted(allele.Name);
        const std::string owner = "allele " + Quoted(allele.Name);
        Claim(allele.Name, owner);
        for (const json& spelling : Array(value, "spellings", false)) {
            allele.Spellings.push_back(Name(spelling, "spelling"));
            Claim(allele.Spellings.back(), owner);
        }
        const std::string mode = String(value, "mode", "mode");
        if (mode == "recessive") {
            allele.Mode = TAlleleMode::Recessive;
        } else if (mode == "dominant") {
            allele.Mode = TAlleleMode::Dominant;
        } else if (mode == "incomplete-dominant") {
            allele.Mode = TAlleleMode::IncompleteDominant;
        } else {
            Fail("unknown mode " + Quoted(mode) + " (recessive, dominant or incomplete-dominant)");
        }
        // A dominant allele has to state this, and only true gets through, so nothing is stored:
        // the Dominant mode itself then means that one copy and two look alike.
        if (value.contains("homozygote_alike")) {
            if (allele.Mode != TAlleleMode::Dominant) {
                Fail("\"homozygote_alike\" on an allele that is not dominant");
            }
            const json& alike = value.at("homozygote_alike");
            if (!alike.is_boolean()) {
                Fail("\"homozygote_alike\" is not true or false");
            }
            if (!alike.get<bool>()) {
                Fail("a dominant allele whose homozygote looks different is incomplete-dominant, with a \"super\" "
                     "name");
            }
        } else if (allele.Mode == TAlleleMode::Dominant) {
            Fail("a dominant allele says whether its homozygote looks alike (\"homozygote_alike\": true)");
        }
        // After this test an allele has a super name exactly when it is incomplete-dominant, which
        // is what the test of SuperName below relies on.
        if (value.contains("super")) {
            if (allele.Mode != TAlleleMode::IncompleteDominant) {
                Fail("a \"super\" name on an allele that is not incomplete-dominant");
            }
            allele.SuperName = Name(value.at("super"), "super name");
            Claim(allele.SuperName, "the super look of " + Quoted(allele.Name));
        } else if (allele.Mode == TAlleleMode::IncompleteDominant) {
            Fail("an incomplete-dominant allele has no \"super\" name for its homozygote");
        }
        // The allele's own look takes its spellings and comes before the super look, which has
        // none. NameLooks lists single looks by index, so this order shows in the written words.
        allele.Look = AddLook(allele.Name, allele.Spellings, locusIndex);
        if (!allele.SuperName.empty()) {
            allele.SuperLook = AddLook(allele.SuperName, {}, locusIndex);
        }
        return allele;
    }

    void ReadPair(const json& value, TCatalogueLocus& locus, int locusIndex)
    {
        RequireObject(value, {"alleles", "shows"});
        const json& names = Array(value, "alleles", true);
        if (names.size() != 2) {
            Fail("\"alleles\" names two alleles of the locus");
        }
        std::array<int, 2> alleles{};
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string name = Name(names[i], "allele");
            // Matches the allele's name exactly; a spelling or another case is not accepted here.
            const auto found = std::find_if(locus.Alleles.begin(), locus.Alleles.end(),
                                            [&](const TCatalogueAllele& allele) { return allele.Name == name; });
            if (found == locus.Alleles.end()) {
                Fail("no allele " + Quoted(name) + " in this locus");
            }
            alleles.at(i) = static_cast<int>(found - locus.Alleles.begin());
        }
        if (alleles[0] == alleles[1]) {
            Fail("\"alleles\" names " + Quoted(locus.Alleles[alleles[0]].Name) + " twice");
        }
        TAllelePair pair;
        // Stored lower index first, whichever way the file names them: alleles 2 and 0 become
        // First 0 and Second 2. The search for a second entry and the completeness check in
        // ReadLocus both compare in that order.
        pair.First = std::min(alleles[0], alleles[1]);
        pair.Second = std::max(alleles[0], alleles[1]);
        for (const TAllelePair& stated : locus.Together) {
            if (stated.First == pair.First && stated.Second == pair.Second) {
                Fail("a second entry for " + Quoted(locus.Alleles[pair.First].Name) + " with " +
                     Quoted(locus.Alleles[pair.Second].Name));
            }
        }
        if (!value.contains("shows")) {
            Fail("no \"shows\"");
        }
        const std::string shows = Name(value.at("shows"), "\"shows\"");
        // If the pair looks like one of its two alleles, it shares that allele's look and adds
        // none. Only these two are tried, so the name of a third allele of the locus goes on to
        // Claim below, which refuses it as already taken.
        for (const int allele : alleles) {
            if (locus.Alleles[allele].Name == shows) {
                pair.Shown = allele;
                pair.Look = locus.Alleles[allele].Look;
            }
        }
        if (pair.Shown < 0) {
            Claim(shows, "the look of " + Quoted(locus.Alleles[pair.First].Name) + " with " +
                             Quoted(locus.Alleles[pair.Second].Name));
            // A look of the pair's own, with Shown left negative; AllelesShownBy tells the two
            // kinds of pair apart by that.
            pair.Look = AddLook(shows, {}, locusIndex);
        }
        locus.Together.push_back(pair);
    }

    void ReadCombination(const json& value)
    {
        RequireObject(value, {"name", "looks"});
        if (!value.contains("name")) {
            Fail("no name");
        }
        TCombination combination;
        combination.Name = Name(value.at("name"), "name");
        entry_ = "combination " + Quoted(combination.Name);
        // Claimed against the look words too, so a combination cannot bear the name of a look.
        Claim(combination.Name, "combination " + Quoted(combination.Name));
        const json& looks = Array(value, "looks", true);
        if (looks.size() < 2) {
            Fail("a combination is made of two looks or more");
        }
        for (const json& item : looks) {
            const std::string word = Name(item, "look");
            // Accepts a spelling, in any case, and keeps the index. Combinations are not searched,
            // so one cannot be built from another.
            const int look = catalogue_.FindLook(word);
            if (look == kNoLook) {
                Fail("no look " + Quoted(word) + " in the loci");
            }
            for (const int earlier : combination.Looks) {
                if (earlier == look) {
                    Fail(Quoted(word) + " twice");
                }
                // The words reader refuses two looks of one locus, so a combination holding both
                // could not be read from a keeper's words.
                if (catalogue_.Looks[earlier].Locus == catalogue_.Looks[look].Locus) {
                    Fail(Quoted(catalogue_.Looks[earlier].Name) + " and " + Quoted(catalogue_.Looks[look].Name) +
                         " are looks of one locus, never shown together");
                }
            }
            combination.Looks.push_back(look);
        }
        catalogue_.Combinations.push_back(std::move(combination));
    }

    void ReadDisputed(const json& value)
    {
        RequireObject(value, {"names", "dispute", "taken"});
        TDisputedEntry entry;
        const json& names = Array(value, "names", true);
        if (names.empty()) {
            Fail("\"names\" is empty");
        }
        for (const json& item : names) {
            entry.Names.push_back(Name(item, "name"));
            const std::string& name = entry.Names.back();
            // Names are kept as text, so this check is what ties them to the catalogue: an entry
            // about something no longer there is refused.
            if (catalogue_.FindLocus(name) < 0 && catalogue_.FindLook(name) == kNoLook &&
                catalogue_.FindCombination(name) < 0) {
                Fail("no locus, look or combination " + Quoted(name));
            }
        }
        // Adds the first name to the position, as a disputed entry has no name of its own for
        // later messages to use.
        entry_ += " (" + Quoted(entry.Names.front()) + ")";
        entry.Dispute = String(value, "dispute", "dispute");
        entry.Taken = String(value, "taken", "\"taken\"");
        catalogue_.Disputed.push_back(std::move(entry));
    }
};

}  // namespace

// Locus names are compared exactly, case included, unlike looks and combinations.
int TGeneticsCatalogue::FindLocus(std::string_view name) const
{
    for (std::size_t i = 0; i < Loci.size(); ++i) {
        if (Loci[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Also finds super looks and looks of two alleles, as they stand in the same list. In a catalogue
// built by the reader at most one look matches, since Claim lets each word in once.
int TGeneticsCatalogue::FindLook(std::string_view word) const
{
    const std::string folded = Folded(word);
    for (std::size_t i = 0; i < Looks.size(); ++i) {
        if (Folded(Looks[i].Name) == folded) {
            return static_cast<int>(i);
        }
        for (const std::string& spelling : Looks[i].Spellings) {
            if (Folded(spelling) == folded) {
                return static_cast<int>(i);
            }
        }
    }
    return kNoLook;
}

int TGeneticsCatalogue::FindCombination(std::string_view word) const
{
    const std::string folded = Folded(word);
    for (std::size_t i = 0; i < Combinations.size(); ++i) {
        if (Folded(Combinations[i].Name) == folded) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Each mutant allele counts as one gene; the normal allele is not listed and not counted.
int TGeneticsCatalogue::GeneCount() const
{
    int count = 0;
    for (const TCatalogueLocus& locus : Loci) {
        count += static_cast<int>(locus.Alleles.size());
    }
    return count;
}

// Genes are numbered locus by locus. With loci of 2 and 3 alleles, locus 1, allele 2 is gene 1 + 2
// = 3. A locus or allele out of range gives -1, whereas AlleleOfGene throws.
int TGeneticsCatalogue::GeneOf(int locus, int allele) const
{
    if (locus < 0 || locus >= LocusCount() || allele < 1 ||
        allele > static_cast<int>(Loci[static_cast<std::size_t>(locus)].Alleles.size())) {
        return -1;
    }
    int gene = allele - 1;
    for (int l = 0; l < locus; ++l) {
        gene += static_cast<int>(Loci[static_cast<std::size_t>(l)].Alleles.size());
    }
    return gene;
}

// Undoes GeneOf by walking the loci with the number of each one's first gene: for loci of 2 and 3
// alleles, gene 3 is not below 2, then is below 5, which gives locus 1, allele 3 - 2 + 1 = 2. A
// negative gene skips the loop and meets the throw.
TGeneRef TGeneticsCatalogue::AlleleOfGene(int gene) const
{
    int first = 0;
    for (std::size_t l = 0; l < Loci.size() && gene >= 0; ++l) {
        const auto alleles = static_cast<int>(Loci[l].Alleles.size());
        if (gene < first + alleles) {
            return TGeneRef{static_cast<int>(l), gene - first + 1};
        }
        first += alleles;
    }
    throw std::out_of_range("No gene " + std::to_string(gene) + " in the catalogue");
}

const std::string& TGeneticsCatalogue::GeneName(int gene) const
{
    const TGeneRef ref = AlleleOfGene(gene);
    return Loci[static_cast<std::size_t>(ref.Locus)].Alleles[static_cast<std::size_t>(ref.Allele - 1)].Name;
}

std::vector<int> TGeneticsCatalogue::AllelesShownBy(int look) const
{
    const TCatalogueLocus& locus = Loci.at(static_cast<std::size_t>(Looks.at(static_cast<std::size_t>(look)).Locus));
    std::vector<int> shown;
    for (std::size_t a = 0; a < locus.Alleles.size(); ++a) {
        // One copy or two, the allele is listed once; the number of copies is not told.
        if (locus.Alleles[a].Look == look || locus.Alleles[a].SuperLook == look) {
            shown.push_back(static_cast<int>(a) + 1);
        }
    }
    for (const TAllelePair& pair : locus.Together) {
        // A pair that shows one of its alleles is passed over: its look is that allele's own,
        // found above, and the other allele does not show.
        if (pair.Shown < 0 && pair.Look == look) {
            shown.push_back(pair.First + 1);
            shown.push_back(pair.Second + 1);
        }
    }
    return shown;
}

TGeneticsCatalogue ReadGeneticsCatalogue(std::string_view text, std::string_view where)
{
    json document;
    try {
        // Only faults of JSON syntax are caught here; faults of content are raised by the reader
        // with the entry's name.
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        throw TCatalogueError(std::string(where) + ": not JSON: " + error.what());
    }
    return TCatalogueReader(where).Read(document);
}

TGeneticsCatalogue ReadGeneticsCatalogueFile(const std::filesystem::path& path)
{
    // With an error code the folder test does not throw for a missing path; it answers false, and
    // the failed open is reported below.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw TCatalogueError(Printable(path.string()) + ": a folder, not a catalogue");
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) {
        text << file.rdbuf();
    }
    // Tests the file's own state. An empty file sets the fail bit on text instead, so it passes
    // here and is then refused as not JSON.
    if (!file || file.bad()) {
        throw TCatalogueError(Printable(path.string()) + ": cannot be read");
    }
    return ReadGeneticsCatalogue(text.str(), Printable(path.string()));
}

const TGeneticsCatalogue& BuiltInGeneticsCatalogue()
{
    // Read on the first call and kept for the life of the program, so the reference stays good.
    // Should the reading throw, the next call tries again.
    static const TGeneticsCatalogue catalogue = ReadGeneticsCatalogue(BuiltInGeneticsText(), "genetics.json");
    return catalogue;
}

std::string NameLooks(const TGeneticsCatalogue& catalogue, const std::vector<int>& looks)
{
    std::vector<bool> shown(catalogue.Looks.size(), false);
    // Flags make the order and any repeats in the list irrelevant; an index outside the catalogue
    // throws.
    for (const int look : looks) {
        shown.at(static_cast<std::size_t>(look)) = true;
    }
    std::vector<bool> named(shown.size(), false);
    std::string name;
    const auto append = [&name](std::string_view part) {
        if (!name.empty()) {
            name += ", ";
        }
        name += part;
    };
    // Each round takes the largest combination whose looks all show and are still unnamed; of
    // equals, the earlier in the catalogue wins. If A, B and C show and there are combinations of
    // A, B and of A, B, C, the larger is taken, and the smaller is then closed. The loop ends
    // because each round names new looks, which holds as the reader lets in no combination of
    // fewer than two.
    for (;;) {
        const TCombination* best = nullptr;
        for (const TCombination& combination : catalogue.Combinations) {
            const bool open = std::all_of(combination.Looks.begin(), combination.Looks.end(), [&](int look) {
                return shown[static_cast<std::size_t>(look)] && !named[static_cast<std::size_t>(look)];
            });
            if (open && (best == nullptr || combination.Looks.size() > best->Looks.size())) {
                best = &combination;
            }
        }
        if (best == nullptr) {
            break;
        }
        for (const int look : best->Looks) {
            named[static_cast<std::size_t>(look)] = true;
        }
        append(best->Name);
    }
    // What no combination took up follows in catalogue order, each look by its main name and not
    // the spelling the keeper used.
    for (std::size_t look = 0; look < shown.size(); ++look) {
        if (shown[look] && !named[look]) {
            append(catalogue.Looks[look].Name);
        }
    }
    return name.empty() ? std::string("normal") : name;
}

}  // namespace clutchcast
