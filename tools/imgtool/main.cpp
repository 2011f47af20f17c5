// SPDX-License-Identifier: GPL-3.0-or-later
// mealgrid-images: look into and change the game's picture archive.
//
//   mealgrid-images list ARCHIVE
//   mealgrid-images extract ARCHIVE ID OUTPUT.png|OUTPUT.bmp [PALETTE]
//   mealgrid-images unpack ARCHIVE FOLDER
//   mealgrid-images pack FOLDER OUTPUT [BASE-ARCHIVE]
//
// PNG files carry transparency as alpha: transparent pixels of a colour-keyed picture come out
// clear and go back in as the key. Paletted pictures (the font strips) go out and back in as
// 8-bit BMP files, keeping their palette indices. `pack` reads every file of the folder whose
// name starts with an id ("119.png", "119-apple.png"); with a base archive, the entries the
// folder does not replace are kept, and so are a replaced paletted picture's transparent index
// and further palettes, and a colour-keyed picture stays keyed.

#include <cairo.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/regular_file.h"
#include "tools/archive/picture_io.h"

using mealgrid::archive::EntryInfo;
using mealgrid::archive::Picture;

namespace {

// Written as 0xRRGGBB; readPng stores it in clear pixels and records it as the picture's colour
// key.
constexpr std::uint32_t kKey = 0xFF00FF;

int usage() {
  std::fprintf(stderr,
               "usage: mealgrid-images list ARCHIVE\n"
               "       mealgrid-images extract ARCHIVE ID OUTPUT.png|OUTPUT.bmp [PALETTE]\n"
               "       mealgrid-images unpack ARCHIVE FOLDER\n"
               "       mealgrid-images pack FOLDER OUTPUT [BASE-ARCHIVE]\n");
  return 2;
}

// Only `s` is lowered, so `tail` has to be given in lower case: "A.PNG" matches ".png", but no
// name could match ".PNG".
bool endsWith(const std::string& s, const char* tail) {
  const std::size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (std::size_t k = 0; k < n; ++k)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + k])) != tail[k]) return false;
  return true;
}

// Gives 0xRRGGBB for either depth. A palette number out of range falls back to palette 0, and so
// does a negative one, since the cast makes it huge; an 8-bit picture must therefore have at least
// one palette. 24-bit pixels lie in memory as blue, green, red.
std::uint32_t rgbAt(const Picture& p, int x, int y, int palette) {
  if (p.bits == 8) {
    const auto& pal =
        p.palettes[std::size_t(palette) < p.palettes.size() ? std::size_t(palette) : 0];
    return pal[p.pixels[std::size_t(y) * p.width + x]];
  }
  const std::uint8_t* s = &p.pixels[(std::size_t(y) * p.width + x) * 3];
  return (std::uint32_t(s[2]) << 16) | (std::uint32_t(s[1]) << 8) | s[0];
}

// Paletted pictures are compared by index, so another entry of the same colour stays opaque. The
// others are compared by colour, with the key's top byte masked off because rgbAt never sets it.
bool clearAt(const Picture& p, int x, int y) {
  if (!p.transparent) return false;
  if (p.bits == 8) return p.pixels[std::size_t(y) * p.width + x] == p.transparentIndex;
  return rgbAt(p, x, y, 0) == (p.colourKey & 0xFFFFFF);
}

cairo_status_t toFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

bool writePng(const Picture& p, std::FILE* f, int palette) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      *reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride + std::size_t(x) * 4) =
          clearAt(p, x, y) ? 0u : 0xFF000000u | rgbAt(p, x, y, palette);
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png_stream(s, toFile, f) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

// Writes the lowest byte first, as bitmap headers require: put(f, 0x1234, 2) gives 34 12.
void put(std::FILE* f, std::uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) std::fputc(int((v >> (8 * k)) & 0xFF), f);
}

// A bottom-up Windows bitmap: 8-bit with the chosen palette, or 24-bit with the key colour in
// the transparent pixels.
bool writeBmp(const Picture& p, std::FILE* f, int palette) {
  const int bits = p.bits == 8 ? 8 : 24;
  const int stride = ((p.width * bits / 8) + 3) & ~3;
  const std::uint32_t tableBytes = bits == 8 ? 1024 : 0;
  const std::uint32_t offset = 14 + 40 + tableBytes;
  std::fputs("BM", f);
  put(f, offset + std::uint32_t(stride) * p.height, 4);
  put(f, 0, 4);
  put(f, offset, 4);
  put(f, 40, 4);
  put(f, std::uint32_t(p.width), 4);
  put(f, std::uint32_t(p.height), 4);
  put(f, 1, 2);
  put(f, std::uint32_t(bits), 2);
  put(f, 0, 4);
  put(f, std::uint32_t(stride) * p.height, 4);
  put(f, 2835, 4);
  put(f, 2835, 4);
  put(f, bits == 8 ? 256 : 0, 4);
  put(f, 0, 4);
  if (bits == 8) {
    const auto& pal =
        p.palettes[std::size_t(palette) < p.palettes.size() ? std::size_t(palette) : 0];
    for (std::uint32_t c : pal) put(f, c & 0xFFFFFF, 4);
  }
  std::vector<std::uint8_t> row(std::size_t(stride), 0);
  for (int y = p.height - 1; y >= 0; --y) {
    if (bits == 8)
      std::memcpy(row.data(), &p.pixels[std::size_t(y) * p.width], std::size_t(p.width));
    else
      std::memcpy(row.data(), &p.pixels[std::size_t(y) * p.width * 3], std::size_t(p.width) * 3);
    std::fwrite(row.data(), 1, row.size(), f);
  }
  return std::ferror(f) == 0;
}

// A file written only as a new file of the tool's own: the bytes go into a temporary file it
// creates beside the target, which then replaces the target's name. Whatever lies at that name
// is never written through; anything there but a regular file is refused, named in *why.
// The writer gets the temporary file both open and by name.
bool writeOwnFile(const std::string& path,
                  const std::function<bool(std::FILE*, const std::string&)>& write,
                  std::string* why) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *why = S_ISLNK(st.st_mode) ? "it is a symbolic link, which is not followed"
                               : "it is not a regular file";
    return false;
  }
  const std::filesystem::path target(path);
  std::string temp =
      (target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path()) /
      ("." + target.filename().string() + ".XXXXXX");
  const int fd = ::mkstemp(temp.data());  // O_CREAT | O_EXCL: a new file of its own
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0644);
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    ::unlink(temp.c_str());
    *why = std::strerror(errno);
    return false;
  }
  bool ok = write(f, temp);
  ok = std::fclose(f) == 0 && ok;
  if (!ok) *why = "the picture could not be written";
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    *why = std::strerror(errno);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool writePicture(const Picture& p, const std::string& path, int palette) {
  const bool bmp = endsWith(path, ".bmp");
  if (!bmp && !endsWith(path, ".png")) {
    std::fprintf(stderr, "mealgrid-images: %s: write .png or .bmp\n", path.c_str());
    return false;
  }
  std::string why;
  if (writeOwnFile(
          path,
          [&](std::FILE* f, const std::string&) {
            return bmp ? writeBmp(p, f, palette) : writePng(p, f, palette);
          },
          &why))
    return true;
  std::fprintf(stderr, "mealgrid-images: cannot write %s: %s\n", path.c_str(), why.c_str());
  return false;
}

struct PngBytes {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

cairo_status_t fromBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* source = static_cast<PngBytes*>(closure);
  if (source->bytes->size() - source->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, source->bytes->data() + source->at, length);
  source->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// A PNG with any clear pixel becomes a colour-keyed picture (alpha cut at one half).
bool readPng(const std::vector<std::uint8_t>& bytes, Picture& p) {
  PngBytes source{&bytes};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(fromBytes, &source);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return false;
  }
  cairo_surface_flush(s);
  p = Picture{};
  p.width = cairo_image_surface_get_width(s);
  p.height = cairo_image_surface_get_height(s);
  p.bits = 24;
  p.pixels.resize(std::size_t(p.width) * p.height * 3);
  const bool hasAlpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t argb = *reinterpret_cast<const std::uint32_t*>(
          data + std::size_t(y) * stride + std::size_t(x) * 4);
      const unsigned a = hasAlpha ? argb >> 24 : 255;
      std::uint32_t rgb = kKey;
      if (a >= 128) {
        auto ch = [a](unsigned v) { return std::min(255u, (v * 255 + a / 2) / a); };
        rgb = (ch((argb >> 16) & 255) << 16) | (ch((argb >> 8) & 255) << 8) | ch(argb & 255);
        if (rgb == kKey) rgb ^= 0x000100;  // a drawn pixel never turns into the key
      } else {
        p.transparent = true;
      }
      std::uint8_t* d = &p.pixels[(std::size_t(y) * p.width + x) * 3];
      d[0] = rgb & 255;
      d[1] = (rgb >> 8) & 255;
      d[2] = (rgb >> 16) & 255;
    }
  if (p.transparent) p.colourKey = kKey;
  cairo_surface_destroy(s);
  return true;
}

bool readBmp(const std::string& path, Picture& p) {
  VX_StaticImageI image(new DIB_Section(path));
  return mealgrid::archive::fromImage(&image, p);
}

int list(const std::string& path) {
  std::vector<Picture> pictures;
  std::vector<EntryInfo> info;
  if (!mealgrid::archive::readArchive(path, pictures, info)) {
    std::fprintf(stderr, "mealgrid-images: cannot open %s\n", path.c_str());
    return 1;
  }
  std::printf("%-4s %-8s %-9s %-4s %-14s %-11s %-6s %s\n", "id", "kind", "size", "bits",
              "transparency", "compression", "frames", "palettes");
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    // Entries with a data offset of zero are left out. The printed id is the index itself, so the
    // list can have gaps.
    if (info[i].dataOffset == 0) continue;
    char size[32], transparency[32];
    std::snprintf(size, sizeof size, "%dx%d", p.width, p.height);
    if (!p.transparent)
      std::snprintf(transparency, sizeof transparency, "none");
    else if (p.bits == 8)
      std::snprintf(transparency, sizeof transparency, "index %u", p.transparentIndex);
    else
      std::snprintf(transparency, sizeof transparency, "key #%06x", p.colourKey & 0xFFFFFF);
    // Animation is tested before emptiness, so an animated entry reads "animated" even when no
    // picture was decoded for it.
    std::printf("%-4zu %-8s %-9s %-4d %-14s %-11s %-6d %zu\n", i,
                info[i].animated ? "animated"
                : p.empty()      ? "unread"
                                 : "static",
                size, p.bits, transparency,
                info[i].compressionId == 1   ? "rle"
                : info[i].compressionId == 0 ? "none"
                                             : "unknown",
                info[i].animated ? info[i].frames : 1, p.palettes.size());
  }
  return 0;
}

// Prints its own message on failure, so callers only have to return 1.
bool loadArchive(const std::string& path, std::vector<Picture>& pictures) {
  std::vector<EntryInfo> info;
  if (mealgrid::archive::readArchive(path, pictures, info)) return true;
  std::fprintf(stderr, "mealgrid-images: cannot open %s\n", path.c_str());
  return false;
}

int extract(const std::string& path, const std::string& idText, const std::string& out,
            int palette) {
  std::vector<Picture> pictures;
  if (!loadArchive(path, pictures)) return 1;
  char* end = nullptr;
  const long id = std::strtol(idText.c_str(), &end, 10);
  if (!end || *end != 0 || id < 0 || std::size_t(id) >= pictures.size() ||
      pictures[std::size_t(id)].empty()) {
    std::fprintf(stderr, "mealgrid-images: no picture %s in %s\n", idText.c_str(), path.c_str());
    return 1;
  }
  if (!writePicture(pictures[std::size_t(id)], out, palette)) return 1;
  return 0;
}

int unpack(const std::string& path, const std::string& folder) {
  std::vector<Picture> pictures;
  if (!loadArchive(path, pictures)) return 1;
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i].empty()) continue;
    const std::string out =
        folder + "/" + std::to_string(i) + (pictures[i].bits == 8 ? ".bmp" : ".png");
    if (!writePicture(pictures[i], out, 0)) return 1;
  }
  return 0;
}

int pack(const std::string& folder, const std::string& out, const std::string& base) {
  std::vector<Picture> pictures;
  if (!base.empty() && !loadArchive(base, pictures)) return 1;
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    std::fprintf(stderr, "mealgrid-images: cannot read the folder %s\n", folder.c_str());
    return 1;
  }
  std::map<long, std::string>
      files;  // in id order, so the output does not depend on the folder's order
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    char* end = nullptr;
    const long id = std::strtol(name.c_str(), &end, 10);
    if (end == name.c_str() || id < 0 || id > 4095 || (*end != '.' && *end != '-')) continue;
    if (!endsWith(name, ".png") && !endsWith(name, ".bmp")) continue;
    if (files.count(id)) {
      std::fprintf(stderr, "mealgrid-images: two files for id %ld\n", id);
      closedir(dir);
      return 1;
    }
    files[id] = folder + "/" + name;
  }
  closedir(dir);
  for (const auto& [id, file] : files) {
    // Only regular files: a named pipe would never end, a device could act on being read.
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!VX_ReadRegularFile(file.c_str(), VX_Bound::kPicture, bytes, &why)) {
      std::fprintf(stderr, "mealgrid-images: cannot read %s: %s\n", file.c_str(), why.c_str());
      return 1;
    }
    Picture p;
    const bool ok = endsWith(file, ".png") ? readPng(bytes, p) : readBmp(file, p);
    if (!ok || p.empty()) {
      std::fprintf(stderr, "mealgrid-images: cannot read %s\n", file.c_str());
      return 1;
    }
    if (std::size_t(id) >= pictures.size()) pictures.resize(std::size_t(id) + 1);
    const Picture& old = pictures[std::size_t(id)];
    if (p.bits == 8 && old.bits == 8 && old.transparent) {
      p.transparent = true;
      p.transparentIndex = old.transparentIndex;
      for (std::size_t k = 1; k < old.palettes.size(); ++k) p.palettes.push_back(old.palettes[k]);
    }
    if (p.bits == 24 && !p.transparent && old.bits == 24 && old.transparent) {
      p.transparent = true;  // a keyed picture that happens to have no clear pixel stays keyed
      p.colourKey = old.colourKey;
    }
    pictures[std::size_t(id)] = std::move(p);
  }
  // Written into a temporary file of its own, which then takes the output's name.
  std::string why;
  const bool written = writeOwnFile(
      out,
      [&](std::FILE*, const std::string& temp) {
        return mealgrid::archive::writeArchive(pictures, temp);
      },
      &why);
  if (!written) {
    std::fprintf(stderr, "mealgrid-images: cannot write %s: %s\n", out.c_str(), why.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// The argument count is tested together with the command, so a wrong count also ends in the usage
// text and exit code 2; failures while working return 1. A palette argument that is not a number
// becomes 0, the first palette.
int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  if (command == "list" && argc == 3) return list(argv[2]);
  if (command == "extract" && (argc == 5 || argc == 6))
    return extract(argv[2], argv[3], argv[4], argc == 6 ? std::atoi(argv[5]) : 0);
  if (command == "unpack" && argc == 4) return unpack(argv[2], argv[3]);
  if (command == "pack" && (argc == 4 || argc == 5))
    return pack(argv[2], argv[3], argc == 5 ? argv[4] : "");
  return usage();
}
