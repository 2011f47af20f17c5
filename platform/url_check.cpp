// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/url_check.h"

#include <algorithm>
#include <cctype>

namespace platform {

// Accepts an address by its scheme, compared without regard to case, and then by its length and
// its bytes.
bool isOpenableUrl(const std::string& url) {
  std::string lower(url.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
                      lower.rfind("mailto:", 0) == 0;
  return scheme && url.size() < 4096 && std::none_of(url.begin(), url.end(), [](unsigned char c) {
           return c < 0x20 || c == 0x7F;
         });
}

}  // namespace platform
