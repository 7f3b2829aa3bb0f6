// Native binary layout relied on here: 32-bit words; word 0 the key 0x04030201 (0x01020304 when
// the writer had the other byte order); word 1 the header length L, the header filling words 0 to
// L + 1; word 3 non-zero for integer samples; points of dimensions 1 and 2 at words 96 and 136.
// A header of 1024 words or more is type 2 (rows of 2 x points(1) values); a shorter one is
// type 1, where a count word precedes every row. After points(2) rows a text tailer may follow.
#include "import/cdff_convert.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "data/byte_order.h"
#include "data/cdff_header.h"
#include "data/file.h"
#include "data/services.h"
#include "import/detect_order.h"
#include "import/detect_util.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_probe.h"

namespace {

constexpr uint32_t KEY = CDFF_KEY_WORD;
constexpr uint32_t KEY_REVERSED = CDFF_SWAPPED_KEY;
constexpr int64_t TYPE2_HEADER_LENGTH = 1024;

enum class conversion { exchange, reverse, integer };

uint32_t reverse(uint32_t w) {
    return static_cast<uint32_t>(swap_long(static_cast<int32_t>(w)));
}

struct word_range {
    int64_t first, last;
};
constexpr word_range TYPE1_TEXTS[] = {{205, 214}, {218, 227}, {228, 235}, {236, 257}};
constexpr word_range TYPE2_TEXTS[] = {{260, 269}, {290, 299}, {300, 309}, {310, 341}};

// Where the parts of a native file lie, as far as its header can be trusted.
struct native_layout {
    bool recognised = false;   // the key word matched the conversion's expectation
    int64_t header_words = 0;  // copied by the header rule
    bool count_words = true;   // a count word before every row (type 1)
    int64_t data_end = 0;      // byte where the rows end and the text tailer begins
    bool type2 = false;
};

std::optional<uint32_t> word_at(const import_probe& probe, int64_t index, bool reversed) {
    auto w = probe.word_at(index);
    if (w && reversed) *w = reverse(*w);
    return w;
}

native_layout read_layout(const import_probe& probe, conversion kind) {
    native_layout layout;
    int64_t size = probe.size(), file_words = size / 4;
    layout.data_end = size;
    bool reversed = kind == conversion::reverse;
    auto key = probe.word_at(0);
    layout.recognised = key && *key == (reversed ? KEY_REVERSED : KEY);
    if (reversed && !layout.recognised) {
        layout.count_words = false;  // not a native file: every word is reversed alike
        return layout;
    }
    auto length = word_at(probe, 1, reversed);
    int64_t header_words = length ? static_cast<int32_t>(*length) + int64_t{2} : 4;
    layout.header_words = std::clamp<int64_t>(header_words, 4, std::max<int64_t>(file_words, 4));
    if (!layout.recognised || !length) return layout;
    layout.type2 = static_cast<int32_t>(*length) >= TYPE2_HEADER_LENGTH;
    layout.count_words = !layout.type2;
    auto p1 = word_at(probe, 96, reversed), p2 = word_at(probe, 136, reversed);
    if (!p1 || !p2 || static_cast<int32_t>(*p1) <= 0) return layout;
    cdff_header shape;  // just what the slice layout depends on
    shape.header_length = static_cast<int32_t>(*length);
    shape.hdr_type = layout.type2 ? 2 : 1;
    shape.points[0] = static_cast<int32_t>(*p1);
    shape.points[1] = std::max<int32_t>(static_cast<int32_t>(*p2), 1);
    int64_t tailer = get_tailer_offset(shape);
    if (tailer >= 0) layout.data_end = std::min(size, tailer);
    return layout;
}

bool is_text_word(const native_layout& layout, int64_t index) {
    if (!layout.recognised) return false;
    for (const auto& r : layout.type2 ? std::span(TYPE2_TEXTS) : std::span(TYPE1_TEXTS))
        if (index >= r.first && index <= r.last) return true;
    return false;
}

// Sequential word transfer from the input to the output, with the position in bytes.
struct word_stream {
    std::FILE* in;
    std::FILE* out;
    int64_t pos = 0;
    bool failed = false;

    bool get(uint32_t& w) {
        if (std::fread(&w, 4, 1, in) != 1) return false;
        pos += 4;
        return true;
    }
    void put(uint32_t w) { failed |= std::fwrite(&w, 4, 1, out) != 1; }
    void copy_rest() {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            failed |= std::fwrite(buffer, 1, n, out) != n;
    }
};

uint32_t header_word(const native_layout& layout, conversion kind, int64_t index, uint32_t w) {
    if (kind == conversion::reverse) return is_text_word(layout, index) ? w : reverse(w);
    if (kind == conversion::integer && index == 3) return 0;  // the copy holds floats
    return w;
}

uint32_t sample_word(conversion kind, uint32_t w) {
    if (kind == conversion::reverse) return reverse(w);
    if (kind == conversion::integer)
        return std::bit_cast<uint32_t>(static_cast<float>(static_cast<int32_t>(w)));
    return w;
}

// Converts up to `values` sample values; false when the input ran out inside them.
bool convert_values(word_stream& s, conversion kind, int64_t values, int64_t end) {
    int64_t unit = kind == conversion::exchange ? 2 : 1;
    for (int64_t done = 0; done + unit <= values; done += unit) {
        if (s.pos + unit * 4 > end) return false;
        uint32_t first, second;
        if (!s.get(first)) return false;
        if (unit == 1) {
            s.put(sample_word(kind, first));
            continue;
        }
        if (!s.get(second)) return false;
        s.put(second);
        s.put(first);
    }
    if (values % unit != 0 && s.pos + 4 <= end) {  // an odd value left in the row stays
        uint32_t w;
        if (!s.get(w)) return false;
        s.put(w);
    }
    return true;
}

// Header, rows and tailer. The copy ends after the last complete value when the input is cut
// short inside the rows.
void convert_file(word_stream& s, const native_layout& layout, conversion kind, int64_t size) {
    uint32_t w;
    for (int64_t i = 0; i < layout.header_words; ++i) {
        if (!s.get(w)) return;
        s.put(header_word(layout, kind, i, w));
    }
    while (s.pos + 4 <= layout.data_end) {
        int64_t values = (layout.data_end - s.pos) / 4;
        if (layout.count_words) {
            if (!s.get(w)) return;
            s.put(kind == conversion::reverse ? reverse(w) : w);
            int32_t n = static_cast<int32_t>(kind == conversion::reverse ? reverse(w) : w);
            values = std::max<int32_t>(n, 0);
        }
        if (!convert_values(s, kind, values, layout.data_end)) {
            if (layout.data_end == size) return;
            break;
        }
    }
    if (layout.data_end < size) s.copy_rest();
}

bool have_files(std::FILE* input, std::FILE* output) {
    if (!input)
        warning_box("No input file pointer");
    else if (!output)
        warning_box("No output file pointer");
    return input && output;
}

int finish(word_stream& s, const char* routine) {
    if (!s.failed && std::fflush(s.out) == 0) return 1;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "Failed trying to save the converted file.\nDisk Full ???\n\nError in %s Module", routine);
    warning_box(message_buffer);
    return 0;
}

int convert(std::FILE* input, std::FILE* output, conversion kind, const char* routine) {
    if (!have_files(input, output)) return 0;
    import_probe probe(input, "");
    native_layout layout = read_layout(probe, kind);
    if (std::fseek(input, 0, SEEK_SET) != 0) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Seek error in %s.", routine);
        warning_box(message_buffer);
        return 0;
    }
    word_stream s{input, output};
    convert_file(s, layout, kind, probe.size());
    return finish(s, routine);
}

}  // namespace

int CDFF_DOS_convert(std::FILE* input, std::FILE* output, int exchange) {
    if (exchange == 1) return convert(input, output, conversion::exchange, "CDFF_DOS_convert");
    if (!have_files(input, output)) return 0;
    std::rewind(input);
    word_stream s{input, output};
    s.copy_rest();
    return finish(s, "CDFF_DOS_convert");
}

int16_t CDFF_UNIX_convert(std::FILE* input, std::FILE* output) {
    return static_cast<int16_t>(convert(input, output, conversion::reverse, "CDFF_UNIX_convert"));
}

int16_t CDFF_INT_convert(std::FILE* input, std::FILE* output) {
    return static_cast<int16_t>(convert(input, output, conversion::integer, "CDFF_INT_convert"));
}

int convert_native_file(int code, std::FILE* input, std::FILE* output) {
    switch (code) {
        case CODE_CDFFDOS:
            return CDFF_DOS_convert(input, output, 1);
        case CODE_CDFFINT:
            return CDFF_INT_convert(input, output);
        default:
            return CDFF_UNIX_convert(input, output);
    }
}

namespace {

// What a native file must give after its key word before it is read or copied: points in its
// header and samples after it.
std::string header_refusal(const import_probe& probe, bool reversed) {
    const native_layout layout = read_layout(probe, reversed ? conversion::reverse : conversion::exchange);
    const auto points = word_at(probe, 96, reversed);
    if (!points || static_cast<int32_t>(*points) < 1) return "gives no points in its header.";
    if (probe.size() <= layout.header_words * 4 + (layout.count_words ? 4 : 0))
        return "holds no samples after its header.";
    return {};
}

}  // namespace

std::string native_form_refusal(const import_probe& probe, int code) {
    const bool reversed = code != CODE_CDFFDOS && code != CODE_CDFFINT;
    const auto key = probe.word_at(0);
    if (!key || *key != (reversed ? KEY_REVERSED : KEY))
        return reversed ? "does not begin with the byte-reversed native key word."
                        : "does not begin with the native key word.";
    if (code == CODE_CDFFINT && probe.word_at(3).value_or(0) == 0)
        return "is a native file of float samples, not of integers.";
    // The plain form is used as it stands: what follows its key word must be a native header of
    // float samples too.
    if (code == CODE_CDFFDOS) {
        if (probe.word_at(3).value_or(1) != 0) return "is a native file of integer samples, not of floats.";
        return header_refusal(probe, false);
    }
    return {};
}

std::string native_copy_refusal(const import_probe& probe, int code) {
    if (std::string refusal = native_form_refusal(probe, code); !refusal.empty()) return refusal;
    return header_refusal(probe, code != CODE_CDFFDOS && code != CODE_CDFFINT);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr uint32_t NATIVE_KEY = CDFF_KEY_WORD;
constexpr uint32_t NATIVE_KEY_REVERSED = CDFF_SWAPPED_KEY;

// A native file reaching the chain: reversed words are converted, integer samples converted, and
// a plain native file is used as it stands.
int16_t detect_native_key(detect_context& c) {
    auto key = c.probe->word_at(0);
    if (!key) return 0;
    if (*key == NATIVE_KEY_REVERSED) return CODE_CDFFUNIX;
    if (*key != NATIVE_KEY) return 0;
    auto mark = c.probe->word_at(3);
    return (mark && *mark == 0) ? CODE_CDFFDOS : CODE_CDFFINT;
}

constexpr import_format cdff_native_codes[] = {
    {.code = CODE_FELIXNEW,
     .keyword = "FELIXNEW",
     .message_ending = "of unknown data type.",
     .data_system = "unknown",
     .library_code = 12},
    {.code = CODE_CDFFDOS,
     .keyword = "CDFFDOS",
     .message_ending = "of CDFF DOS type.",
     .data_system = "CDFF DOS",
     .library_code = 14},
    {.code = CODE_CDFFUNIX,
     .keyword = "CDFFUNIX",
     .message_ending = "of CDFF UNIX type.",
     .data_system = "CDFF Unix",
     .library_code = 15},
    {.code = CODE_CDFFINT,
     .keyword = "CDFFINT",
     .message_ending = "of Integer CDFF data type.",
     .data_system = "CDFF integer",
     .library_code = 39},
};

constexpr detect_entry cdff_native_detection[] = {
    {detect_stage::content, detect_place::native_key, "native key word", detect_native_key, step_while_unset,
     "native key word: reversed, integer or plain"},
};

}  // namespace

extern constinit const format_record cdff_native_format{"native files, converted rather than translated",
                                                        kept_rows<cdff_native_codes>,
                                                        kept_rows<cdff_native_detection>};
