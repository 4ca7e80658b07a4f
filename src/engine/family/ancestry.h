#pragma once
// The one rule of descent: no animal is its own ancestor. The store checks
// it on every write and every read, the family chances on the records they
// are given; each names the animal in its own words.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace clutchcast {

// An animal's parents by their positions among the animals: kNoParent for
// none, any other position past the last for a parent that is not there.
inline constexpr std::size_t kNoParent = SIZE_MAX;
struct TParentPositions {
    std::size_t Dam = kNoParent;
    std::size_t Sire = kNoParent;
};

struct TAncestry {
    // Every position, each parent before its offspring and otherwise in the
    // animals' own order (depth first from each in turn, dam before sire);
    // empty when a fault was met.
    std::vector<std::size_t> Order;
    // The first fault met on that walk: an animal on a line of descent that
    // comes back to it, or an animal whose dam (Second 0) or sire (1) is not
    // among them.
    std::optional<std::size_t> OwnAncestor;
    std::optional<std::pair<std::size_t, int>> MissingParent;
};

// Explicit stack: a line of descent may be thousands long.
[[nodiscard]] TAncestry ParentsFirst(const std::vector<TParentPositions>& parents);

}  // namespace clutchcast
