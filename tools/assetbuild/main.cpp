// SPDX-License-Identifier: GPL-3.0-or-later
// The data builder: `assetbuild pictures [--font NAME=FILE]... ASSET-DIR RES-DIR [SHEET-DIR
// [CODE=CATALOGUE.mo...]]` draws every picture into images.dat and the window icon, and contact
// sheets for a person to look at (into SHEET-DIR, or beside the data); for each catalogue it
// draws the pictures that hold words again in that language into the overlay lang/CODE.dat,
// with sheets of their own. The picture list's faces are found through fontconfig, or are the
// files --font names.
// `assetbuild ids ASSET-DIR HEADER` writes the picture list's names as the game's header of
// picture ids. `assetbuild icons ASSET-DIR ICON-DIR NAME SIZE...` draws the same icon into a
// hicolor icon theme under ICON-DIR for the desktop, scalable and at each size. `assetbuild sound
// SCORE OUTPUT` plays one score into a WAV effect or an Ogg Vorbis track, chosen by the output's
// extension.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/graphics/image.h"
#include "toolkit/graphics/overlay_file.h"
#include "tools/archive/picture_io.h"
#include "tools/assetbuild/catalogue.h"
#include "tools/assetbuild/config.h"
#include "tools/assetbuild/contact_sheets.h"
#include "tools/assetbuild/picture_names.h"
#include "tools/assetbuild/pictures.h"
#include "tools/assetbuild/synth.h"

using namespace mealgrid::assets;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: assetbuild pictures [--font NAME=FILE]... ASSET-DIR RES-DIR [SHEET-DIR\n"
               "                          [CODE=CATALOGUE.mo...]]\n"
               "       assetbuild ids ASSET-DIR HEADER\n"
               "       assetbuild icons ASSET-DIR ICON-DIR NAME SIZE...\n"
               "       assetbuild sound SCORE OUTPUT.wav|OUTPUT.ogg\n");
  return 2;
}

// The pictures with words drawn in the catalogue's language, as the overlay RES-DIR/lang/CODE.dat
// of what they differ in from the English ones, and sheets of them beside the English ones.
int buildOverlay(const std::string& assetDir, const std::string& resDir,
                 const std::string& sheetDir, const PictureSet& english,
                 const std::string& language, const FaceFiles& faces) {
  const std::size_t equals = language.find('=');
  if (equals == std::string::npos || equals == 0) return usage();
  const std::string code = language.substr(0, equals), cataloguePath = language.substr(equals + 1);
  Catalogue catalogue;
  std::string error;
  if (!catalogue.read(cataloguePath, error)) {
    std::fprintf(stderr, "assetbuild: %s\n", error.c_str());
    return 1;
  }
  PictureSet set;
  if (!buildPictures(assetDir, set, error, &catalogue, faces)) {
    std::fprintf(stderr, "assetbuild: %s: %s\n", code.c_str(), error.c_str());
    return 1;
  }
  // Only what differs from the English pictures goes into the overlay: the rows of each that are
  // its own, with everything else taken from the English one.
  std::vector<VX_OverlayPicture> changed;
  for (int id : english.worded) {
    const auto& mine = set.pictures[std::size_t(id)];
    const auto& base = english.pictures[std::size_t(id)];
    // The layout places every picture by the English one's size.
    if (mine.width != base.width || mine.height != base.height) {
      std::fprintf(stderr, "assetbuild: %s: id %d is %d x %d, the English one %d x %d\n",
                   code.c_str(), id, mine.width, mine.height, base.width, base.height);
      return 1;
    }
    if (mine.bits != base.bits || mine.palettes != base.palettes ||
        mine.transparent != base.transparent || mine.colourKey != base.colourKey ||
        mine.transparentIndex != base.transparentIndex) {
      std::fprintf(stderr,
                   "assetbuild: %s: id %d differs from the English one in more than pixels\n",
                   code.c_str(), id);
      return 1;
    }
    if (mine.pixels == base.pixels) continue;
    changed.push_back({id, mine.width, mine.height, mine.bytesPerPixel(), base.pixels.data(),
                       mine.pixels.data()});
  }
  const std::string overlayPath = resDir + "/lang/" + code + ".dat";
  const std::vector<std::uint8_t> bytes = VX_EncodeOverlay(changed);
  std::ofstream file(overlayPath, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  file.close();
  if (bytes.empty() || !file) {
    std::fprintf(stderr, "assetbuild: cannot write %s\n", overlayPath.c_str());
    return 1;
  }
  // Read back as the game reads it, laid over the archive as written.
  std::vector<mealgrid::archive::Picture> written(english.pictures.size()),
      merged = english.pictures;
  {
    VX_FileStream archiveFile(resDir + "/images.dat", "rb");
    std::unique_ptr<VX_ImageTable> table = createImageTable(&archiveFile);
    if (table) {
      table->loadAll();
      table->attachStream(nullptr);
    }
    std::vector<std::uint8_t> archive;
    std::string why;
    if (!table || VX_ReadOverlayFile(overlayPath, *table, archive, &why) != VX_OverlayRead::Read) {
      std::fprintf(stderr, "assetbuild: %s does not read back (%s)\n", overlayPath.c_str(),
                   why.c_str());
      return 1;
    }
    VX_MemoryStream stream(archive.data(), archive.size());
    VX_ImageDir dir(stream);
    for (int id = 0; id < dir.count() && std::size_t(id) < written.size(); ++id)
      if (dir.entryAt(id) && dir.entryAt(id)->dataOffset() != 0)
        mealgrid::archive::fromImage(dir.imageAt(id), written[std::size_t(id)]);
    dir.attachStream(nullptr);
  }
  for (std::size_t id = 0; id < written.size() && id < merged.size(); ++id)
    if (!written[id].empty()) merged[id] = written[id];
  const std::string stem = sheetDir + "/contact-sheet-" + code;
  if (!writePictureSheet(written, stem + ".png") ||
      !writeMockScreens(merged, stem + "-screens.png")) {
    std::fprintf(stderr, "assetbuild: cannot write the %s contact sheets\n", code.c_str());
    return 1;
  }
  return 0;
}

int buildPictureData(const std::string& assetDir, const std::string& resDir,
                     const std::string& sheetDir, const std::vector<std::string>& languages,
                     const FaceFiles& faces) {
  PictureSet set;
  std::string error;
  if (!buildPictures(assetDir, set, error, nullptr, faces)) {
    std::fprintf(stderr, "assetbuild: %s\n", error.c_str());
    return 1;
  }
  const std::string archivePath = resDir + "/images.dat";
  if (!mealgrid::archive::writeArchive(set.pictures, archivePath)) {
    std::fprintf(stderr, "assetbuild: cannot write %s/images.dat\n", resDir.c_str());
    return 1;
  }
  if (!writeIcon(iconDocument(set.iconSvg), 64, resDir + "/icon.png")) {
    std::fprintf(stderr, "assetbuild: cannot make the icon from %s\n", set.iconSvg.c_str());
    return 1;
  }
  // The sheet is drawn from the archive as written, so it shows what the game will read.
  std::vector<mealgrid::archive::Picture> pictures;
  std::vector<mealgrid::archive::EntryInfo> info;
  if (!mealgrid::archive::readArchive(archivePath, pictures, info)) {
    std::fprintf(stderr, "assetbuild: the archive does not read back\n");
    return 1;
  }
  if (!writeContactSheet(pictures, sheetDir + "/contact-sheet.png")) {
    std::fprintf(stderr, "assetbuild: cannot write the contact sheet\n");
    return 1;
  }
  for (const std::string& language : languages)
    if (const int status = buildOverlay(assetDir, resDir, sheetDir, set, language, faces))
      return status;
  return 0;
}

int writePictureIds(const std::string& assetDir, const std::string& headerPath) {
  const std::string listPath = assetDir + "/pictures.txt";
  std::vector<Statement> statements;
  std::vector<PictureName> names;
  std::string error;
  if (!readStatements(listPath, statements, error) ||
      !readPictureNames(statements, listPath, names, error)) {
    std::fprintf(stderr, "assetbuild: %s\n", error.c_str());
    return 1;
  }
  std::ofstream out(headerPath, std::ios::binary);
  if (!(out << pictureIdsHeader(names)).flush()) {
    std::fprintf(stderr, "assetbuild: cannot write %s\n", headerPath.c_str());
    return 1;
  }
  return 0;
}

int buildThemeIcons(const std::string& assetDir, const std::string& iconDir,
                    const std::string& name, const std::vector<int>& sizes) {
  std::string source, error;
  if (!findIconSource(assetDir, source, error)) {
    std::fprintf(stderr, "assetbuild: %s\n", error.c_str());
    return 1;
  }
  const std::string document = iconDocument(source);
  if (document.empty()) {
    std::fprintf(stderr, "assetbuild: cannot read the icon source %s\n", source.c_str());
    return 1;
  }
  namespace fs = std::filesystem;
  const fs::path theme = fs::path(iconDir) / "hicolor";
  std::error_code failed;
  fs::create_directories(theme / "scalable/apps", failed);
  std::ofstream svg(theme / "scalable/apps" / (name + ".svg"), std::ios::binary);
  if (!(svg << document).flush()) {
    std::fprintf(stderr, "assetbuild: cannot write the scalable icon under %s\n", theme.c_str());
    return 1;
  }
  for (int size : sizes) {
    const fs::path folder = theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    fs::create_directories(folder, failed);
    if (!writeIcon(document, size, (folder / (name + ".png")).string())) {
      std::fprintf(stderr, "assetbuild: cannot draw the %d px icon into %s\n", size,
                   folder.c_str());
      return 1;
    }
  }
  return 0;
}

int buildSound(const std::string& scorePath, const std::string& output) {
  Score score;
  std::string error;
  if (!readScore(scorePath, score, error)) {
    std::fprintf(stderr, "assetbuild: %s\n", error.c_str());
    return 1;
  }
  const std::vector<std::int16_t> pcm = toPcm16(render(score));
  const bool ogg = output.size() > 4 && output.compare(output.size() - 4, 4, ".ogg") == 0;
  // The stream serial comes from the file name, so the bytes do not depend on the build folder.
  const std::string name = output.substr(output.find_last_of('/') + 1);
  std::uint32_t serial = 2166136261u;
  for (char c : name) serial = (serial ^ std::uint8_t(c)) * 16777619u;
  const bool ok = ogg ? writeOgg(output, pcm, score.channels, 0.4f, int(serial & 0x7FFFFFFF))
                      : writeWav(output, pcm, score.channels);
  if (!ok) {
    std::fprintf(stderr, "assetbuild: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const std::string mode = argv[1];
  if (mode == "pictures") {
    FaceFiles faces;
    std::vector<std::string> rest;
    for (int k = 2; k < argc; ++k) {
      const std::string word = argv[k];
      if (word != "--font") {
        rest.push_back(word);
        continue;
      }
      const std::string face = k + 1 < argc ? argv[++k] : "";
      const std::size_t equals = face.find('=');
      if (equals == std::string::npos || equals == 0 || equals + 1 == face.size()) return usage();
      faces[face.substr(0, equals)] = face.substr(equals + 1);
    }
    if (rest.size() < 2) return usage();
    return buildPictureData(
        rest[0], rest[1], rest.size() >= 3 ? rest[2] : rest[1],
        std::vector<std::string>(rest.begin() + std::min<std::ptrdiff_t>(3, rest.size()),
                                 rest.end()),
        faces);
  }
  if (mode == "icons" && argc >= 6) {
    std::vector<int> sizes;
    for (int k = 5; k < argc; ++k) {
      const int size = std::atoi(argv[k]);
      if (size < 1 || size > 1024) return usage();
      sizes.push_back(size);
    }
    return buildThemeIcons(argv[2], argv[3], argv[4], sizes);
  }
  if (mode == "sound" && argc == 4) return buildSound(argv[2], argv[3]);
  if (mode == "ids" && argc == 4) return writePictureIds(argv[2], argv[3]);
  return usage();
}
