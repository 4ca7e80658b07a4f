#pragma once
// An unsorted list of byte strings, the base of the gene and result lists and
// the store behind the report memo. Entries keep the order they were added in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace clutchcast {

class TStringList {
public:
    TStringList() = default;

    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] bool Empty() const { return items_.empty(); }

    // Appends at the end; returns the new entry's index.
    int Add(std::string text);
    [[nodiscard]] const std::string& Strings(int index) const { return items_.at(Pos(index)); }
    // Replacing leaves the entry's place unchanged.
    void PutString(int index, std::string text);
    // Removes one entry; later entries move down one place.
    void Delete(int index);
    void Clear();
    void Reserve(int count) { items_.reserve(count > 0 ? static_cast<std::size_t>(count) : 0U); }

    [[nodiscard]] const std::vector<std::string>& Items() const { return items_; }
    [[nodiscard]] auto begin() const { return items_.begin(); }
    [[nodiscard]] auto end() const { return items_.end(); }

    // The lines joined with '\n', with no line break after the last line.
    [[nodiscard]] std::string Text() const;

    // Raised by every change; lets a derived list keep a lookup index in step.
    [[nodiscard]] std::uint64_t Revision() const { return revision_; }

    bool operator==(const TStringList& other) const { return items_ == other.items_; }

protected:
    // For bulk rewrites by derived lists.
    std::vector<std::string>& MutableItems()
    {
        ++revision_;
        return items_;
    }

private:
    static std::size_t Pos(int index) { return static_cast<std::size_t>(index); }
    std::vector<std::string> items_;
    std::uint64_t revision_ = 0;
};

}  // namespace clutchcast
