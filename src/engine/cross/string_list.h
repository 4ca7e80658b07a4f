#pragma once
// An unsorted list of byte strings, the base of the gene and result lists and
// the store behind the report memo. Entries keep the order they were added in.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace clutchcast {

class TStringList {
public:
    TStringList() = default;

    [[nodiscard]] int Count() const { return static_cast<int>(count_); }
    [[nodiscard]] bool Empty() const { return count_ == 0; }

    // Appends at the end; returns the new entry's index.
    int Add(std::string_view text);
    [[nodiscard]] const std::string& Strings(int index) const { return items_.at(Checked(index)); }
    // Removes one entry; later entries move down one place.
    void Delete(int index);
    void Clear();
    void Reserve(int count) { items_.reserve(count > 0 ? static_cast<std::size_t>(count) : 0U); }

    // Hands the entries' strings over (a list of a later calculation can
    // adopt them) and leaves this list empty.
    [[nodiscard]] std::vector<std::string> ReleaseStorage();
    // Empties the list and takes strings for the next Adds to write over, so
    // they need not allocate each entry again.
    void AdoptStorage(std::vector<std::string> storage);

    using const_iterator = std::vector<std::string>::const_iterator;
    [[nodiscard]] const_iterator begin() const { return items_.begin(); }
    [[nodiscard]] const_iterator end() const { return items_.begin() + static_cast<std::ptrdiff_t>(count_); }

    // The lines joined with '\n', with no line break after the last line.
    [[nodiscard]] std::string Text() const;

    // Raised by every change; a view compares it to redraw lazily.
    [[nodiscard]] std::uint64_t Revision() const { return revision_; }

    bool operator==(const TStringList& other) const;

protected:
    // For bulk rewrites by derived lists: the entries, in place.
    std::span<std::string> MutableItems()
    {
        ++revision_;
        return {items_.data(), count_};
    }
    // Drops the entries from count on.
    void Truncate(int count);

private:
    std::size_t Checked(int index) const;

    // Cleared entries stay allocated and are written over by the next Adds,
    // so a report of twenty thousand lines, redone on every tick, reuses its
    // strings instead of freeing and allocating each one again.
    std::vector<std::string> items_;
    std::size_t count_ = 0;
    std::uint64_t revision_ = 0;
};

}  // namespace clutchcast
