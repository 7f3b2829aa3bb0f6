// The record numbers of the two metafile forms and the little-endian byte helpers their writers
// and reader share. Not for callers: see metafile.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace metafile_format {

// 16-bit form: function numbers. A record is its size in 16-bit words (32 bits), the function
// (16 bits) and its parameters, 16-bit words with coordinates in reverse order (y before x).
enum : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_CREATEREGION = 0x06FF,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBBITBLT = 0x0940,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};
// The region index that removes the clip (no object has it).
constexpr std::uint16_t NO_REGION = 0xFFFF;

// Enhanced form: record types. A record is its type and size in bytes (32 bits each, the size a
// multiple of 4) and its parameters.
enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_LINETO = 54,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYPOLYGON16 = 91,
    EMR_EXTCREATEPEN = 95,
};
constexpr std::uint32_t EMF_SIGNATURE = 0x464D4520;  // " EMF"
constexpr std::uint32_t EMF_HEADER_SIZE = 108;       // with the pixel-format and micrometre fields
constexpr std::uint32_t EMF_STOCK_OBJECT = 0x80000000;
constexpr std::uint32_t RGN_COPY = 5;
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t GM_COMPATIBLE = 1;
constexpr std::size_t LOGFONT16_SIZE = 50;  // 18 bytes of fields and a 32-byte face name
constexpr std::size_t LOGFONTW_SIZE = 92;   // 28 bytes of fields and a 32-character face name

// How far back a restore to `level` goes among `depth` saved states: a level counts from the first
// save (positive) or back from the last (negative). 0 when it names no saved state.
inline std::size_t levels_back(std::int64_t level, std::size_t depth) {
    const std::int64_t saved = std::int64_t(depth), back = level < 0 ? -level : saved - level + 1;
    return level == 0 || back < 1 || back > saved ? 0 : std::size_t(back);
}

// Bytes appended little-endian; values beyond a field's range are held at its ends.
class byte_writer {
   public:
    std::vector<std::uint8_t> bytes;
    void u8(unsigned v) { bytes.push_back(std::uint8_t(v)); }
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void i16(int v) { u16(std::uint16_t(std::int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v))); }
    void i32(int v) { u32(std::uint32_t(v)); }
    void f32(float v);
    void zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
    std::size_t size() const { return bytes.size(); }
    void put32_at(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    }
    void put16_at(std::size_t at, unsigned v) {
        bytes[at] = std::uint8_t(v & 0xFF);
        bytes[at + 1] = std::uint8_t((v >> 8) & 0xFF);
    }
};

// Reads within [0, size) only: a read past the end answers 0 and marks the reader bad.
class byte_reader {
   public:
    byte_reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool has(std::size_t at, std::size_t n) const { return at <= size_ && n <= size_ - at; }
    std::uint8_t u8(std::size_t at) {
        if (!has(at, 1)) return fail();
        return data_[at];
    }
    std::uint16_t u16(std::size_t at) {
        if (!has(at, 2)) return fail();
        return std::uint16_t(data_[at] | (data_[at + 1] << 8));
    }
    std::uint32_t u32(std::size_t at) {
        if (!has(at, 4)) return fail();
        return std::uint32_t(u16(at)) | (std::uint32_t(u16(at + 2)) << 16);
    }
    int i16(std::size_t at) { return std::int16_t(u16(at)); }
    int i32(std::size_t at) { return std::int32_t(u32(at)); }
    const std::uint8_t* at(std::size_t offset) const { return data_ + offset; }
    std::size_t size() const { return size_; }
    bool bad() const { return bad_; }

   private:
    std::uint8_t fail() {
        bad_ = true;
        return 0;
    }
    const std::uint8_t* data_;
    std::size_t size_;
    bool bad_ = false;
};

// Text of the DC (UTF-8 when valid, else Latin-1) as UTF-16 code units, and back to UTF-8.
std::u16string to_utf16(std::string_view text);
std::string from_utf16(const std::u16string& text);

}  // namespace metafile_format
