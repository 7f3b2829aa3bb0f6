// The buffer list inside type-3 native files (declared in analysis/buffers.h): 15
// "##$BUFFER=n=key=value" lines for each buffer holding points, just before the end of the
// program's own header block, and one block of raw points for each after the main data, in the
// byte order of the data and in list order. n counts every buffer of the list, so it has gaps
// where a buffer without points was passed over.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "analysis/buffers.h"
#include "data/c_locale.h"
#include "data/file.h"
#include "data/list_sections.h"
#include "data/services.h"
#include "data/text_util.h"

namespace {

// Whether this file's lines have begun a buffer: until then key lines have nothing to apply to.
int comment_seen = 0;
int data_pending = 0;
COLORREF (*default_colour)() = nullptr;

constexpr char SEPARATORS[] = "=\r\n";

bool holds_points(const Buffer& b) {
    return b.pts > 0 && b.points;
}

int write_line(std::FILE* stream, const char* format, int n, auto... values) {
    char line[512];
    std::snprintf(line, sizeof line, format, n, values...);
    return write_text(stream, line);
}

// Storage for the buffer's pts points; false after the warning when it cannot be had.
bool provide_points(Buffer& b) {
    b.points = alloc_cvector(b.pts);
    if (b.points) return true;
    warning_box("Failed to allocate memory for buffer data");
    return false;
}

// Bytes from the stream's position to its end; -1 when that cannot be told.
long bytes_left(std::FILE* stream) {
    const long at = std::ftell(stream);
    if (at < 0 || std::fseek(stream, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(stream);
    std::fseek(stream, at, SEEK_SET);
    return end - at;
}

// The next token after *cursor (runs of separators skipped); null when none is left. *cursor is
// left just past the one separator that ended it.
char* next_token(char** cursor) {
    char* p = *cursor + std::strspn(*cursor, SEPARATORS);
    if (!*p) {
        *cursor = p;
        return nullptr;
    }
    char* end = p + std::strcspn(p, SEPARATORS);
    if (*end) *end++ = '\0';
    *cursor = end;
    return p;
}

int to_int(const char* token) {
    return static_cast<int>(std::strtol(token, nullptr, 10));
}

}  // namespace

int write_buffer_keywords(std::FILE* stream) {
    c_numeric_scope numbers;
    int n = 0;
    for (const Buffer* b = get_buffer_list(); b; b = b->next, ++n) {
        if (!holds_points(*b)) continue;
        const bool ok = write_line(stream, "##$BUFFER=%d=comment=%s\r\n", n, b->comment) &&
                        write_line(stream, "##$BUFFER=%d=pts=%d\r\n", n, b->pts) &&
                        write_line(stream, "##$BUFFER=%d=sf=%24.12E\r\n", n, b->sf) &&
                        write_line(stream, "##$BUFFER=%d=startPPM=%24.12E\r\n", n, b->startPPM) &&
                        write_line(stream, "##$BUFFER=%d=endPPM=%24.12Ef\r\n", n, b->endPPM) &&
                        write_line(stream, "##$BUFFER=%d=PPMperpt=%24.12Ef\r\n", n, b->PPMperpt) &&
                        write_line(stream, "##$BUFFER=%d=color=%d=%d=%d\r\n", n, red_of(b->colour),
                                   green_of(b->colour), blue_of(b->colour)) &&
                        write_line(stream, "##$BUFFER=%d=penWscr=%d\r\n", n, b->penWscr) &&
                        write_line(stream, "##$BUFFER=%d=penWprt=%d\r\n", n, b->penWprt) &&
                        write_line(stream, "##$BUFFER=%d=amp=%f\r\n", n, double(b->amp)) &&
                        write_line(stream, "##$BUFFER=%d=scale=%f\r\n", n, double(b->scale)) &&
                        write_line(stream, "##$BUFFER=%d=dc=%f\r\n", n, double(b->dc)) &&
                        write_line(stream, "##$BUFFER=%d=show=%d\r\n", n, b->show) &&
                        write_line(stream, "##$BUFFER=%d=offsety=%f\r\n", n, double(b->offsety)) &&
                        write_line(stream, "##$BUFFER=%d=transparent=%d\r\n", n, b->transparent);
        if (!ok) return 0;
    }
    return 1;
}

int write_buffer_data(std::FILE* stream) {
    for (const Buffer* b = get_buffer_list(); b; b = b->next)
        if (holds_points(*b) && !write_slice(stream, b->points, b->pts, 3)) return 0;
    return 1;
}

int read_buffer_keyword(char* rest) {
    if (!rest) return 1;
    char* cursor = rest;
    if (!next_token(&cursor)) return 1;  // the index, not used
    const char* key = next_token(&cursor);
    if (!key) return 1;
    if (strcasecmp(key, "comment") == 0) {
        Buffer* b = append_buffer(default_colour ? default_colour() : RGB(0, 0, 0));
        if (!b) return 1;
        comment_seen = 1;
        const size_t length = std::min(std::strcspn(cursor, "\r\n"), sizeof b->comment - 1);
        std::memcpy(b->comment, cursor, length);
        b->comment[length] = '\0';
        return 1;
    }
    // Every other line applies to the last buffer of the list.
    Buffer* tail = get_buffer_list();
    while (tail && tail->next) tail = tail->next;
    if (!comment_seen || !tail) return 1;
    Buffer& b = *tail;
    c_numeric_scope numbers;
    const char* value = next_token(&cursor);
    if (!value) return 1;
    if (strcasecmp(key, "pts") == 0) {
        // The storage waits for the blocks, whose size the file can vouch for.
        free_cvector(&b.points);
        b.pts = std::max(0, to_int(value));
    } else if (strcasecmp(key, "sf") == 0) {
        b.sf = std::strtod(value, nullptr);
    } else if (strcasecmp(key, "startPPM") == 0) {
        b.startPPM = std::strtod(value, nullptr);
    } else if (strcasecmp(key, "endPPM") == 0) {
        b.endPPM = std::strtod(value, nullptr);
    } else if (strcasecmp(key, "PPMperpt") == 0) {
        b.PPMperpt = std::strtod(value, nullptr);
    } else if (strcasecmp(key, "color") == 0) {
        const char* green = next_token(&cursor);
        const char* blue = green ? next_token(&cursor) : nullptr;
        if (blue) b.colour = RGB(to_int(value), to_int(green), to_int(blue));
    } else if (strcasecmp(key, "penWscr") == 0) {
        b.penWscr = to_int(value);
    } else if (strcasecmp(key, "penWprt") == 0) {
        b.penWprt = to_int(value);
    } else if (strcasecmp(key, "show") == 0) {
        b.show = to_int(value);
    } else if (strcasecmp(key, "amp") == 0) {
        b.amp = std::strtof(value, nullptr);
    } else if (strcasecmp(key, "scale") == 0) {
        b.scale = std::strtof(value, nullptr);
    } else if (strcasecmp(key, "dc") == 0) {
        b.dc = std::strtof(value, nullptr);
    } else if (strcasecmp(key, "offsety") == 0) {
        b.offsety = std::strtof(value, nullptr);
    } else if (strcasecmp(key, "transparent") == 0) {
        b.transparent = std::clamp(to_int(value), 0, 1);
    }
    return 1;
}

int read_buffer_data(std::FILE* stream) {
    if (!data_pending) return 1;
    for (Buffer* b = get_buffer_list(); b; b = b->next) {
        if (b->pts <= 0) continue;
        // A count the rest of the file cannot hold is a damaged header: nothing is allocated for it.
        const long left = bytes_left(stream);
        if (left >= 0 && left / static_cast<long>(sizeof(fcomplex)) < b->pts) return 0;
        if (!b->points && !provide_points(*b)) return 0;
        if (!read_cvector(stream, b->points, b->pts)) return 0;
    }
    data_pending = 0;
    return 1;
}

int get_buffer_data_pending() {
    return data_pending;
}

void set_buffer_data_pending(int pending) {
    data_pending = pending;
    // A new file's lines must begin a buffer before they set anything.
    if (!pending) comment_seen = 0;
}

void install_buffer_sections(COLORREF (*colour)()) {
    default_colour = colour;
    buffer_list_owner owner;
    owner.has_buffers = has_buffers;
    owner.write_keywords = write_buffer_keywords;
    owner.clear = [] {
        clear_buffers();
        comment_seen = 0;
    };
    owner.set_data_pending = set_buffer_data_pending;
    owner.read_keyword = read_buffer_keyword;
    owner.read_data = read_buffer_data;
    owner.write_data = write_buffer_data;
    install_buffer_list(owner);
}

void reset_buffer_state() {
    reset_buffer_list_state();
    reset_buffer_store_state();
    comment_seen = 0;
    data_pending = 0;
}
