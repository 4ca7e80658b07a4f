// The pedigree index: members by id, parents, clutches, and the families
// (connected parts) in parents-first order, with the records' faults named.
#include <functional>
#include <numeric>
#include <stdexcept>

#include "engine/family/ancestry.h"
#include "engine/family/family_chances_internals.h"
#include "engine/words/het_certainty.h"

namespace clutchcast {

using namespace family_detail;

namespace {

// Turns the raw records of a collection, and the extra animals held in Extra, into linked tables
// in which animals are positions in Members instead of ids. Index first enters every animal, then
// resolves parents and checks claims and clutches against the catalogue, and last groups the
// members into families. Each stage reads what the one before it filled, so their order matters. A
// record that fails a check ends the work with std::invalid_argument naming the animal or clutch.
// MemberOf is the later way from an id to a position.
std::string AnimalText(TAnimalId id)
{
    return "animal " + std::to_string(id);
}

}  // namespace

// Runs once, on empty tables: members, clutches and families are appended and nothing is cleared
// first. An exception leaves the tables partly filled.
void TFamilyChances::TImpl::Index(const TCollection& collection)
{
    const auto add = [&](TAnimalId id, std::string_view name) {
        // Collection animals and extras share one set of ids, so an extra may not reuse an
        // animal's id. IndexOf and Members grow together, which is what lets a found position
        // serve as an index into Members.
        if (!IndexOf.Add(id)) {
            throw std::invalid_argument("Two animals have the id " + std::to_string(id));
        }
        TMember member;
        member.Id = id;
        member.Name = name;
        Members.push_back(member);
    };
    // Animals go in first and extras after them; the loops below rely on this. With 5 animals,
    // Members[0] to Members[4] are theirs and extra 0 is Members[5].
    for (const auto& animal : collection.Animals) {
        add(animal.Id, animal.Name);
    }
    for (const auto& extra : Extra) {
        add(extra.Id, extra.Name);
    }
    // Needs every member entered already, since a parent may stand later in the records than its
    // child. Only the direct case of self-parentage is caught here; longer loops wait for
    // ParentsFirst.
    const auto parentOf = [&](TAnimalId child, std::string_view childName, TAnimalId parent) {
        const std::optional<std::size_t> found = IndexOf.Find(parent);
        if (!found) {
            throw std::invalid_argument("The parent of " + std::string(childName) + " is not in the collection (" +
                                        AnimalText(parent) + ")");
        }
        if (parent == child) {
            throw std::invalid_argument(std::string(childName) + " is recorded as its own parent");
        }
        return static_cast<int>(*found);
    };
    for (std::size_t i = 0; i < collection.Animals.size(); ++i) {
        const auto& animal = collection.Animals[i];
        auto& member = Members[i];
        // Parents come as a pair or not at all, so the code below tests Dam alone before reading
        // both.
        if (animal.Dam.has_value() != animal.Sire.has_value()) {
            throw std::invalid_argument(animal.Name + " has only one parent recorded");
        }
        if (animal.Dam) {
            member.Dam = parentOf(animal.Id, animal.Name, *animal.Dam);
            member.Sire = parentOf(animal.Id, animal.Name, *animal.Sire);
            if (member.Dam == member.Sire) {
                throw std::invalid_argument(animal.Name + " has the same animal as dam and sire");
            }
        }
        const TGeneticsCatalogue& catalogue = *Genetics;
        const int genes = catalogue.GeneCount();
        for (const int look : animal.Looks) {
            if (look < 0 || look >= static_cast<int>(catalogue.Looks.size())) {
                throw std::invalid_argument(animal.Name + " has a look of no locus (" + std::to_string(look) + ")");
            }
        }
        member.Looks = animal.Looks;
        for (const auto& claim : animal.Hets) {
            if (claim.Gene < 0 || claim.Gene >= genes) {
                throw std::invalid_argument(animal.Name + " has a claim for no gene (" + std::to_string(claim.Gene) +
                                            ")");
            }
            // Asked before the claim is pushed, so it sees only the earlier claims of this animal.
            if (member.ClaimOf(claim.Gene)) {
                throw std::invalid_argument(animal.Name + " has two claims for " + catalogue.GeneName(claim.Gene));
            }
            // An animal without parents may carry a claim of any certainty; one with parents only
            // a certain one.
            if (animal.Dam && claim.Certainty != THetCertainty::Certain) {
                throw std::invalid_argument(animal.Name + " has parents, so its " + HetPrefix(claim.Certainty) +
                                            catalogue.GeneName(claim.Gene) + " claim is reckoned from them");
            }
            member.Claims.push_back(claim);
        }
        for (const int gene : animal.Homozygous) {
            if (gene < 0 || gene >= genes) {
                throw std::invalid_argument(animal.Name + " has a claim for no gene (" + std::to_string(gene) + ")");
            }
            member.Homozygous.push_back(gene);
        }
    }
    for (std::size_t i = 0; i < Extra.size(); ++i) {
        const auto& extra = Extra[i];
        auto& member = Members[collection.Animals.size() + i];
        member.Dam = parentOf(extra.Id, extra.Name, extra.Dam);
        member.Sire = parentOf(extra.Id, extra.Name, extra.Sire);
        if (member.Dam == member.Sire) {
            throw std::invalid_argument(extra.Name + " has the same animal as dam and sire");
        }
        member.Planned = true;
        for (const int gene : extra.Known) {
            CheckGene(gene);
            member.Known.Include(gene);
            // Shown is copied only for genes that are also in Known, so a member's Shown stays
            // within its Known.
            if (extra.Shown.Contains(gene)) {
                member.Shown.Include(gene);
            }
        }
    }
    for (const auto& clutch : collection.Clutches) {
        const std::optional<std::size_t> dam = IndexOf.Find(clutch.Dam);
        const std::optional<std::size_t> sire = IndexOf.Find(clutch.Sire);
        const std::string name = "The clutch " + std::to_string(clutch.Id);
        if (!dam || !sire) {
            throw std::invalid_argument(name + " has a parent not in the collection");
        }
        if (*dam == *sire) {
            throw std::invalid_argument(name + " has the same animal as dam and sire");
        }
        for (const auto& babies : clutch.Babies) {
            if (babies.Count < 0) {
                throw std::invalid_argument(name + " has a negative count of babies");
            }
            for (const int look : babies.Looks) {
                if (look < 0 || look >= static_cast<int>(Genetics->Looks.size())) {
                    throw std::invalid_argument(name + " has babies of a look of no locus (" + std::to_string(look) +
                                                ")");
                }
            }
        }
        // Holds the address of the caller's clutch, so the collection must outlive this entry.
        Clutches.push_back({&clutch, static_cast<int>(*dam), static_cast<int>(*sire)});
    }

    const std::size_t n = Members.size();
    Children.assign(n, {});
    ClutchesAsParent.assign(n, 0);
    // How many parents of each member are still to be placed in the order: 2 with recorded
    // parents, 0 for a founder.
    std::vector<int> unresolved(n, 0);
    std::vector<int> link(n);
    std::iota(link.begin(), link.end(), 0);
    // Finds the representative of a connected group by following links until one points to itself.
    // Each step also relinks x to its grandparent, which shortens later walks.
    const std::function<int(int)> root = [&](int x) {
        while (link[static_cast<std::size_t>(x)] != x) {
            x = link[static_cast<std::size_t>(x)] = link[static_cast<std::size_t>(link[static_cast<std::size_t>(x)])];
        }
        return x;
    };
    const auto join = [&](int a, int b) { link[static_cast<std::size_t>(root(a))] = root(b); };
    for (std::size_t i = 0; i < n; ++i) {
        const auto& member = Members[i];
        if (!member.Founder()) {
            Children[static_cast<std::size_t>(member.Dam)].push_back(static_cast<int>(i));
            Children[static_cast<std::size_t>(member.Sire)].push_back(static_cast<int>(i));
            unresolved[i] = 2;
            join(static_cast<int>(i), member.Dam);
            join(static_cast<int>(i), member.Sire);
        }
    }
    for (const auto& clutch : Clutches) {
        ++ClutchesAsParent[static_cast<std::size_t>(clutch.Dam)];
        ++ClutchesAsParent[static_cast<std::size_t>(clutch.Sire)];
        // Mates belong to one family even when none of their offspring is a member.
        join(clutch.Dam, clutch.Sire);
    }
    std::vector<TParentPositions> parents(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!Members[i].Founder()) {
            parents[i] = {static_cast<std::size_t>(Members[i].Dam), static_cast<std::size_t>(Members[i].Sire)};
        }
    }
    // Must come before the ordering: members on a loop would never count down to 0, would be
    // missing from the order and would keep the family number -1, later used as an index.
    if (const std::optional<std::size_t> loop = ParentsFirst(parents).OwnAncestor) {
        throw std::invalid_argument(std::string(Members[*loop].Name) + " is recorded as its own ancestor");
    }
    // Parents before offspring, whatever order the records came in.
    std::vector<int> order;
    for (std::size_t i = 0; i < n; ++i) {
        if (unresolved[i] == 0) {
            order.push_back(static_cast<int>(i));
        }
    }
    // The list grows while it is walked. If member 0 has parents 1 and 2, order starts as 1, 2;
    // visiting 1 lowers member 0's count to 1, visiting 2 lowers it to 0, and the order becomes 1,
    // 2, 0.
    for (std::size_t next = 0; next < order.size(); ++next) {
        for (const int child : Children[static_cast<std::size_t>(order[next])]) {
            if (--unresolved[static_cast<std::size_t>(child)] == 0) {
                order.push_back(child);
            }
        }
    }
    FamilyOf.assign(n, -1);
    for (const int member : order) {
        const int r = root(member);
        // The representative's slot doubles as the family's number, given when the first member of
        // the family comes up, perhaps before the representative itself. Walking in order keeps
        // each family's list parents first.
        if (FamilyOf[static_cast<std::size_t>(r)] < 0) {
            FamilyOf[static_cast<std::size_t>(r)] = static_cast<int>(FamilyMembers.size());
            FamilyMembers.emplace_back();
            FamilyClutches.emplace_back();
        }
        FamilyOf[static_cast<std::size_t>(member)] = FamilyOf[static_cast<std::size_t>(r)];
        FamilyMembers[static_cast<std::size_t>(FamilyOf[static_cast<std::size_t>(member)])].push_back(member);
    }
    // The dam's family is enough, as dam and sire were joined above.
    for (std::size_t c = 0; c < Clutches.size(); ++c) {
        FamilyClutches[static_cast<std::size_t>(FamilyOf[static_cast<std::size_t>(Clutches[c].Dam)])].push_back(
            static_cast<int>(c));
    }
}

// Throws for an unknown id, so the result is always a valid position.
int TFamilyChances::TImpl::MemberOf(TAnimalId id) const
{
    const std::optional<std::size_t> found = IndexOf.Find(id);
    if (!found) {
        throw std::invalid_argument("No animal with the id " + std::to_string(id));
    }
    return static_cast<int>(*found);
}

}  // namespace clutchcast
