/*
 * Keeps a linked list of spectrum copies and a pointer to the current one, and combines that one
 * with the displayed slice. A buffer enters through append_buffer; add_buffer_from_spectrum then
 * fills it with points and a ppm range worked out from headerA. It leaves through
 * delete_current_buffer or clear_buffers, which also move or clear the current pointer.
 * buffer_math pairs points by index when buffer and slice lie on the same axis, and otherwise
 * interpolates the buffer at the shift of each data point.
 */
#include "analysis/buffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "data/chained_list.h"
#include "data/dataset.h"
#include "data/nonfinite.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/units.h"

namespace {

Buffer* head = nullptr;
// Points into the list and owns nothing, so whatever destroys a buffer must also move or clear it.
Buffer* current = nullptr;
int outside_BU = 0;
void (*outside_mark)(int on) = nullptr;

int points() {
    return headerA.points[0];
}

// The frequency of 0 ppm of dimension 1: what turns its Hz into ppm.
double ppm_base() {
    return reference_frequency(headerA, 0);
}

double hz_of_point(double point) {
    return point_to_hz_d(point, headerA.sweep_width[0], points(), headerA.offset[0]);
}

}  // namespace

// The buffer owns its points: once add_buffer_from_spectrum has assigned its copy, freeing that
// copy elsewhere would free it twice.
Buffer::~Buffer() {
    free_cvector(&points);
}

Buffer* get_buffer_list() {
    return head;
}

Buffer* get_current_buffer() {
    return current;
}

// The pointer is stored without looking it up in the list, so the caller must pass a listed buffer
// or null.
void set_current_buffer(Buffer* buffer) {
    current = buffer;
}

int has_buffers() {
    return head ? 1 : 0;
}

Buffer* append_buffer(COLORREF colour) {
    // The nothrow form turns a shortage of memory into null, with the list and the current pointer
    // as they were.
    auto* b = new (std::nothrow) Buffer(colour);
    if (!b) return nullptr;
    append_to_list(head, b);
    current = b;
    return b;
}

Buffer* add_buffer_from_spectrum(COLORREF colour, int pen_width_screen, int pen_width_print) {
    const int n = points();
    if (!show.cvNMRdata || n <= 0) return nullptr;
    int first = 0, last = n - 1;
    // Zoom limits are point indices, both included, and are clipped to the slice: with 1024
    // points, a zoom of -5..2000 copies 0..1023.
    if (show.display_layout == 3 && show.zoom_x0 <= show.zoom_x1) {
        first = std::max(0, show.zoom_x0);
        last = std::min(n - 1, show.zoom_x1);
        if (first > last) return nullptr;
    }
    // Counted before the new buffer is appended, so the first buffer sees 0.
    int count = 0;
    for (const Buffer* b = head; b; b = b->next) ++count;
    // The storage is obtained before the list is touched, so a failure here leaves no buffer
    // without points behind.
    fcomplex* copy = alloc_cvector(last - first + 1);
    if (!copy) return nullptr;
    Buffer* b = append_buffer(colour);
    if (!b) {
        free_cvector(&copy);
        return nullptr;
    }
    b->points = copy;
    std::memcpy(copy, show.cvNMRdata + first, sizeof(fcomplex) * static_cast<size_t>(last - first + 1));
    b->pts = last - first + 1;
    b->penWscr = std::max(1, pen_width_screen);
    b->penWprt = std::max(1, pen_width_print);
    const double sf = headerA.frequency[0];
    const double base = ppm_base();
    b->sf = sf;
    // Without a usable frequency both end shifts stay 0, and buffer_index_at_ppm then finds no
    // point at any shift.
    if (sf > 0 && base != 0) {
        b->startPPM = hz_of_point(first) / base;
        b->endPPM = hz_of_point(last) / base;
        if (n > 0) b->PPMperpt = (headerA.sweep_width[0] / base) / n;
    }
    // With 3 buffers already listed this gives 0.05 x 4 = 0.20; with 12 it gives 0.65, which is
    // brought down to 0.61.
    float dc = 0.05f * static_cast<float>(count + 1);
    if (dc > 0.6f) dc = 0.61f;
    b->dc = dc;
    b->scale = show.vscale;
    std::snprintf(b->comment, sizeof b->comment, "%s", headerA.comment);
    return b;
}

outcome delete_current_buffer(HWND) {
    if (!current || !head) return outcome::refused("There is no current buffer to delete.", told_by::status);
    Buffer* gone = current;
    if (gone == head) {
        head = gone->next;
        current = head;
    } else {
        // The list is linked one way only, so the predecessor is found by walking from the head.
        // If the current buffer is not met on the way, nothing is changed.
        Buffer* before = head;
        while (before && before->next != gone) before = before->next;
        if (!before) return outcome::refused("There is no current buffer to delete.", told_by::status);
        before->next = gone->next;
        current = before;
    }
    // The virtual destructor of the base runs ~Buffer, which frees the points. The buffer is
    // unlinked first because its next pointer cannot be read after the delete.
    DisplayObject* object = gone;
    delete object;
    return outcome::done();
}

void clear_buffers() {
    free_display_list(head);
    // The buffer it pointed to has just been destroyed.
    current = nullptr;
}

void scale_current_buffer(HWND window, float factor) {
    if (!current) return;
    // Only the amplitude changes, not the points, so factors accumulate and can be undone: 2
    // followed by 0.5 gives the old amplitude again.
    current->amp *= factor;
    redraw_after_command(window);
}

// With startPPM 10, endPPM 0 and 11 points the step is 1 ppm, so 7.25 ppm lies at position 2.75:
// index 2, fraction 0.75. The step carries a sign, so an axis running the other way works too.
bool buffer_index_at_ppm(double ppm, const Buffer& buffer, int* index, double* fraction) {
    *index = 0;
    *fraction = 0;
    if (buffer.pts < 2 || buffer.startPPM == buffer.endPPM) return false;
    const double step = (buffer.startPPM - buffer.endPPM) / (buffer.pts - 1);
    const double p = (buffer.startPPM - ppm) / step;
    // A NaN or infinite position must not reach the conversion to int below, which is undefined
    // for it.
    if (!std::isfinite(p)) return false;
    // Positions up to one step past the last point are still accepted: with 11 points, 10.5 gives
    // index 10 and fraction 0.5.
    if (p >= buffer.pts) {
        *index = buffer.pts - 1;
        return false;
    }
    if (p <= -1.0) return false;
    const int k = static_cast<int>(p);  // toward zero: -1 < p < 0 gives 0
    *index = k;
    *fraction = p - k;
    return true;
}

fcomplex buffer_value_at_ppm(double ppm, const Buffer& buffer) {
    int k = 0;
    double f = 0;
    if (!buffer.points || !buffer_index_at_ppm(ppm, buffer, &k, &f)) return {0.0f, 0.0f};
    const fcomplex* v = buffer.points;
    // The last point has no right neighbour to interpolate with, so its value is used as it is.
    if (k + 1 >= buffer.pts) return v[k];
    const double re = v[k].real() + f * (double(v[k + 1].real()) - v[k].real());
    const double im = v[k].imag() + f * (double(v[k + 1].imag()) - v[k].imag());
    return {static_cast<float>(re), static_cast<float>(im)};
}

namespace {

// Where the buffer's first point lies among the data's points when its points fall on theirs (it
// was taken from a spectrum of this axis, whole or zoomed); -1 when the axes differ. On the same
// axis the buffer is combined point by point: an interpolation between its points, at shifts
// rounded on the way, would leave a trace of a spectrum less itself.
int same_axis_start(const Buffer& b, double base) {
    const int n = points();
    // The frequencies are compared exactly, which works because add_buffer_from_spectrum copies sf
    // from the same header field.
    if (b.pts < 2 || n < 2 || b.sf != double(headerA.frequency[0])) return -1;
    const double hz0 = hz_of_point(0), step = hz_of_point(1) - hz0;
    if (step == 0 || !std::isfinite(step)) return -1;
    // Both end shifts are turned back into positions among the data's points: a buffer zoomed from
    // points 100..199 gives about 100 and 199.
    const double first = (b.startPPM * base - hz0) / step, last = (b.endPPM * base - hz0) / step;
    const double f = std::round(first), l = std::round(last);
    constexpr double SAME_POINT = 1e-3;  // of a point step
    // Written as a negated "less than" so that a NaN position also counts as a different axis.
    if (!(std::fabs(first - f) < SAME_POINT && std::fabs(last - l) < SAME_POINT)) return -1;
    // Matching ends are not enough: the buffer must have as many points as the data between them,
    // 100 for 100..199, or pairing by index would go wrong.
    if (l - f != b.pts - 1 || f < 0 || l > n - 1) return -1;
    return static_cast<int>(f);
}

}  // namespace

outcome buffer_math(HWND, int operation) {
    if (!current) return refuse_with_box("No Current buffer for operation");
    const int n = points();
    if (current->pts <= 0 || !current->points || !show.cvNMRdata || n <= 0)
        return outcome::failed("There is no spectrum or buffer to combine.", told_by::status);
    if (!(headerA.frequency[0] > 0))
        return refuse_with_box("Routine requires a non-zero SF value for current spectrum.");
    const double base = ppm_base();
    const float amp = current->amp;
    fcomplex* data = show.cvNMRdata;
    const int start = same_axis_start(*current, base);
    // Must come before the operation is used as an index into WORDS.
    if (operation < 0 || operation > 3)
        return outcome::failed("The buffer operation is not known.", told_by::status);
    // Point i of the data combined with the buffer's value there.
    const auto combined = [&](int i) {
        fcomplex b;
        if (start < 0)
            b = buffer_value_at_ppm(static_cast<float>(hz_of_point(i) / base), *current);
        else if (i >= start && i - start < current->pts)
            b = current->points[i - start];
        const float br = b.real() * amp, bi = b.imag() * amp;
        float re = data[i].real(), im = data[i].imag();
        // Outside its range the buffer counts as 0, so adding and subtracting leave those points
        // alone while multiplying sets them to 0.
        switch (operation) {
            case 0:
                re += br;
                im += bi;
                break;
            case 1:
                re -= br;
                im -= bi;
                break;
            case 2:
                re *= br;
                im *= bi;
                break;
            default:
                // Outside the buffer's range the divisor is 0: those points stay as they are.
                if (br != 0.0f) re /= br;
                if (bi != 0.0f) im /= bi;
                break;
        }
        return fcomplex{re, im};
    };
    // A NaN of the buffer, or a quotient or product past a float's range, is not carried into
    // finite data.
    long bad = 0;
    // A first pass only counts the bad results. The data are written in a second pass once the
    // count has been accepted, so a refused operation leaves the slice untouched.
    for (int i = 0; i < n; ++i) bad += made_nonfinite(data[i], combined(i)) ? 1 : 0;
    static constexpr const char* WORDS[] = {"BU +", "BU -", "BU *", "BU /"};
    if (const outcome finite = refuse_nonfinite_carried(bad, "the current buffer", WORDS[operation]); !finite)
        return finite;
    for (int i = 0; i < n; ++i) data[i] = combined(i);
    data_modified = 1;
    return outcome::done();
}

int is_BU_active() {
    return BU_active;
}

int get_buffers_outside_BU() {
    return outside_BU;
}

void set_buffers_outside_BU(int on) {
    outside_BU = on ? 1 : 0;
    mark_buffers_outside_BU();
}

void install_buffers_outside_mark(void (*mark)(int on)) {
    outside_mark = mark;
}

void mark_buffers_outside_BU() {
    // Until a mark is installed only the flag changes.
    if (outside_mark) outside_mark(outside_BU);
}

// The installed mark function is kept, so later calls of set_buffers_outside_BU still reach it.
void reset_buffer_list_state() {
    clear_buffers();
    outside_BU = 0;
}
