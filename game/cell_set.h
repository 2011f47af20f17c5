// SPDX-License-Identifier: GPL-3.0-or-later
// A set of board cells ordered by row x 8 + col, ascending; each cell at most once.
#pragma once

#include <bit>
#include <cstdint>

class CCellSet {
 public:
  void insert(int row, int col) { bits_ |= bit(row, col); }
  bool contains(int row, int col) const { return (bits_ & bit(row, col)) != 0; }
  bool empty() const { return bits_ == 0; }
  int size() const { return std::popcount(bits_); }
  void clear() { bits_ = 0; }
  // The index (row x 8 + col) of the n-th cell in ascending order, n < size().
  int nth(int n) const {
    std::uint64_t rest = bits_;
    for (int i = 0; i < n; ++i) rest &= rest - 1;
    return std::countr_zero(rest);
  }
  std::uint64_t bits() const { return bits_; }
  bool operator==(const CCellSet&) const = default;

  // Visits the cells in ascending order as f(row, col).
  template <class F>
  void forEach(F&& f) const {
    for (std::uint64_t rest = bits_; rest; rest &= rest - 1) {
      const int index = std::countr_zero(rest);
      f(index / 8, index % 8);
    }
  }

 private:
  static std::uint64_t bit(int row, int col) { return std::uint64_t{1} << (row * 8 + col); }
  std::uint64_t bits_ = 0;
};
