// Loads and stores of native pixel values of 1 to 4 bytes, little-endian as the formats are.
#pragma once

#include <cstdint>
#include <cstring>

namespace vx_pixel {

template <int Bytes>
inline std::uint32_t load(const std::uint8_t* p) {
  if constexpr (Bytes == 1) {
    return p[0];
  } else if constexpr (Bytes == 2) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  } else if constexpr (Bytes == 3) {
    return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
  } else {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
}

template <int Bytes>
inline void store(std::uint8_t* p, std::uint32_t v) {
  if constexpr (Bytes == 1) {
    p[0] = static_cast<std::uint8_t>(v);
  } else if constexpr (Bytes == 2) {
    const auto w = static_cast<std::uint16_t>(v);
    std::memcpy(p, &w, 2);
  } else if constexpr (Bytes == 3) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
  } else {
    std::memcpy(p, &v, 4);
  }
}

inline std::uint32_t load(const std::uint8_t* p, int bytes) {
  switch (bytes) {
    case 1: return load<1>(p);
    case 2: return load<2>(p);
    case 3: return load<3>(p);
    default: return load<4>(p);
  }
}

inline void store(std::uint8_t* p, int bytes, std::uint32_t v) {
  switch (bytes) {
    case 1: store<1>(p, v); break;
    case 2: store<2>(p, v); break;
    case 3: store<3>(p, v); break;
    default: store<4>(p, v); break;
  }
}

}  // namespace vx_pixel
