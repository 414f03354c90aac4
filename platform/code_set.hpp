#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace sf {

// A set of cell codes of one board, tested in constant time. A code outside [0, Limit) — a board
// may hold any number a level file gave it — is in no set.
template <class Cell, int Limit>
class CodeSet {
public:
    static constexpr int kLimit = Limit;
    constexpr CodeSet(std::initializer_list<Cell> codes) {
        for (Cell c : codes) {
            const auto v = static_cast<std::int64_t>(c);
            if (v >= 0 && v < Limit) bits_[std::size_t(v)] = true;
        }
    }
    constexpr bool has(Cell c) const {
        const auto v = static_cast<std::int64_t>(c);
        return v >= 0 && v < Limit && bits_[std::size_t(v)];
    }

private:
    std::array<bool, std::size_t(Limit)> bits_{};
};

}  // namespace sf
