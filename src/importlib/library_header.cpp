/*
 * Writes the text header of a translated file as a sequence of label lines, followed by the table
 * description and the end of the text part. The entry function chooses the data type, then sends
 * the identity labels, the KAVO labels, the table and the end through one shared line writer. Each
 * step reports success and the steps are joined by &&, so their order in the code is the order in
 * the file and the first failure stops the rest.
 */
#include "importlib/library_header.h"

#include <cstring>

#include "data/c_locale.h"
#include "data/jcampdxb_lines.h"

namespace {

// The length of a text field, which is never read beyond its room.
template <size_t N>
int width(const char (&text)[N]) {
    // strnlen lets a field that fills its room without a terminator print whole: the result is
    // then N, which %.*s takes as its limit.
    return static_cast<int>(strnlen(text, N));
}

bool write_identity(jcamp_line_writer& out, const cdff_header& h, const char* data_type) {
    return out.put("##TITLE= %.*s", width(h.comment), h.comment) &&
           out.put("##JCAMP-DXB  $$JCAMPDX Header and Binary Data") &&
           out.put("##DATA TYPE= %s", data_type) && out.put("##DATA Class= NTUPLES") &&
           out.put("##ORIGIN= KAVO NATIVE (RI)") && out.put("##OWNER= %.*s", width(h.user), h.user) &&
           out.put("##SPECTROMETER/DATA SYSTEM= %.*s", width(h.spectrometer), h.spectrometer) &&
           out.put("##INSTRUMENTAL PARAMETERS= %.*s", width(h.nucleus[0]), h.nucleus[0]) &&
           out.put("##.OBSERVE FREQUENCY= %f", h.frequency[0]) &&
           out.put("##.OBSERVE NUCLEUS= %.*s", width(h.nucleus[0]), h.nucleus[0]) &&
           out.put("##.DELAY= %f", h.delay) && out.put("##.AVERAGES= %d", h.averages);
}

// Every per-dimension value in the order of the dimensions 1 to 4.
bool write_own_labels(jcamp_line_writer& out, const cdff_header& h) {
    const int16_t *mode = h.acquisition_mode, *domain = h.domain;
    const int32_t* p = h.points;
    const float *f = h.frequency, *sw = h.sweep_width, *o = h.offset;
    bool ok = out.put("$$ KAVO specific parameters") &&
              out.put("##$AQ_mod=%d, %d, %d, %d", mode[0], mode[1], mode[2], mode[3]) &&
              out.put("##$DATE= %.*s", width(h.date), h.date) &&
              out.put("##$USER= %.*s", width(h.user), h.user);
    // The labels count from 1 while the arrays count from 0; ok in the condition ends the loop at
    // the first failed line.
    for (int d = 0; ok && d < MAX_DIMENSIONS; ++d)
        ok = out.put("##$Nucleus%d= %.*s", d + 1, width(h.nucleus[d]), h.nucleus[d]);
    return ok && out.put("##$PATH= %.*s", width(h.path), h.path) && out.put("##$DECIM=%d", h.decimation) &&
           out.put("##$DOMAIN=%d, %d, %d, %d", domain[0], domain[1], domain[2], domain[3]) &&
           out.put("##$DSPFVS=%d", h.dsp_firmware) &&
           out.put("##$POINTS=%d, %d, %d, %d", p[0], p[1], p[2], p[3]) &&
           out.put("##$FREQUENCY=%f, %f, %f, %f", f[0], f[1], f[2], f[3]) &&
           out.put("##$SWEEP_WIDTH=%f, %f, %f, %f", sw[0], sw[1], sw[2], sw[3]) &&
           out.put("##$FREQ_OFFSET=%f, %f, %f, %f", o[0], o[1], o[2], o[3]) &&
           out.put("##$PULPROG= %.*s", width(h.pulse_program), h.pulse_program) &&
           out.put("##$PULSE_LENGTH= %f", h.pulse_length);
}

}  // namespace

int16_t write_library_header(HWND, std::FILE* out, const cdff_header& h) {
    if (!out) return 0;
    // %f prints the decimal separator of the current numeric locale, so this scope has to stand
    // before the first line is written.
    c_numeric_scope numbers;
    const char* data_type = h.domain[0] == 0 ? "NMR FID" : "NMR SPECTRUM";
    // Widened before multiplying: 65536 x 65536 points make 4294967296, which 32 bits cannot hold.
    const long long points = static_cast<long long>(h.points[0]) * h.points[1];  // the table: P2 rows of P1
    jcamp_line_writer lines(out);
    const bool ok = write_identity(lines, h, data_type) && write_own_labels(lines, h) &&
                    write_jcamp_ntuples(lines, h, false, data_type) &&
                    write_jcamp_binary_end(out, lines, points);
    return ok ? 1 : 0;
}
