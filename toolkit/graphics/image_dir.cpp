// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/image_dir.h"

#include <cstring>

#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/stream.h"

// Keeps an archive's pictures as numbered entries that know where their record lies in the stream
// and load it when asked. readImageRecord peeks at the kind code and seeks back, because the body
// constructors read the record from its start. Writing first has the entries load, then puts down
// the directory, then the images, and an image whose place has changed corrects its own directory
// record. Entries own their images; the stream is borrowed, and its position is shared by all
// these steps.
VX_ImageI* readImageRecord(VX_Stream& stream, VX_Compression* compression) {
  const std::uint32_t start = stream.tell();
  const std::uint32_t kind = stream.readU32();
  stream.seek(start);
  if (kind == VX_StaticImageI::kKind) return new VX_StaticImageI(stream, compression);
  if (kind == VX_AnimatedImageI::kKind) return new VX_AnimatedImageI(stream, compression);
  return nullptr;
}

VX_DirectoryEntry::VX_DirectoryEntry(VX_Stream& stream, int index) : index_(index) {
  dataOffset_ = stream.readU32();
  compressionId_ = stream.readU32();
  stream.read(reserved_, sizeof reserved_);
}

VX_DirectoryEntry::~VX_DirectoryEntry() { delete image_; }

// A data offset of 0 stands for no image. The old image is deleted before the new one is read, so
// an unknown compression id or kind code leaves the entry empty.
VX_ImageI* VX_DirectoryEntry::loadImage(VX_Stream* stream) {
  if (!stream || dataOffset_ == 0) return nullptr;
  stream->seek(dataOffset_);
  delete image_;
  image_ = nullptr;
  VX_Compression* method = nullptr;
  if (compressionId_ != 0) {
    method = findCompression(static_cast<std::int32_t>(compressionId_));
    if (!method) return nullptr;
  }
  image_ = readImageRecord(*stream, method);
  return image_;
}

// The offset and the cleared flag stay as they are, so imageAt can load the record again;
// setImage(nullptr) sets the flag to prevent that.
void VX_DirectoryEntry::unloadImage() {
  delete image_;
  image_ = nullptr;
}

void VX_DirectoryEntry::setImage(VX_ImageI* image) {
  // Without this test, setting the held image again would delete it and keep a dead pointer.
  if (image == image_) return;
  delete image_;
  image_ = image;
  // The id is taken once, here, so an image's compression has to be set before the image is put in
  // the entry.
  VX_Compression* method = image ? image->getCompression() : nullptr;
  compressionId_ = method ? static_cast<std::uint32_t>(method->id()) : 0;
  cleared_ = image ? 0 : 1;
  if (!image) dataOffset_ = 0;
}

void VX_DirectoryEntry::writeRecord(VX_Stream& stream) const {
  stream.writeU32(dataOffset_);
  stream.writeU32(compressionId_);
  stream.write(reserved_, sizeof reserved_);
}

void VX_DirectoryEntry::writeImage(VX_Stream& stream) {
  if (!image_) return;
  const std::uint32_t position = stream.tell();
  // The record is written again when the image lands elsewhere than it says. Its place is 8 bytes
  // of version and count plus 24 for each earlier entry: entry 2 lies at 8 + 24 * 2 = 56.
  if (position != dataOffset_) {
    dataOffset_ = position;
    stream.seek(static_cast<std::uint32_t>(8 + kRecordBytes * index_));
    writeRecord(stream);
  }
  stream.seek(dataOffset_);
  image_->write(stream);
}

VX_ImageDir::VX_ImageDir(VX_Stream& stream) : stream_(&stream), position_(stream.tell()) {
  stream.readU32();  // version
  std::int32_t count = stream.readI32();
  // A damaged count is cut to the entries the stream can hold.
  const std::int64_t fits = stream.remaining() / VX_DirectoryEntry::kRecordBytes;
  if (count < 0) count = 0;
  // With 100 bytes left, 100 / 24 allows at most 4 entries.
  if (count > fits) count = static_cast<std::int32_t>(fits);
  entries_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    entries_[static_cast<std::size_t>(i)] = std::make_unique<VX_DirectoryEntry>(stream, i);
}

VX_ImageDir::VX_ImageDir(int count) {
  if (count < 0) count = 0;
  entries_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    entries_[static_cast<std::size_t>(i)] = std::make_unique<VX_DirectoryEntry>(i);
}

VX_ImageDir::~VX_ImageDir() = default;

void VX_ImageDir::attachStream(VX_Stream* stream) {
  stream_ = stream;
  if (stream) position_ = stream->tell();
}

// An index in range can still give null, since appendSlots adds slots without an entry.
VX_DirectoryEntry* VX_ImageDir::entryAt(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return entries_[static_cast<std::size_t>(index)].get();
}

VX_ImageI* VX_ImageDir::imageAt(int index) {
  VX_DirectoryEntry* entry = entryAt(index);
  if (!entry) return nullptr;
  if (!entry->image() && !entry->cleared() && stream_) entry->loadImage(stream_);
  return entry->image();
}

VX_DirectoryEntry* VX_ImageDir::ensureEntry(int index) {
  if (index < 0 || index >= count()) return nullptr;
  auto& slot = entries_[static_cast<std::size_t>(index)];
  if (!slot) slot = std::make_unique<VX_DirectoryEntry>(index);
  return slot.get();
}

void VX_ImageDir::setImageAt(int index, VX_ImageI* image) {
  VX_DirectoryEntry* entry = ensureEntry(index);
  if (entry)
    entry->setImage(image);
  else
    delete image;  // an index outside the directory: the image has nowhere to go
}

void VX_ImageDir::unloadImageAt(int index) {
  if (VX_DirectoryEntry* entry = entryAt(index)) entry->unloadImage();
}

void VX_ImageDir::appendSlots(int n) {
  if (n > 0) entries_.resize(entries_.size() + static_cast<std::size_t>(n));
}

void VX_ImageDir::writeDirectory() {
  if (!stream_) return;
  stream_->writeU32(1);
  stream_->writeI32(count());
  for (int i = 0; i < count(); ++i) {
    if (VX_DirectoryEntry* entry = entryAt(i)) {
      entry->writeRecord(*stream_);
    } else {
      // An empty slot still takes its 24 bytes, or later records would shift. The zeros read back
      // as offset 0, no image.
      const std::uint8_t zeros[VX_DirectoryEntry::kRecordBytes] = {};
      stream_->write(zeros, sizeof zeros);
    }
  }
}

int VX_ImageDir::writeArchive() {
  if (!stream_) return 0;
  // Images are rewritten one after the other from the directory on; an entry left unloaded
  // would keep an offset that an earlier image may now cover, so every entry loads first.
  for (int i = 0; i < count(); ++i) imageAt(i);
  // Loading moved the stream, so it returns to the directory's start. Offsets written now may be
  // old until writeImage corrects them.
  stream_->seek(position_);
  writeDirectory();
  for (int i = 0; i < count(); ++i) ensureEntry(i)->writeImage(*stream_);
  return count();
}

int writeArchiveFile(VX_ImageDir& dir, const std::string& path) {
  VX_FileStream file(path, "w+b");
  if (!file.isOpen()) return -1;
  return writeArchiveTo(dir, file);
}

int writeArchiveTo(VX_ImageDir& dir, VX_Stream& stream) {
  // Entries not yet loaded point into the old stream: load them before switching.
  for (int i = 0; i < dir.count(); ++i) dir.imageAt(i);
  VX_Stream* const previous = dir.stream_;
  const std::uint32_t previousPosition = dir.position_;
  stream.seek(0);
  dir.attachStream(&stream);
  const int written = dir.writeArchive();
  // Both are set directly, since attachStream would take the old stream's present position as the
  // directory's.
  dir.stream_ = previous;
  dir.position_ = previousPosition;
  return written;
}
