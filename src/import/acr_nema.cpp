// ACR-NEMA image and Philips MR import.
//
// Both files are walked entry by entry from byte 0: an image's first 8192 bytes, a Philips MR
// file whole (read in windows, never held whole). The recognition code (0008,0010) must begin
// "ACR-NEMA"; a negative value length makes the file none of these. The patient tags give the
// comment, two private texts the date, (0019,1085) and (0019,1084) the point counts.
// Image: a ".mag" file of exactly 140288 bytes, 256 x 256 16-bit big-endian pixels from byte
// 8193 (one past the header), real values only. Philips MR: the last 8 x points bytes (less two)
// of the value of (8201,1001) hold the points, pairs of 32-bit little-endian floats.
// Whether named by keyword or detected, the file's own test runs first. Tests:
// tests/import/test_acr_nema.cpp.
#include "import/acr_nema.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "data/replacing_file.h"
#include "data/services.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/probe_window.h"
#include "import/sample_pairs.h"

namespace {

constexpr int64_t IMAGE_FILE_SIZE = 140288;
constexpr int64_t IMAGE_HEADER = 8192;
constexpr int64_t IMAGE_PIXELS_AT = IMAGE_HEADER + 1;
constexpr int32_t IMAGE_SIDE = 256;
constexpr int64_t TOO_LONG = 500;
constexpr int VALUE_TEXT_SIZE = 512;

constexpr uint32_t tag(uint16_t group, uint16_t element) {
    return (uint32_t{group} << 16) | element;
}
constexpr uint32_t RECOGNITION_CODE = tag(0x0008, 0x0010);
constexpr uint32_t PATIENT_NAME = tag(0x0010, 0x0010), PATIENT_ID = tag(0x0010, 0x0020);
constexpr uint32_t BIRTH_DATE = tag(0x0010, 0x0030), ACQUISITION_COMMENTS = tag(0x0018, 0x4000);
constexpr uint32_t DATE_TEXT = tag(0x0021, 0x1100), TIME_TEXT = tag(0x0021, 0x1110);
constexpr uint32_t POINTS_1 = tag(0x0019, 0x1085), POINTS_2 = tag(0x0019, 0x1084);
constexpr uint32_t SAMPLE_BLOCK = tag(0x8201, 0x1001);

struct entry {
    uint32_t tag;
    int64_t value_at, length;
};

// Walks the entries while a whole 8-byte head lies inside the walked bytes, calling `act` on each
// (an `act` that answers false ends the walk); false at a negative value length.
template <class Act>
bool walk_tags(probe_window& bytes, Act&& act) {
    for (int64_t p = 0; p + 8 <= bytes.length();) {
        unsigned char head[8];
        if (bytes.read(p, head, 8) != 8) return true;
        const entry e{tag(make_short_le(head[0], head[1]), make_short_le(head[2], head[3])), p + 8,
                      make_long_le(head[4], head[5], head[6], head[7])};
        if (e.length < 0) return false;
        if constexpr (std::is_same_v<decltype(act(e)), bool>) {
            if (!act(e)) return true;
        } else {
            act(e);
        }
        p = e.value_at + e.length;
    }
    return true;
}

std::string value_text(probe_window& bytes, const entry& e) {
    unsigned char value[TOO_LONG];
    const int64_t held = e.length < TOO_LONG ? bytes.read(e.value_at, value, e.length) : 0;
    return tag_value_text(value, held, e.length);
}

// The recognition code is among the first entries: a file that has not given it within this many
// bytes is none of these, whatever follows.
constexpr int64_t RECOGNITION_WITHIN = 65536;

// The test of both formats: the recognition code, and no negative value length anywhere. The walk
// stops, refusing, once it passes those bytes without having met the code, so a large
// file of another kind (or of zeros, whose entries are 8 bytes each) is not walked whole.
bool recognised(probe_window& bytes) {
    bool found = false, passed = false;
    const bool whole = walk_tags(bytes, [&](const entry& e) {
        if (e.tag == RECOGNITION_CODE && !found)
            found = strcasecmp(value_text(bytes, e).substr(0, 8).c_str(), "ACR-NEMA") == 0;
        passed = passed || (!found && e.value_at > RECOGNITION_WITHIN);
        return !passed;
    });
    return whole && found && !passed;
}

bool image_test(const import_probe& probe, const std::string& ext) {
    if (strcasecmp(ext.c_str(), ".mag") != 0 || probe.size() != IMAGE_FILE_SIZE) return false;
    probe_window bytes(probe, IMAGE_HEADER);
    return recognised(bytes);
}

bool philips_mr_test(const import_probe& probe) {
    probe_window bytes(probe, probe.size());
    return recognised(bytes);
}

// What the walk of the parameter stage gives beside the header.
struct walk_result {
    int64_t data_offset = 0;  // Philips MR: where the points start; 0 when no sample block was met
    // Philips MR: where the sample block's value begins and its length (the points end it, and 2
    // bytes follow them); the row count as the tag gives it.
    int64_t block_at = 0, block_length = 0;
    std::string rows_given;
};

// Philips MR: where the points of the sample block begin, its last 2 bytes after them.
int64_t sample_start(const walk_result& r, const cdff_header& h) {
    return r.block_at + (r.block_length - 8 * int64_t{h.points[0]} * h.points[1]) - 2;
}

// Stores the tags of the table into the header; writes one line per entry to `dump` when given.
walk_result read_tags(probe_window& bytes, cdff_header& h, bool philips, std::FILE* dump) {
    walk_result r;
    walk_tags(bytes, [&](const entry& e) {
        const std::string text = value_text(bytes, e);
        if (dump)
            std::fprintf(dump, "Byte %lld  Group %u  Element %u  Length %lld\r\n",
                         static_cast<long long>(e.value_at), e.tag >> 16, e.tag & 0xFFFF,
                         static_cast<long long>(e.length));
        switch (e.tag) {
            case PATIENT_NAME:
                copy_text(h.comment, TEXT_SIZE, text + "; ", TEXT_SIZE - 1);
                break;
            case PATIENT_ID:
            case BIRTH_DATE:
                append_text(h.comment, TEXT_SIZE, text + "; ");
                break;
            case ACQUISITION_COMMENTS:
                append_text(h.comment, TEXT_SIZE, text);
                break;
            case DATE_TEXT:
                copy_text(h.date, TEXT_SIZE, text + "; ", TEXT_SIZE - 1);
                break;
            case TIME_TEXT:
                append_text(h.date, TEXT_SIZE, text);
                break;
            case POINTS_1:
                h.points[0] = token_integer(text);
                break;
            case POINTS_2:
                h.points[1] = token_integer(text);
                r.rows_given = "the row count " + blank_trimmed(text) + " (0019,1084)";
                break;
            case SAMPLE_BLOCK:
                if (philips) {
                    r.block_at = e.value_at;
                    r.block_length = e.length;
                    r.data_offset = sample_start(r, h);
                }
                break;
            default:
                break;
        }
    });
    return r;
}

void set_image_fixed_values(cdff_header& h) {
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        h.acquisition_mode[d] = 0;
        h.domain[d] = 1;
        h.axis_type[d] = 1;
        h.points[d] = d < 2 ? IMAGE_SIDE : 1;
    }
}

// The parameter stage of both: the fixed values, the walk (and its dump when asked for), and the
// point count that must come out of it.
int read_parameters(import_job& job, bool philips, walk_result& r) {
    cdff_header& h = *job.header;
    h.date[0] = '\0';  // no date of an earlier import stays
    if (philips) {
        h.acquisition_mode[0] = 1;
        h.domain[0] = 0;
        h.points[1] = 1;
    } else {
        set_image_fixed_values(h);
    }
    probe_window bytes(*job.probe, philips ? job.probe->size() : IMAGE_HEADER);
    std::FILE* dump = nullptr;
    replacing_file dump_file(philips ? "ARC_NEMA.DBG" : "image.DBG", false);
    if (job.frame.header_dump) dump = dump_file.open();
    r = read_tags(bytes, h, philips, dump);
    if (dump) dump_file.commit();
    if (h.points[0] <= 0) {
        warning_box("Failed to find pts1d in header.");
        return 0;
    }
    return 1;
}

}  // namespace

uint16_t make_short_le(unsigned char b0, unsigned char b1) {
    return static_cast<uint16_t>(b0 | (b1 << 8));
}

int32_t make_long_le(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3) {
    return static_cast<int32_t>(uint32_t{b0} | (uint32_t{b1} << 8) | (uint32_t{b2} << 16) |
                                (uint32_t{b3} << 24));
}

std::string tag_value_text(const unsigned char* bytes, int64_t held, int64_t length) {
    if (length >= TOO_LONG) return "String too long";
    // Room for the eight characters that a byte at the last place writes.
    char text[VALUE_TEXT_SIZE + 16] = {};
    for (int64_t i = 0; i < std::min(held, length);) {
        const unsigned char b = bytes[i];
        if (b >= 32 && b <= 126) {
            text[i++] = static_cast<char>(b);
        } else if (b == 0) {
            text[i++] = ' ';
        } else {
            char hex[3] = {};
            std::snprintf(hex, sizeof hex, "%X", b);
            const char shown[8] = {' ', hex[0], hex[1], ' ', 'H', 'e', 'x', ' '};
            std::memcpy(text + i, shown, sizeof shown);
            i += 8;
        }
    }
    return text;
}

int16_t detect_acr_nema_image(detect_context& c) {
    return image_test(*c.probe, c.ext) ? CODE_ARC_NEMA_IMAGE : 0;
}

int16_t detect_philips_mr(detect_context& c) {
    return philips_mr_test(*c.probe) ? CODE_PHILIP_MR : 0;
}

int translate_acr_nema_image(import_job& job) {
    if (!image_test(*job.probe, job.ext))
        return report_refusal(job.path,
                              "is not an ACR-NEMA image: a \".mag\" file of 140288 bytes whose tags "
                              "hold the recognition code ACR-NEMA.",
                              "image_test");
    walk_result r;
    if (!read_parameters(job, false, r)) return 0;
    cdff_header& h = *job.header;
    if (!import_size_fits(h)) return 0;
    const int64_t pixels = int64_t{h.points[0]} * h.points[1];
    const pair_layout layout{.kind = sample_kind::int16, .big_endian = true, .one_value = true};
    if (!rewind_scratch(job.temp1, job.temp2) ||
        copy_sample_points(job.input, job.probe->size(), IMAGE_PIXELS_AT, pixels, layout, job.temp1,
                           job.temp2, job.frame.nan_values) < 0) {
        warning_box("Can't move file pointer to desired location\nin data for image input file.");
        return 0;
    }
    return 1;
}

int translate_philips_mr(import_job& job) {
    if (!philips_mr_test(*job.probe))
        return report_refusal(job.path,
                              "is not a Philips MR file: its tags hold no recognition code ACR-NEMA, or "
                              "one of them has a negative length.",
                              "PHIL test");
    walk_result r;
    if (!read_parameters(job, true, r)) return 0;
    cdff_header& h = *job.header;
    // A row count below 1 would read one row of those the sample block holds.
    if (h.points[1] < 1 && r.block_length > 0) {
        if (!settle_count(h.points[1], r.rows_given,
                          rows_held(r.block_length - 2, int64_t{std::max(h.points[0], 0)} * 8), job.path))
            return 0;
        r.data_offset = sample_start(r, h);
    }
    if (!import_size_fits(h)) return 0;
    if (r.data_offset <= 0 || r.data_offset >= job.probe->size())
        return report_refusal(job.path, "holds no sample block (8201,1001) that its point counts fit.",
                              "PHILIPS_MR_Data");
    const int64_t points = int64_t{h.points[0]} * std::max(h.points[1], 1);
    const pair_layout layout{};
    if (!rewind_scratch(job.temp1, job.temp2) ||
        copy_sample_points(job.input, job.probe->size(), r.data_offset, points, layout, job.temp1, job.temp2,
                           job.frame.nan_values) < 0) {
        warning_box("Can't move file pointer to desired location\nin data for PHIL input file.");
        return 0;
    }
    return 1;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format acr_nema_codes[] = {
    {.code = CODE_PHILIP_MR,
     .keyword = "PHILIP_MR",
     .message_ending = "of Philips MR type.",
     .data_system = "Philips MR",
     .library_code = 47,
     .translate = translate_philips_mr},
    {.code = CODE_ARC_NEMA_IMAGE,
     .keyword = "ARC_NEMA_IMAGE",
     .message_ending = "of ARC-NEMA image file.",
     .data_system = "ARC-NEMA image Import",
     .translate = translate_acr_nema_image},
};

constexpr detect_entry acr_nema_detection[] = {
    {detect_stage::content, detect_place::acr_nema, "ACR-NEMA image", detect_acr_nema_image,
     step_final | step_program_only},
    {detect_stage::content, detect_place::philips_mr, "Philips MR", detect_philips_mr, step_final,
     "Philips MR header"},
};

}  // namespace

extern constinit const format_record acr_nema_format{
    "ACR-NEMA images and Philips MR", kept_rows<acr_nema_codes>, kept_rows<acr_nema_detection>};
