/*
 * Keeps the live entries as the first count_ strings of a vector that may be longer; the strings
 * behind them are spares that Add writes over before it grows the vector. Shrinking moves count_
 * and frees no string, so readers must stop at end(), not at the vector's own end.
 */
#include "engine/cross/string_list.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace clutchcast {

std::size_t TStringList::Checked(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= count_) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    return static_cast<std::size_t>(index);
}

int TStringList::Add(std::string_view text)
{
    // After three entries are cleared, the next three Adds reuse their strings and the fourth
    // grows the vector.
    if (count_ < items_.size()) {
        items_[count_].assign(text);
    } else {
        items_.emplace_back(text);
    }
    ++count_;
    ++revision_;
    return Count() - 1;
}

void TStringList::Delete(int index)
{
    const auto at = items_.begin() + static_cast<std::ptrdiff_t>(Checked(index));
    // The deleted string moves behind the entries, kept for reuse.
    std::rotate(at, at + 1, items_.begin() + static_cast<std::ptrdiff_t>(count_));
    --count_;
    ++revision_;
}

void TStringList::Clear()
{
    count_ = 0;
    ++revision_;
}

std::vector<std::string> TStringList::ReleaseStorage()
{
    count_ = 0;
    ++revision_;
    return std::exchange(items_, {});
}

void TStringList::AdoptStorage(std::vector<std::string> storage)
{
    items_ = std::move(storage);
    count_ = 0;
    ++revision_;
}

void TStringList::Truncate(int count)
{
    // A negative count empties the list, and one above the length changes nothing but the
    // revision, so spares never come back as entries.
    count_ = std::min(count_, static_cast<std::size_t>(std::max(count, 0)));
    ++revision_;
}

bool TStringList::operator==(const TStringList& other) const
{
    return std::equal(begin(), end(), other.begin(), other.end());
}

std::string TStringList::Text() const
{
    std::size_t size = 0;
    for (const auto& line : *this) {
        size += line.size() + 1;
    }
    std::string text;
    text.reserve(size);
    for (auto line = begin(); line != end(); ++line) {
        if (line != begin()) {
            text += '\n';
        }
        text += *line;
    }
    return text;
}

}  // namespace clutchcast
