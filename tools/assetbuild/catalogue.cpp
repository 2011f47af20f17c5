// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetbuild/catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace mealgrid::assets {

namespace {

// Loads a compiled message catalogue into a map from original to translated text, then looks up
// picture texts in it. The read checks the magic number to learn the byte order, follows two
// tables of length and offset pairs, and takes the language from the header entry. Lookups convert
// '|' to a line break for the key and convert the result back.
constexpr std::uint32_t kMagic = 0x950412de;
// The same four bytes reversed, as seen when a big-endian file is read as little-endian.
constexpr std::uint32_t kSwappedMagic = 0xde120495;

std::string replaceAll(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

}  // namespace

std::string pictureTextToMessage(const std::string& text) { return replaceAll(text, '|', '\n'); }
std::string messageToPictureText(const std::string& message) {
  return replaceAll(message, '\n', '|');
}

bool Catalogue::read(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  bool swapped = false;
  // Captures swapped by reference: the magic is read as little-endian, and later calls follow the
  // order found from it.
  auto u32 = [&](std::size_t at, std::uint32_t& value) {
    if (at + 4 > bytes.size()) return false;
    value = swapped ? (std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
                       std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3])
                    : (std::uint32_t(bytes[at + 3]) << 24 | std::uint32_t(bytes[at + 2]) << 16 |
                       std::uint32_t(bytes[at + 1]) << 8 | bytes[at]);
    return true;
  };
  std::uint32_t magic = 0, count = 0, originals = 0, translations = 0;
  if (!u32(0, magic) || (magic != kMagic && magic != kSwappedMagic)) {
    error = path + ": not a compiled catalogue";
    return false;
  }
  swapped = magic == kSwappedMagic;
  if (!u32(8, count) || !u32(12, originals) || !u32(16, translations)) {
    error = path + ": cut short";
    return false;
  }
  auto text = [&](std::uint32_t table, std::uint32_t k, std::string& out) {
    std::uint32_t length = 0, offset = 0;
    // Each table record takes 8 bytes, length then offset: with a table at 28, entry 2 has its
    // length at 44 and its offset at 48.
    if (!u32(std::size_t(table) + 8 * std::size_t(k), length) ||
        !u32(std::size_t(table) + 8 * std::size_t(k) + 4, offset) ||
        std::size_t(offset) + length > bytes.size())
      return false;
    out.assign(reinterpret_cast<const char*>(bytes.data()) + offset, length);
    return true;
  };
  // Old contents survive a bad header, but an entry failing later leaves those before it loaded.
  entries_.clear();
  language_.clear();
  for (std::uint32_t k = 0; k < count; ++k) {
    std::string original, translation;
    if (!text(originals, k, original) || !text(translations, k, translation)) {
      error = path + ": entry " + std::to_string(k) + " lies outside the file";
      return false;
    }
    if (original.empty()) {
      // The header: "Name: value" lines.
      const std::string header = "\n" + translation;
      const std::size_t at = header.find("\nLanguage:");
      if (at != std::string::npos) {
        // Skips the 10 characters of the search text, counting its line break. A blank value puts
        // from at or past to, and language_ stays empty.
        const std::size_t from = header.find_first_not_of(' ', at + 10);
        const std::size_t to = header.find('\n', at + 1);
        if (from != std::string::npos && from < to) language_ = header.substr(from, to - from);
      }
      continue;
    }
    // In this format a NUL separates singular from plural, and byte 4 ends a context.
    if (original.find('\0') != std::string::npos || original.find('\x04') != std::string::npos)
      continue;
    add(original, translation);
  }
  return true;
}

void Catalogue::add(const std::string& original, const std::string& translation) {
  // Untranslated entries are left out, so their lookup falls back to the original text. A repeated
  // original takes the last translation.
  if (!translation.empty()) entries_[original] = translation;
}

std::string Catalogue::translatePictureText(const std::string& text) const {
  const auto it = entries_.find(pictureTextToMessage(text));
  return it == entries_.end() ? text : messageToPictureText(it->second);
}

}  // namespace mealgrid::assets
