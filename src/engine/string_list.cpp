/*
 * Implements the ordered string list's edits and its joined text. The revision goes up only after
 * the vector has changed, so a failed index check leaves both as they were.
 */
#include "engine/string_list.h"

#include <stdexcept>

namespace clutchcast {

int TStringList::Add(std::string text)
{
    items_.push_back(std::move(text));
    ++revision_;
    return Count() - 1;
}

void TStringList::PutString(int index, std::string text)
{
    items_.at(Pos(index)) = std::move(text);
    ++revision_;
}

void TStringList::Clear()
{
    items_.clear();
    ++revision_;
}

void TStringList::Delete(int index)
{
    // vector::erase checks no bounds of its own, so a negative or too large index has to be caught
    // first.
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    }
    items_.erase(items_.begin() + index);
    ++revision_;
}

std::string TStringList::Text() const
{
    // Counts one break per line, one more than gets written, so the append loop never outgrows the
    // reserve.
    std::size_t size = 0;
    for (const auto& line : items_) {
        size += line.size() + 1;
    }
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += items_[i];
    }
    return text;
}

}  // namespace clutchcast
