#pragma once
// The doubles a run keeps per cell of two genotypes or per trio of one
// target gene, inside the planner only: held in place up to N (a simple
// gene's 9 or 27) and on the heap beyond, so a run over today's genes
// allocates no more for them than fixed arrays did, while a locus of several
// alleles still fits. A run makes these for every pair class and look.

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace clutchcast::planning {

template <typename T, std::size_t N>
class TCellValues {
public:
    TCellValues() = default;
    // size values of T().
    explicit TCellValues(std::size_t size) { Assign(size); }
    // The values of a vector, moved.
    explicit TCellValues(std::vector<T>&& values)
    {
        if (values.size() > N) {
            heap_ = std::move(values);
        } else {
            small_ = values.size();
            std::move(values.begin(), values.end(), inline_.begin());
        }
    }

    // size values of T(), whatever was held before.
    void Assign(std::size_t size)
    {
        if (size > N) {
            small_ = 0;
            heap_.assign(size, T());
        } else {
            heap_.clear();
            small_ = size;
            std::fill_n(inline_.begin(), size, T());
        }
    }

    // The values are on the heap when there are more than N; one moved
    // from there holds none.
    [[nodiscard]] std::size_t size() const { return heap_.empty() ? small_ : heap_.size(); }
    [[nodiscard]] T* data() { return heap_.empty() ? inline_.data() : heap_.data(); }
    [[nodiscard]] const T* data() const { return heap_.empty() ? inline_.data() : heap_.data(); }
    [[nodiscard]] T* begin() { return data(); }
    [[nodiscard]] T* end() { return data() + size(); }
    [[nodiscard]] const T* begin() const { return data(); }
    [[nodiscard]] const T* end() const { return data() + size(); }
    [[nodiscard]] T& operator[](std::size_t i) { return data()[i]; }
    [[nodiscard]] const T& operator[](std::size_t i) const { return data()[i]; }
    [[nodiscard]] T& at(std::size_t i)
    {
        if (i >= size()) [[unlikely]] {
            OutOfRange(i);
        }
        return data()[i];
    }
    [[nodiscard]] const T& at(std::size_t i) const
    {
        if (i >= size()) [[unlikely]] {
            OutOfRange(i);
        }
        return data()[i];
    }

private:
    [[noreturn]] void OutOfRange(std::size_t i) const
    {
        throw std::out_of_range("cell " + std::to_string(i) + " of " + std::to_string(size()));
    }

    std::array<T, N> inline_{};
    std::vector<T> heap_;
    std::size_t small_ = 0;  // how many of inline_ are held
};

}  // namespace clutchcast::planning
