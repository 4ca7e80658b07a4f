// The one index of records by id against a scan: every position is the first
// record with that id, a second record with an id gets none, and an id that
// is not there is not found.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/family/collection.h"
#include "engine/family/id_index.h"

namespace clutchcast {
namespace {

// The reference answer: scanning from the front makes the earliest record win when an id repeats.
std::optional<std::size_t> FirstWith(const std::vector<TAnimal>& animals, TAnimalId id)
{
    for (std::size_t i = 0; i < animals.size(); ++i) {
        if (animals[i].Id == id) {
            return i;
        }
    }
    return std::nullopt;
}

class IdIndex : public testing::TestWithParam<std::vector<TAnimalId>> { };

TEST_P(IdIndex, FindsTheFirstRecordOfEachId)
{
    std::vector<TAnimal> animals;
    for (const TAnimalId id : GetParam()) {
        // The reference is used up before the next emplace_back, which may move the records. Names
        // are numbered by position, so records sharing an id still differ.
        TAnimal& animal = animals.emplace_back();
        animal.Id = id;
        animal.Name = "animal " + std::to_string(animals.size());
    }
    // One index is built from the whole list, the other by one Add at a time, and both must answer
    // alike.
    const TIdIndex index(animals);
    TIdIndex added;
    for (std::size_t i = 0; i < animals.size(); ++i) {
        // Add reports whether the id was new: 2, 2, 7, 2 gives true, false, true, false.
        EXPECT_EQ(added.Add(animals[i].Id), FirstWith(animals, animals[i].Id) == i) << "position " << i;
    }
    // Repeats count towards the size, so 2, 2, 7, 2 has size 4.
    EXPECT_EQ(index.Size(), animals.size());
    EXPECT_EQ(added.Size(), animals.size());
    for (const TAnimalId id :
         {TAnimalId{-1}, TAnimalId{0}, TAnimalId{1}, TAnimalId{2}, TAnimalId{7}, TAnimalId{42}, TAnimalId{INT64_MAX}}) {
        const std::optional<std::size_t> first = FirstWith(animals, id);
        EXPECT_EQ(index.Find(id), first) << "id " << id;
        EXPECT_EQ(added.Find(id), first) << "id " << id;
        // The pointer must lead into the list itself, not to a copy.
        EXPECT_EQ(FindAnimal(animals, id), first ? &animals[*first] : nullptr) << "id " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Ids, IdIndex,
                         testing::Values(std::vector<TAnimalId>{}, std::vector<TAnimalId>{7},
                                         std::vector<TAnimalId>{1, 2, 42}, std::vector<TAnimalId>{42, 2, 1, 7},
                                         std::vector<TAnimalId>{2, 2, 7, 2}, std::vector<TAnimalId>{0, -1, INT64_MAX}));

TEST(IdIndex, FindsAClutchByItsId)
{
    std::vector<TClutch> clutches(2);
    clutches[0].Id = 3;
    clutches[1].Id = 5;
    EXPECT_EQ(FindClutch(clutches, 5), &clutches[1]);
    // Id 4 lies between the two present, so a nearest match would be caught.
    EXPECT_EQ(FindClutch(clutches, 4), nullptr);
    EXPECT_EQ(TIdIndex(clutches).Find(5), std::optional<std::size_t>(1));
}

}  // namespace
}  // namespace clutchcast
