// SPDX-License-Identifier: GPL-3.0-or-later
// A language's overlay laid over the picture archive: the pictures it holds replace the
// archive's of the same id, the others stay, and a damaged overlay changes nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shell/game_data.h"
#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/overlay_file.h"
#include "toolkit/graphics/stream.h"

namespace {

// A 24-bit picture of one colour.
VX_StaticImageI* plain(int width, int height, std::uint8_t shade, bool compressed = true) {
  auto* dib = new DIB_Section(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 3; ++x) dib->row(y)[x] = shade;
  auto* image = new VX_StaticImageI(dib);
  if (compressed) image->setCompression(findCompression(1));
  return image;
}

std::vector<std::uint8_t> archive(int count,
                                  const std::vector<std::pair<int, VX_StaticImageI*>>& images) {
  VX_ImageDir dir(count);
  for (const auto& [id, image] : images) dir.setImageAt(id, image);
  // Tests run side by side in processes of their own: each writes files of its own.
  const std::string path =
      ::testing::TempDir() + "/overlay-archive-" + std::to_string(::getpid()) + ".dat";
  EXPECT_EQ(writeArchiveFile(dir, path), count);
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(readWholeFile(path, bytes));
  return bytes;
}

// The first byte of a picture of the table: its shade.
int shadeOf(VX_ImageTable& table, int id) {
  VX_Image* image = table.getImage(id);
  if (!image) return -1;
  const auto* body = dynamic_cast<const VX_StaticImageI*>(image->imageBody());
  return body && body->dib() ? body->dib()->row(0)[0] : -1;
}

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    baseBytes_ = archive(4, {{0, plain(8, 4, 10)}, {1, plain(8, 4, 11)}, {3, plain(5, 5, 13)}});
    loadBase();
  }
  void loadBase() {
    VX_MemoryStream base(baseBytes_);
    table = createImageTable(&base);
    table->loadAll();
    table->attachStream(nullptr);
  }
  // An overlay file made by the encoder of the pictures (id, shade) over the base's.
  COverlayResult lay(const std::vector<std::pair<int, std::uint8_t>>& pictures) {
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<VX_OverlayPicture> changed;
    for (const auto& [id, shade] : pictures) {
      const auto* body = dynamic_cast<const VX_StaticImageI*>(table->getImage(id)->imageBody());
      const int w = body->getWidth(), h = body->getHeight();
      rows.emplace_back(static_cast<std::size_t>(w) * h * 3, shade);
      rows.emplace_back();
      for (int y = 0; y < h; ++y)
        rows.back().insert(rows.back().end(), body->dib()->row(y), body->dib()->row(y) + w * 3);
      changed.push_back({id, w, h, 3, rows.back().data(), rows[rows.size() - 2].data()});
    }
    return layFile(VX_EncodeOverlay(changed));
  }
  COverlayResult layFile(const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return applyOverlay(*table, path);
  }
  void expectUnchanged() {
    EXPECT_EQ(shadeOf(*table, 0), 10);
    EXPECT_EQ(shadeOf(*table, 1), 11);
    EXPECT_EQ(shadeOf(*table, 2), -1);
    EXPECT_EQ(shadeOf(*table, 3), 13);
  }

  const std::string path =
      ::testing::TempDir() + "/overlay-de-" + std::to_string(::getpid()) + ".dat";
  std::unique_ptr<VX_ImageTable> table;

 private:
  std::vector<std::uint8_t> baseBytes_;
};

TEST_F(Overlay, ReplacesTheEntriesItHoldsAndKeepsTheOthers) {
  ASSERT_EQ(lay({{1, 21}, {3, 23}}), COverlayResult::Applied);
  EXPECT_EQ(shadeOf(*table, 0), 10);
  EXPECT_EQ(shadeOf(*table, 1), 21);
  EXPECT_EQ(shadeOf(*table, 2), -1);
  EXPECT_EQ(shadeOf(*table, 3), 23);
  EXPECT_EQ(table->getImage(1)->getWidth(), 8);
}

TEST_F(Overlay, AMissingOrDamagedOverlayChangesNothing) {
  std::filesystem::remove(path);
  EXPECT_EQ(applyOverlay(*table, path), COverlayResult::Missing);
  expectUnchanged();

  const std::vector<std::uint8_t> good = archive(4, {{1, plain(8, 4, 21)}, {3, plain(5, 5, 23)}});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"empty file", {}},
      {"not an archive", std::vector<std::uint8_t>(300, 0xA7)},
      {"cut in the directory", {good.begin(), good.begin() + 40}},
      {"cut inside the last picture", {good.begin(), good.end() - 20}},
      {"a picture of another size", archive(4, {{1, plain(8, 4, 21)}, {3, plain(6, 5, 23)}})},
      {"a picture the archive has no entry for",
       archive(4, {{1, plain(8, 4, 21)}, {2, plain(8, 4, 22)}})},
      {"more entries than the archive", archive(6, {{1, plain(8, 4, 21)}, {5, plain(8, 4, 25)}})},
      {"no picture at all", archive(4, {})},
  };
  // An entry whose record is not an image (the first picture's kind code overwritten).
  std::vector<std::uint8_t> wrongKind = good;
  const std::uint32_t first =
      wrongKind[8 + 24] | wrongKind[8 + 24 + 1] << 8 | wrongKind[8 + 24 + 2] << 16;
  wrongKind[first] = 9;
  cases.push_back({"a record of another kind", wrongKind});
  // The archive an overlay makes is checked again as it is laid over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadBase();
    EXPECT_EQ(applyOverlay(*table, c.bytes), COverlayResult::Damaged);
    expectUnchanged();
  }
  // A file of the archive sealed as overlays were before they were packed, and an overlay made
  // against other pictures.
  loadBase();
  EXPECT_EQ(layFile(VX_SealOverlay(good)), COverlayResult::Damaged);
  expectUnchanged();
  const std::vector<std::uint8_t> other(8 * 4 * 3, 99), mine(8 * 4 * 3, 21);
  EXPECT_EQ(layFile(VX_EncodeOverlay({{1, 8, 4, 3, other.data(), mine.data()}})),
            COverlayResult::Damaged);
  expectUnchanged();
}

}  // namespace
