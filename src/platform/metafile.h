// Metafiles: a picture kept as the drawing calls that made it, in the three file forms other
// programs take (standard, placeable and enhanced), and played back into any rectangle of any DC.
//
//   metafile_recorder rec(reference);       // a DC measuring text like `reference`
//   paint(rec);                             // any drawing code
//   std::vector<dc_record> calls = rec.finish();
//   bytes = encode_standard_metafile(calls);            // the 16-bit form
//   bytes = encode_placeable_metafile(calls);           // 22-byte header, then the 16-bit form
//   bytes = encode_enhanced_metafile(calls, header);    // the 32-bit form with frame and device
//   metafile_picture pic;
//   if (decode_metafile(bytes.data(), bytes.size(), &pic))   // or read_metafile_file(path, &pic)
//       play_metafile(pic, dc, rect);                        // the picture fills rect
//
// Decoding checks every record against the bytes there are: a file shorter than its header, a
// record that runs past the end or is shorter than its parameters, or a header that lies is
// refused as a whole (false, nothing drawn). Bitmaps copied into the picture (uncompressed, 1 to
// 32 bits a pixel) are drawn as filled runs of colour, so they scale with it, or as one image on a
// target that draws images at its own pixels (a page). Records we do not
// draw (compressed bitmaps, palettes, paths, arcs) are skipped; objects they create still take
// their slot so later selections stay right.
// Text is 8-bit in the 16-bit forms and UTF-16 in the enhanced form; the DC's text rule (UTF-8
// when valid, else Latin-1) decides how bytes are read on the way in and out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/dc_recording.h"

// A recording DC for metafiles. Laid-out text (draw_text) is kept as the lines the layout drew,
// so that files need no layout of their own; a clip set in device units is kept in logical units.
class metafile_recorder : public recording_dc {
   public:
    explicit metafile_recorder(const DC& reference) : recording_dc(reference) {}
    explicit metafile_recorder(const device_caps& caps = device_caps{}) : recording_dc(caps) {}
    // The calls recorded, complete; the recorder is empty afterwards.
    std::vector<dc_record> finish();

   protected:
    void dev_text(dc_point origin, std::string_view text, const log_font& font, int angle,
                  const dev_text_paint& paint) override;
    void record(const dc_call& call) override;

   private:
    void close_text_block();
    bool in_text_block_ = false;
};

// The 22-byte header of a placeable file: key 0x9AC6CDD7, handle 0, the bounding box, units per
// inch, 0 reserved, and the checksum.
struct placeable_header {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 10000;
    std::int16_t bottom = 8000;
    std::uint16_t units_per_inch = 1000;
};
constexpr std::uint32_t PLACEABLE_KEY = 0x9AC6CDD7;
constexpr std::size_t PLACEABLE_HEADER_SIZE = 22;
// Exclusive OR of the ten little-endian 16-bit words at offsets 0 to 18.
std::uint16_t placeable_checksum(const std::uint8_t* header22);
std::vector<std::uint8_t> placeable_header_bytes(const placeable_header& header = placeable_header{});

// What an enhanced file says of itself: the frame in hundredths of a millimetre, the reference
// device's size in pixels and millimetres, and the description (NULs inside are kept).
struct enhanced_header {
    dc_rect frame;
    dc_size device_pixels{1024, 768};
    dc_size device_mm{271, 203};
    std::string description;
};

std::vector<std::uint8_t> encode_standard_metafile(const std::vector<dc_record>& calls);
std::vector<std::uint8_t> encode_placeable_metafile(const std::vector<dc_record>& calls,
                                                    const placeable_header& header = placeable_header{});
std::vector<std::uint8_t> encode_enhanced_metafile(const std::vector<dc_record>& calls,
                                                   const enhanced_header& header);

enum class metafile_kind { standard, placeable, enhanced };

// A decoded picture. `bounds` is the picture's own space, which play_metafile lays onto the
// target rectangle: the first window origin and extent of a 16-bit file (else a placeable file's
// box, else the extent of what it draws); for an enhanced file its frame in reference pixels, in
// which the records then are.
struct metafile_picture {
    metafile_kind kind = metafile_kind::standard;
    dc_rect bounds;
    std::vector<dc_record> records;
    placeable_header placeable;  // placeable files
    enhanced_header enhanced;    // enhanced files
};

// False for anything that is not a whole, sound metafile of one of the three forms.
bool decode_metafile(const std::uint8_t* bytes, std::size_t size, metafile_picture* picture);
// The same for a file (at most 256 MB); false when it cannot be read.
bool read_metafile_file(const std::string& path, metafile_picture* picture);

// Plays the picture so that its bounds fill `rect` (logical units of dc). The DC's mapping,
// objects, attributes and clip are as before afterwards, and every object made for the playing
// is deleted. False (nothing drawn) for a picture with empty bounds.
bool play_metafile(const metafile_picture& picture, DC& dc, const dc_rect& rect);
