/*
 * Orders animals by climbing depth first from each one to its parents, with a state per animal for
 * untouched, on the current line or finished. An animal is appended once both its parents are
 * dealt with; the first fault clears the order and ends the walk.
 */
#include "engine/family/ancestry.h"

#include <utility>

namespace clutchcast {

TAncestry ParentsFirst(const std::vector<TParentPositions>& parents)
{
    enum class TState : unsigned char { New, Open, Done };
    std::vector<TState> state(parents.size(), TState::New);
    TAncestry ancestry;
    ancestry.Order.reserve(parents.size());
    std::vector<std::pair<std::size_t, int>> stack;  // (animal, parents looked at)
    for (std::size_t start = 0; start < parents.size(); ++start) {
        if (state[start] != TState::New) {
            continue;
        }
        state[start] = TState::Open;
        stack.emplace_back(start, 0);
        while (!stack.empty()) {
            const std::size_t child = stack.back().first;
            // Raised in place before any push, which may move the stack's storage: 0 looks at the
            // dam, 1 at the sire, 2 finishes the animal.
            const int parentsSeen = stack.back().second++;
            if (parentsSeen == 2) {
                state[child] = TState::Done;
                ancestry.Order.push_back(child);
                stack.pop_back();
                continue;
            }
            const std::size_t parent = parentsSeen == 0 ? parents[child].Dam : parents[child].Sire;
            // Tested before the range check, which kNoParent would also fail.
            if (parent == kNoParent) {
                continue;
            }
            if (parent >= parents.size()) {
                ancestry.Order.clear();
                ancestry.MissingParent = std::pair{child, parentsSeen};
                return ancestry;
            }
            // An open parent is still on the stack, so the line has come back to it.
            if (state[parent] == TState::Open) {
                ancestry.Order.clear();
                ancestry.OwnAncestor = parent;
                return ancestry;
            }
            if (state[parent] == TState::New) {
                state[parent] = TState::Open;
                stack.emplace_back(parent, 0);
            }
        }
    }
    return ancestry;
}

}  // namespace clutchcast
