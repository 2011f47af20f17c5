// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/vx_string.h"

#include <cstring>

// Keeps each text in one heap buffer that the object owns. size_ counts the terminating zero, so
// it is at least 1 and an empty text is a single zero byte. Copy assignment and appendChar build
// the new buffer before they free the old one, while removeLast, toLower and an assign that fits
// work in place, which can leave capacity_ above size_.
VX_String::VX_String() : data_(new char[1]{0}), size_(1), capacity_(1) {}

VX_String::VX_String(const char* text) : VX_String() {
  if (!text) return;
  const std::size_t n = std::strlen(text) + 1;
  const std::size_t limit = static_cast<std::size_t>(kMaxCapacity);
  const std::size_t size = n > limit ? limit : n;
  delete[] data_;
  data_ = new char[size];
  std::memcpy(data_, text, size - 1);
  data_[size - 1] = 0;
  size_ = capacity_ = static_cast<std::int32_t>(size);
}

VX_String::VX_String(const VX_String& other)
    : data_(new char[static_cast<std::size_t>(other.size_)]),
      size_(other.size_),
      capacity_(other.size_) {
  std::memcpy(data_, other.data_, static_cast<std::size_t>(size_));
}

VX_String& VX_String::operator=(const VX_String& other) {
  if (this == &other) return *this;
  char* copy = new char[static_cast<std::size_t>(other.size_)];
  std::memcpy(copy, other.data_, static_cast<std::size_t>(other.size_));
  delete[] data_;
  data_ = copy;
  size_ = capacity_ = other.size_;
  return *this;
}

VX_String::~VX_String() { delete[] data_; }

void VX_String::assign(const char* text) {
  if (!text) {
    delete[] data_;
    data_ = new char[1]{0};
    size_ = capacity_ = 1;
    return;
  }
  std::size_t n = std::strlen(text) + 1;
  if (static_cast<std::size_t>(capacity_) >= n) {
    // memmove, because text may point into this same buffer, as when a string is assigned its own
    // tail.
    std::memmove(data_, text, n);
    size_ = static_cast<std::int32_t>(n);
    return;
  }
  // Past the largest buffer the text is cut, so the buffer never exceeds it.
  std::size_t capacity = 2 * n;
  // A text of 6000 characters needs 6001 bytes and gets 10000 instead of 12002; one of 12000
  // characters is cut to 9999 and the zero.
  if (capacity > static_cast<std::size_t>(kMaxCapacity)) {
    capacity = kMaxCapacity;
    if (n > capacity) n = capacity;
  }
  char* buffer = new char[capacity];
  std::memcpy(buffer, text, n - 1);
  buffer[n - 1] = 0;
  delete[] data_;
  data_ = buffer;
  size_ = static_cast<std::int32_t>(n);
  capacity_ = static_cast<std::int32_t>(capacity);
}

void VX_String::appendChar(char c) {
  char* buffer = new char[static_cast<std::size_t>(size_) + 1];
  // Copies the characters without their zero, which then moves one place up to make room for c.
  std::memcpy(buffer, data_, static_cast<std::size_t>(size_ - 1));
  buffer[size_ - 1] = c;
  buffer[size_] = 0;
  delete[] data_;
  data_ = buffer;
  ++size_;
  capacity_ = size_;
}

void VX_String::removeLast() {
  if (size_ <= 1) return;
  data_[size_ - 2] = 0;
  --size_;
}

void VX_String::toLower() {
  for (int i = 0; i < size_ - 1; ++i)
    if (data_[i] >= 'A' && data_[i] <= 'Z') data_[i] = static_cast<char>(data_[i] - 'A' + 'a');
}

bool VX_String::endsWith(const VX_String& other) const {
  // The terminating zeros are compared too, so the match is anchored at the end: with sizes 8 and
  // 5 the comparison starts at byte 3. An empty other matches any text.
  if (size_ < other.size_) return false;
  return std::memcmp(data_ + (size_ - other.size_), other.data_,
                     static_cast<std::size_t>(other.size_)) == 0;
}
