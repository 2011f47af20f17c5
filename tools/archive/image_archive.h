/*
 * Turns a list of pictures into the bytes of one archive and reads such bytes back. writeArchive
 * reserves a directory, builds a plain and a packed record for each non-empty picture through
 * writeStatic and writeDib, and patches the chosen record's offset into its entry. readArchive
 * checks the directory, then gives each used entry its own Reader, from which readStatic rebuilds
 * the picture. Fields carry no names or tags to search for, so the writing and reading functions
 * must go through them in the same order.
 */
#pragma once
// The picture archive as plain data: a reader and a writer for the tools and the data tests.
// The game reads the archive through the toolkit; this copy exists so the builder and its tests
// need nothing of the toolkit. Both sides follow one byte layout, kept bit-exact.

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace mealgrid::archive {

// One picture. Pixels run top row first, tightly packed: one palette index per pixel (bits 8)
// or three bytes blue, green, red (bits 24).
struct Picture {
    int width = 0;
    int height = 0;
    int bits = 0;
    // Must hold width * height * bytesPerPixel() bytes before writing, since storedRows copies
    // that many without looking at the vector's size.
    std::vector<std::uint8_t> pixels;
    std::vector<std::array<std::uint32_t, 256>> palettes;  // 0x00RRGGBB; the first is the colour table
    bool transparent = false;
    std::uint32_t colourKey = 0;  // blue in byte 0, green in byte 1, red in byte 2
    std::uint32_t transparentIndex = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int bytesPerPixel() const { return bits / 8; }
};

// One directory slot. The picture is absent for offset 0 or a malformed record; a record without a
// pixel block gives a picture that is present but empty().
struct Entry {
    std::uint32_t dataOffset = 0;
    std::uint32_t compressionId = 0;
    std::optional<Picture> picture;
};

constexpr std::uint32_t kDibMagic = 0x39041125u;
// Written both in the directory entry and inside the record. readStatic goes by the value in the
// record; the directory's copy is only reported in Entry.
constexpr std::uint32_t kRle = 1;

// Run-length packets: control 0x00-0x7F is followed by c + 1 literal bytes, 0x80-0xFF by one byte
// repeated (c & 0x7F) + 2 times. Two equal neighbours always start a run.
inline std::vector<std::uint8_t> rleEncode(const std::uint8_t* in, std::size_t n) {
    std::vector<std::uint8_t> out;
    // A lone byte followed by a pair is the costly pattern: 3 bytes become 4, a literal of 2 and a
    // run of 2. Hence the extra third.
    out.reserve(n + n / 3 + 2);
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 129 && in[i + run] == in[i]) ++run;
        if (run >= 2) {
            // Runs are 2 to 129 long, so run - 2 fits the low seven bits: five bytes of 7 become
            // 0x83 0x07, and 129 gives 0xFF.
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 2)));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        // A literal stops before the first equal pair, which then starts a run.
        std::size_t len = 1;
        while (i + len < n && len < 128) {
            // For 1 2 3 3 the literal grows to two bytes and stops at the pair, giving 01 01 02 80
            // 03. The pair test ends at length 126, so a literal that has reached 127 takes one
            // more byte if there is one, filling control 0x7F.
            if (len <= 126 && i + len + 1 < n && in[i + len] == in[i + len + 1]) break;
            ++len;
        }
        out.push_back(static_cast<std::uint8_t>(len - 1));
        out.insert(out.end(), in + i, in + i + len);
        i += len;
    }
    return out;
}

// Returns false when the packets would produce more than `capacity` bytes or end inside a packet.
inline bool rleDecode(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t capacity,
                      std::size_t& produced) {
    // Counts the bytes written, also on failure. A true result only means that the packets ended
    // properly within capacity, so callers compare this count with the length they expect.
    produced = 0;
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t c = in[i++];
        if (c < 0x80) {
            const std::size_t len = std::size_t(c) + 1;
            for (std::size_t k = 0; k < len; ++k) {
                if (i >= n || produced >= capacity) return false;
                out[produced++] = in[i++];
            }
        } else {
            if (i >= n) return false;
            const std::uint8_t v = in[i++];
            const std::size_t len = std::size_t(c & 0x7F) + 2;
            for (std::size_t k = 0; k < len; ++k) {
                if (produced >= capacity) return false;
                out[produced++] = v;
            }
        }
    }
    return true;
}

// Bytes per stored row, rounded up to a multiple of 4: 5 pixels of 24 bits take 15 bytes, and (15
// + 3) & ~3 gives 16.
inline int strideOf(int width, int bits) { return ((width * bits / 8) + 3) & ~3; }

namespace detail {

struct Writer {
    std::vector<std::uint8_t> bytes;
    void u32(std::uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    }
    void raw(const std::vector<std::uint8_t>& v) { bytes.insert(bytes.end(), v.begin(), v.end()); }
    // Overwrites four bytes that are already there and never grows the buffer, so the space must
    // have been reserved with u32 first.
    void put(std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
};

// Rows bottom first, each padded with zeros to the stride.
inline std::vector<std::uint8_t> storedRows(const Picture& p) {
    const int stride = strideOf(p.width, p.bits);
    const int rowBytes = p.width * p.bytesPerPixel();
    std::vector<std::uint8_t> rows(std::size_t(stride) * p.height, 0);
    for (int r = 0; r < p.height; ++r) {
        // With height 3, stored rows 0, 1, 2 come from picture rows 2, 1, 0. The buffer starts as
        // zeros, so the bytes after rowBytes remain as padding.
        const int src = p.height - 1 - r;
        std::memcpy(&rows[std::size_t(r) * stride], &p.pixels[std::size_t(src) * rowBytes], rowBytes);
    }
    return rows;
}

inline void writePalette(Writer& w, const std::array<std::uint32_t, 256>& pal) {
    w.u32(3);
    for (std::uint32_t c : pal) w.u32(c & 0xFFFFFFu);
}

inline void writeDib(Writer& w, const Picture& p, bool compressed) {
    const int stride = strideOf(p.width, p.bits);
    const std::uint32_t imageSize = std::uint32_t(stride) * p.height;
    w.u32(kDibMagic);
    w.u32(1);
    w.u32(1);
    w.u32(40);
    w.u32(std::uint32_t(p.width));
    w.u32(std::uint32_t(p.height));
    w.u32(1 | (std::uint32_t(p.bits) << 16));  // planes (u16) then bit count (u16)
    w.u32(0);
    w.u32(imageSize);
    for (int k = 0; k < 4; ++k) w.u32(0);
    if (p.bits > 8) {
        w.u32(0xFF0000u);
        w.u32(0x00FF00u);
        w.u32(0x0000FFu);
    } else {
        w.u32(256);
        // The table has 256 colours even without a palette, when they are all written as 0.
        for (int k = 0; k < 256; ++k) w.u32(p.palettes.empty() ? 0u : (p.palettes[0][k] & 0xFFFFFFu));
    }
    // Height and stride are written again after the colours; readStatic refuses the record if they
    // disagree with the header.
    w.u32(std::uint32_t(p.height));
    w.u32(std::uint32_t(stride));
    const std::vector<std::uint8_t> rows = storedRows(p);
    if (!compressed) {
        w.raw(rows);
    } else if (p.bits <= 8) {
        const std::vector<std::uint8_t> packed = rleEncode(rows.data(), rows.size());
        w.u32(std::uint32_t(rows.size()));
        w.u32(std::uint32_t(packed.size()));
        w.raw(packed);
    } else {
        const std::size_t planes = std::size_t(p.bits / 8);
        const std::size_t planeLength = rows.size() / planes;
        w.u32(std::uint32_t(planes));
        w.u32(std::uint32_t(planeLength));
        std::vector<std::uint8_t> plane(planeLength);
        for (std::size_t pl = 0; pl < planes; ++pl) {
            // Takes each planes-th byte, starting at pl, across the padded rows as one stream. A 4
            // by 2 picture of 24 bits has 24 stored bytes, so plane 0 takes bytes 0, 3, 6 up to
            // 21, eight in all.
            for (std::size_t k = 0; k < planeLength; ++k) plane[k] = rows[pl + k * planes];
            const std::vector<std::uint8_t> packed = rleEncode(plane.data(), plane.size());
            w.u32(std::uint32_t(packed.size()));
            w.raw(packed);
        }
    }
}

inline void writeStatic(Writer& w, const Picture& p, bool compressed) {
    w.u32(5);
    w.u32(1);
    w.u32(compressed ? 1 : 0);
    w.u32(compressed ? kRle : 0);
    w.u32(p.colourKey);
    w.u32(p.transparentIndex);
    w.u32(p.transparent ? 1 : 0);
    // The set holds all palettes, while writeDib stores just the first as colour table. The reader
    // accepts at most 256 palettes.
    if (p.bits <= 8 && !p.palettes.empty()) {
        w.u32(1);
        w.u32(4);
        w.u32(std::uint32_t(p.palettes.size()));
        for (const auto& pal : p.palettes) {
            w.u32(1);
            writePalette(w, pal);
        }
    } else {
        w.u32(0);
    }
    w.u32(1);
    writeDib(w, p, compressed);
}

}  // namespace detail

// The whole archive: version, count, the directory, then the records in id order right after it.
// Each picture is stored compressed unless that makes its record larger.
inline std::vector<std::uint8_t> writeArchive(const std::vector<Picture>& pictures) {
    detail::Writer w;
    w.u32(1);
    w.u32(std::uint32_t(pictures.size()));
    const std::size_t directory = w.bytes.size();
    // Six zero words, 24 bytes, per entry. Two pictures put the first record at 8 + 48 = 56, so no
    // record can start at 0 and a zero offset can mark an empty entry.
    for (std::size_t i = 0; i < pictures.size() * 6; ++i) w.u32(0);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        if (p.empty()) continue;
        detail::Writer plain, packed;
        detail::writeStatic(plain, p, false);
        detail::writeStatic(packed, p, true);
        // On equal size the plain form is kept.
        const bool compress = packed.bytes.size() < plain.bytes.size();
        // The offset is the current end of the archive, so it must be taken before the record is
        // appended.
        w.put(directory + 24 * i, std::uint32_t(w.bytes.size()));
        w.put(directory + 24 * i + 4, compress ? kRle : 0);
        w.raw(compress ? packed.bytes : plain.bytes);
    }
    // A member is not moved from implicitly on return, so without the move the whole archive would
    // be copied.
    return std::move(w.bytes);
}

namespace detail {

struct Reader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t pos = 0;
    bool ok = true;
    std::uint32_t u32() {
        // A short read gives 0 and clears ok for good. Parsing can run on and test ok later, but a
        // 0 may then stand for a lacking field.
        if (pos + 4 > bytes.size()) {
            ok = false;
            pos = bytes.size();
            return 0;
        }
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= std::uint32_t(bytes[pos + k]) << (8 * k);
        pos += 4;
        return v;
    }
    const std::uint8_t* take(std::size_t n) {
        // pos never passes the end, provided the reader starts within the bytes, so the
        // subtraction cannot wrap. Adding n to pos instead could overflow.
        if (n > bytes.size() - pos) {
            ok = false;
            pos = bytes.size();
            return nullptr;
        }
        const std::uint8_t* at = bytes.data() + pos;
        pos += n;
        return at;
    }
};

// Gives nothing only for a wrong leading word; a palette cut short comes back filled with zeros
// and shows in r.ok.
inline std::optional<std::array<std::uint32_t, 256>> readPalette(Reader& r) {
    if (r.u32() != 3) return std::nullopt;
    std::array<std::uint32_t, 256> pal{};
    for (auto& c : pal) c = r.u32() & 0xFFFFFFu;
    return pal;
}

// Parses one record from the reader's position. On a bad field it sets error and returns nothing;
// the pixels are expanded into a padded buffer first and converted to the Picture layout at the
// end.
inline std::optional<Picture> readStatic(Reader& r, std::string& error) {
    if (r.u32() != 5) {
        error = "not a static image record";
        return std::nullopt;
    }
    Picture p;
    r.u32();
    const bool compressed = r.u32() != 0;
    const std::uint32_t method = r.u32();
    p.colourKey = r.u32();
    p.transparentIndex = r.u32();
    p.transparent = r.u32() != 0;
    if (r.u32() != 0) {
        if (r.u32() != 4) {
            error = "bad palette set";
            return std::nullopt;
        }
        const std::uint32_t count = r.u32();
        if (count > 256) {
            error = "too many palettes";
            return std::nullopt;
        }
        for (std::uint32_t k = 0; k < count; ++k) {
            if (r.u32() == 0) continue;
            auto pal = readPalette(r);
            if (!pal) {
                error = "bad palette";
                return std::nullopt;
            }
            p.palettes.push_back(*pal);
        }
    }
    if (r.u32() == 0) return p;
    if (r.u32() != kDibMagic || r.u32() != 1 || r.u32() == 0) {
        error = "bad pixel record";
        return std::nullopt;
    }
    r.u32();
    const std::int32_t width = std::int32_t(r.u32());
    const std::int32_t height = std::int32_t(r.u32());
    const std::uint32_t planesBits = r.u32();
    // The bit count is the upper half of the word: 0x00180001 gives 24.
    const int bits = int(planesBits >> 16);
    r.u32();
    r.u32();
    for (int k = 0; k < 4; ++k) r.u32();
    // Checked before any size is computed. At the limit, 8192 by 8192 with 32 bits, the stride is
    // 32768 and the buffer 268435456 bytes, which the int arithmetic in strideOf handles.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || (bits != 8 && bits != 24 && bits != 32)) {
        error = "unsupported picture header";
        return std::nullopt;
    }
    std::array<std::uint32_t, 256> table{};
    if (bits > 8) {
        r.u32();
        r.u32();
        r.u32();
    } else {
        const std::uint32_t n = r.u32();
        if (n > 256) {
            error = "colour table too long";
            return std::nullopt;
        }
        for (std::uint32_t k = 0; k < n; ++k) table[k] = r.u32() & 0xFFFFFFu;
        // The colour table is used only when the palette set supplied none, so an 8-bit picture
        // with pixels has at least one palette.
        if (p.palettes.empty()) p.palettes.push_back(table);
    }
    const std::int32_t rows = std::int32_t(r.u32());
    const std::int32_t stride = std::int32_t(r.u32());
    if (rows != height || stride != strideOf(width, bits)) {
        error = "rows or stride do not match the header";
        return std::nullopt;
    }
    const std::size_t rawSize = std::size_t(rows) * std::size_t(stride);
    std::vector<std::uint8_t> raw(rawSize, 0);
    if (!compressed) {
        const std::uint8_t* at = r.take(rawSize);
        if (!at) {
            error = "pixels cut short";
            return std::nullopt;
        }
        std::memcpy(raw.data(), at, rawSize);
    } else {
        if (method != kRle) {
            error = "unknown compression";
            return std::nullopt;
        }
        if (bits <= 8) {
            const std::uint32_t declared = r.u32();
            const std::int32_t packedSize = std::int32_t(r.u32());
            if (declared != rawSize) {
                error = "raw size does not match";
                return std::nullopt;
            }
            // A packed size of zero or below means no packets follow, and the pixels stay at index
            // 0.
            if (packedSize > 0) {
                const std::uint8_t* at = r.take(std::size_t(packedSize));
                std::size_t produced = 0;
                // take returns null when the data runs out, so that test must come before
                // decoding. The count is compared too, because rleDecode accepts packets that fill
                // only part of the buffer.
                if (!at || !rleDecode(at, std::size_t(packedSize), raw.data(), rawSize, produced) ||
                    produced != rawSize) {
                    error = "compressed pixels do not expand to the picture";
                    return std::nullopt;
                }
            }
        } else {
            const std::uint32_t planes = r.u32();
            const std::uint32_t planeLength = r.u32();
            // The plane count is compared with bits / 8 first, so the division after it never sees
            // 0.
            if (planes != std::uint32_t(bits / 8) || planeLength != rawSize / planes) {
                error = "bad plane layout";
                return std::nullopt;
            }
            std::vector<std::uint8_t> plane(planeLength);
            for (std::uint32_t pl = 0; pl < planes; ++pl) {
                const std::int32_t packedSize = std::int32_t(r.u32());
                // A plane without packets leaves its bytes in raw at 0.
                if (packedSize <= 0) continue;
                const std::uint8_t* at = r.take(std::size_t(packedSize));
                std::size_t produced = 0;
                if (!at || !rleDecode(at, std::size_t(packedSize), plane.data(), plane.size(), produced) ||
                    produced != planeLength) {
                    error = "compressed plane does not expand to its length";
                    return std::nullopt;
                }
                // Reverses the split made in writeDib: byte k of plane pl returns to pl + k *
                // planes.
                for (std::size_t k = 0; k < planeLength; ++k) raw[pl + k * planes] = plane[k];
            }
        }
    }
    // Catches short reads that passed as zeros, such as a lacking plane size, which looks like a
    // plane without packets.
    if (!r.ok) {
        error = "record cut short";
        return std::nullopt;
    }
    p.width = width;
    p.height = height;
    // 32-bit pixels are reduced to 24: the source advances 4 bytes a pixel, the target 3, and the
    // fourth byte is dropped.
    p.bits = bits == 32 ? 24 : bits;
    const int bpp = bits / 8;
    p.pixels.assign(std::size_t(width) * height * p.bytesPerPixel(), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = &raw[std::size_t(height - 1 - y) * stride];
        std::uint8_t* dst = &p.pixels[std::size_t(y) * width * p.bytesPerPixel()];
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < p.bytesPerPixel(); ++c) dst[x * p.bytesPerPixel() + c] = src[x * bpp + c];
    }
    return p;
}

}  // namespace detail

struct Archive {
    std::vector<Entry> entries;
    std::string error;  // empty when every entry read cleanly
};

// Reads every entry. A malformed entry keeps no picture and notes the first problem in `error`.
inline Archive readArchive(const std::vector<std::uint8_t>& bytes) {
    Archive a;
    detail::Reader r{bytes};
    r.u32();
    const std::int32_t count = std::int32_t(r.u32());
    // ok must be tested first: it shows that the 8 header bytes exist, so the subtraction cannot
    // wrap. A 56-byte file has room for at most (56 - 8) / 24 = 2 entries, which also bounds the
    // resize below.
    if (!r.ok || count < 0 || std::size_t(count) > (bytes.size() - 8) / 24) {
        a.error = "bad directory";
        return a;
    }
    a.entries.resize(std::size_t(count));
    for (auto& e : a.entries) {
        e.dataOffset = r.u32();
        e.compressionId = r.u32();
        for (int k = 0; k < 4; ++k) r.u32();
    }
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        Entry& e = a.entries[i];
        // An empty entry is no error; it keeps its index, so the later entries still match their
        // ids.
        if (e.dataOffset == 0) continue;
        if (e.dataOffset >= bytes.size()) {
            if (a.error.empty()) a.error = "entry " + std::to_string(i) + ": offset past the end";
            continue;
        }
        detail::Reader rec{bytes, e.dataOffset};
        std::string error;
        e.picture = detail::readStatic(rec, error);
        // Reading goes on after a bad entry, so the others remain usable while error keeps the
        // first problem.
        if (!e.picture && a.error.empty()) a.error = "entry " + std::to_string(i) + ": " + error;
    }
    return a;
}

}  // namespace mealgrid::archive
