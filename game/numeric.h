// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions from the board's floating-point motion to integers that stay defined for any
// value: positions of things that fall off screen grow without bound over a long session.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncation toward zero, saturated to the 32-bit range; NaN gives 0.
inline std::int32_t truncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// a + b saturated to the 32-bit range.
inline std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}
