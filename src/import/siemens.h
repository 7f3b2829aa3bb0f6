// Siemens spectroscopy files (code 76): ACR-NEMA tag entries, little-endian, with an embedded
// protocol text of "key = value" lines, and one FID of 1024 complex points as the last 8192
// bytes. The tag and key-line look-ups here serve the GE MEDI import too, whose files have the
// same outward form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/sample_pairs.h"

// Bytes of the sample block at the end of a Siemens file (and of the searched region's end).
constexpr int64_t SIEMENS_SAMPLE_BYTES = 8192;
// The longest searched region (the file before its last 8192 bytes) of a Siemens file; a longer
// one is no such file.
constexpr int64_t SIEMENS_REGION_LIMIT = int64_t{1} << 20;
// The longest value text a look-up gives; a longer value is cut.
constexpr size_t TAG_VALUE_LIMIT = 4096;
// The water resonance, where the clinical instruments put the carrier, in ppm.
constexpr double WATER_CARRIER_PPM = 4.8;

// The offset of dimension 1 of a clinical spectrum: its carrier at the water resonance at the
// header's spectrometer frequency, moved by `shift_hz`. `warn` says so in a box, for files that
// give no reference of their own.
void take_water_carrier(cdff_header& header, double shift_hz, bool warn);

// The text of the tag whose four bytes (group, element, little-endian) are `tag`: from 8 bytes
// after the first occurrence of the tag to the next NUL byte. Nothing when the tag or the NUL is
// not there.
std::optional<std::string> tag_value(std::string_view region, const unsigned char tag[4]);
// The second token of the line that begins at the first occurrence of `key` (not at byte 0) and
// ends at the next LF, split at `separators`. Nothing when the key, the LF or the value is missing.
std::optional<std::string> key_value(std::string_view region, std::string_view key,
                                     std::string_view separators);
// The tokens of `text` split at any of `separators`.
std::vector<std::string> split_tokens(std::string_view text, std::string_view separators);

// What the protocol keys of a Siemens or GE MEDI file give.
struct protocol_key {
    const char* key;
    enum { text, averages, echo_time, frequency, dwell_time } use;
};
// Stores the tag (0008,0022) and the values of `keys`, in their order, into the header; a missing
// one leaves its field as it was.
void read_protocol(std::string_view region, const protocol_key* keys, size_t n, cdff_header& header);
// The fixed values a Siemens or GE MEDI header starts from: 1024 complex time-domain points.
void set_siemens_fixed_values(cdff_header& header);
// True when the first 7 characters of the manufacturer tag equal `maker` in any letter case.
bool manufacturer_is(std::string_view region, const char* maker);
// The file before its last 8192 bytes, at most `limit` bytes of it; empty when there is none.
std::string searched_region(const import_probe& probe, int64_t limit);

// True when the file's region (not longer than `region_limit`) names `maker` as its manufacturer.
bool is_tag_file_of(const import_probe& probe, const char* maker, int64_t region_limit);
// The parameter stage of a Siemens or GE MEDI file: the fixed values, the manufacturer check (a
// refusal in `module`'s name when it fails), the protocol keys and the comment
// "<what> import of <path>". 1, or 0 after the refusal.
struct tag_file_reading {
    const char* maker;  // the manufacturer's first seven letters
    const char* what;   // the format's name in texts
    int64_t region_limit;
    const protocol_key* keys;
    size_t key_count;
    const char* module;
};
int read_tag_file(import_job& job, const tag_file_reading& reading);
// The data stage of a Siemens or GE MEDI file: the row of points(1) points that ends the file, in
// `layout`, into the scratch files. 1, or 0 after a warning in `module`'s name.
int copy_sample_block(import_job& job, const pair_layout& layout, const char* module);

int16_t detect_siemens(detect_context& context);
int translate_siemens(import_job& job);
