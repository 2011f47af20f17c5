// SPDX-License-Identifier: GPL-3.0-or-later
// The image archive's directory: numbered entries, each pointing at a static or animated
// image record in the same stream, loaded on first use and written back in index order.
//
// Writing an archive from pictures built in memory:
//   VX_ImageDir dir(152);
//   auto* image = new VX_StaticImageI(new DIB_Section(54, 54, 8));   // fill dib()->row(y)
//   image->setTransparentIndex(0);
//   image->setCompression(findCompression(1));
//   dir.setImageAt(119, image);                                       // the entry owns it
//   writeArchiveFile(dir, "res/images.dat");
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VX_Stream;
class VX_Compression;
class VX_ImageI;
class VX_ImageDir;
int writeArchiveFile(VX_ImageDir& dir, const std::string& path);

class VX_DirectoryEntry {
 public:
  static constexpr int kRecordBytes = 24;

  VX_DirectoryEntry(int index) : index_(index) {}
  // Reads dataOffset, compressionId and the reserved bytes.
  VX_DirectoryEntry(VX_Stream& stream, int index);
  ~VX_DirectoryEntry();
  VX_DirectoryEntry(const VX_DirectoryEntry&) = delete;
  VX_DirectoryEntry& operator=(const VX_DirectoryEntry&) = delete;

  VX_ImageI* loadImage(VX_Stream* stream);
  void unloadImage();
  void setImage(VX_ImageI* image);
  void writeRecord(VX_Stream& stream) const;
  void writeImage(VX_Stream& stream);

  VX_ImageI* image() const { return image_; }
  std::uint32_t dataOffset() const { return dataOffset_; }
  std::uint32_t compressionId() const { return compressionId_; }
  const std::uint8_t* reserved() const { return reserved_; }
  bool cleared() const { return cleared_ != 0; }
  int index() const { return index_; }

 private:
  std::uint8_t reserved_[16] = {};
  std::uint32_t compressionId_ = 0;
  std::uint32_t dataOffset_ = 0;
  VX_ImageI* image_ = nullptr;
  std::uint32_t cleared_ = 0;
  int index_ = 0;
};

class VX_ImageDir {
 public:
  // Reads the directory at the stream's position. The stream is not owned and must stay
  // valid while entries may load: detach it (attachStream(nullptr)) before closing it.
  explicit VX_ImageDir(VX_Stream& stream);
  explicit VX_ImageDir(int count);
  ~VX_ImageDir();
  VX_ImageDir(const VX_ImageDir&) = delete;
  VX_ImageDir& operator=(const VX_ImageDir&) = delete;

  void attachStream(VX_Stream* stream);
  VX_Stream* stream() const { return stream_; }
  int count() const { return static_cast<int>(entries_.size()); }
  VX_DirectoryEntry* entryAt(int index) const;
  VX_ImageI* imageAt(int index);
  // The entry takes the image over.
  void setImageAt(int index, VX_ImageI* image);
  void unloadImageAt(int index);
  void appendSlots(int n);
  // Makes a fresh entry in an empty slot.
  VX_DirectoryEntry* ensureEntry(int index);
  void writeDirectory();
  int writeArchive();

 private:
  friend int writeArchiveTo(VX_ImageDir& dir, VX_Stream& stream);
  VX_Stream* stream_ = nullptr;
  std::uint32_t position_ = 0;
  std::vector<std::unique_ptr<VX_DirectoryEntry>> entries_;
};

// Builds a static or animated image body from the record at the stream's position; none for
// any other kind code (the stream is then left at the record start).
VX_ImageI* readImageRecord(VX_Stream& stream, VX_Compression* compression);

// Writes the directory's images as a new archive file; the number of entries, or -1 when the
// file cannot be created. The directory's stream is left as it was.
int writeArchiveFile(VX_ImageDir& dir, const std::string& path);
// The same into a stream, from its position 0.
int writeArchiveTo(VX_ImageDir& dir, VX_Stream& stream);
