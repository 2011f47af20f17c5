// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's text: an owned, zero-terminated byte buffer with its size (the terminating
// zero counted) and capacity. Bytes are single characters; there is no wide form.
#pragma once

#include <cstdint>

class VX_String {
 public:
  // The largest buffer assign makes; longer texts are cut to fit it.
  static constexpr int kMaxCapacity = 10000;

  VX_String();
  explicit VX_String(const char* text);
  VX_String(const VX_String& other);
  VX_String& operator=(const VX_String& other);
  virtual ~VX_String();

  // Copies in place when the buffer is large enough, else makes one of twice the size needed.
  void assign(const char* text);
  // One exact-size allocation per character: texts are short and typed one key at a time.
  void appendChar(char c);
  void removeLast();
  void toLower();
  bool endsWith(const VX_String& other) const;

  const char* data() const { return data_; }
  const char* c_str() const { return data_; }
  int size() const { return size_; }
  int capacity() const { return capacity_; }
  int length() const { return size_ - 1; }

 private:
  char* data_;
  std::int32_t size_;
  std::int32_t capacity_;
};
