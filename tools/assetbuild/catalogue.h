// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A compiled gettext catalogue (.mo), the translations the builder draws a language's pictures
// with. The picture list breaks lines with '|'; in the catalogues a line break is "\n".

#include <map>
#include <string>

namespace mealgrid::assets {

class Catalogue {
 public:
  // False with `error` for a file that cannot be read or is not a catalogue. Entries with a
  // context or a plural are not picture texts and are skipped.
  bool read(const std::string& path, std::string& error);
  void add(const std::string& original, const std::string& translation);
  // The translation of a text of the picture list, or the text itself when there is none.
  std::string translatePictureText(const std::string& text) const;
  bool empty() const { return entries_.empty(); }
  // The language code of the catalogue's header ("Language: de"), for the builder's messages.
  const std::string& language() const { return language_; }
  void setLanguage(const std::string& code) { language_ = code; }

 private:
  std::map<std::string, std::string> entries_;
  std::string language_;
};

// A text of the picture list as the catalogues hold it, and back.
std::string pictureTextToMessage(const std::string& text);
std::string messageToPictureText(const std::string& message);

}  // namespace mealgrid::assets
