// The one rule of descent against first principles: every small pedigree of
// up to five animals (each parent none, one of them or one not there) walked
// by brute force; and the family chances naming an animal on the loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/family/ancestry.h"
#include "engine/family/collection.h"
#include "engine/family/family_chances.h"
#include "engine/odds/odds.h"

namespace clutchcast {
namespace {

// Whether `animal` reaches itself going up through parents that are there.
bool ReachesItself(const std::vector<TParentPositions>& parents, std::size_t animal)
{
    std::vector<std::size_t> todo{animal};
    std::vector<bool> seen(parents.size(), false);
    while (!todo.empty()) {
        const std::size_t at = todo.back();
        todo.pop_back();
        for (const std::size_t parent : {parents[at].Dam, parents[at].Sire}) {
            if (parent >= parents.size()) {
                continue;
            }
            if (parent == animal) {
                return true;
            }
            if (!seen[parent]) {
                seen[parent] = true;
                todo.push_back(parent);
            }
        }
    }
    return false;
}

TEST(Ancestry, EverySmallPedigreeAgainstBruteForce)
{
    for (std::size_t n = 1; n <= 4; ++n) {
        // Each parent: none, a position 0..n-1, or n (not there).
        const std::size_t choices = n + 2;
        std::size_t total = 1;
        for (std::size_t i = 0; i < 2 * n; ++i) {
            total *= choices;
        }
        for (std::size_t code = 0; code < total; ++code) {
            std::vector<TParentPositions> parents(n);
            std::size_t rest = code;
            for (std::size_t i = 0; i < n; ++i) {
                for (std::size_t* parent : {&parents[i].Dam, &parents[i].Sire}) {
                    const std::size_t choice = rest % choices;
                    rest /= choices;
                    *parent = choice == n + 1 ? kNoParent : choice;
                }
            }
            const TAncestry ancestry = ParentsFirst(parents);
            bool loops = false;
            bool missing = false;
            for (std::size_t i = 0; i < n; ++i) {
                loops = loops || ReachesItself(parents, i);
                missing = missing || parents[i].Dam == n || parents[i].Sire == n;
            }
            SCOPED_TRACE("pedigree " + std::to_string(n) + "/" + std::to_string(code));
            ASSERT_EQ(ancestry.OwnAncestor.has_value() || ancestry.MissingParent.has_value(), loops || missing);
            if (ancestry.OwnAncestor) {
                EXPECT_TRUE(ReachesItself(parents, *ancestry.OwnAncestor));
                EXPECT_FALSE(ancestry.MissingParent);
                EXPECT_TRUE(ancestry.Order.empty());
            } else if (ancestry.MissingParent) {
                const auto [child, which] = *ancestry.MissingParent;
                EXPECT_EQ(which == 0 ? parents[child].Dam : parents[child].Sire, n);
                EXPECT_TRUE(ancestry.Order.empty());
            } else {
                // A permutation, each parent before its offspring.
                std::vector<std::size_t> place(n, n);
                ASSERT_EQ(ancestry.Order.size(), n);
                for (std::size_t i = 0; i < n; ++i) {
                    place[ancestry.Order[i]] = i;
                }
                for (std::size_t i = 0; i < n; ++i) {
                    ASSERT_LT(place[i], n);
                    for (const std::size_t parent : {parents[i].Dam, parents[i].Sire}) {
                        if (parent != kNoParent) {
                            EXPECT_LT(place[parent], place[i]);
                        }
                    }
                }
            }
        }
    }
}

TEST(Ancestry, KeepsTheAnimalsOrderWhereDescentAllows)
{
    // 0 is the child of 2 and 3; 1 a founder.
    const std::vector<TParentPositions> parents = {{2, 3}, {}, {}, {}};
    EXPECT_EQ(ParentsFirst(parents).Order, (std::vector<std::size_t>{2, 3, 0, 1}));
}

TAnimal Animal(TAnimalId id, const char* name, TSex sex, std::optional<TAnimalId> dam = {},
               std::optional<TAnimalId> sire = {})
{
    TAnimal animal;
    animal.Id = id;
    animal.Name = name;
    animal.Sex = sex;
    animal.Dam = dam;
    animal.Sire = sire;
    return animal;
}

// A baby listed before the loop its parents close: it descends from the loop
// but is not its own ancestor; the animal named is one on the loop.
TEST(Ancestry, FamilyChancesNameAnAnimalOnTheLoop)
{
    TCollection collection;
    collection.Animals = {Animal(5, "Baby", TSex::Female, 1, 2), Animal(1, "Ember", TSex::Female, 3, 2),
                          Animal(2, "Bolt", TSex::Male, 1, 4), Animal(3, "Fig", TSex::Female),
                          Animal(4, "Ash", TSex::Male)};
    try {
        const TFamilyChances chances(collection);
        FAIL() << "a loop of descent was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Ember is recorded as its own ancestor");
    }
}

TEST(ClutchSize, OneCheckForEveryCaller)
{
    for (const int clutch : {kMinClutch, kDefaultClutch, kMaxClutch}) {
        EXPECT_NO_THROW(CheckClutchSize(clutch));
    }
    for (const int clutch : {0, -1, kMaxClutch + 1}) {
        try {
            CheckClutchSize(clutch);
            FAIL() << clutch;
        } catch (const std::out_of_range& error) {
            EXPECT_EQ(std::string(error.what()), "A clutch holds 1 to 100 eggs, not " + std::to_string(clutch));
        }
    }
}

}  // namespace
}  // namespace clutchcast
