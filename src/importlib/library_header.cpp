#include "importlib/library_header.h"

#include <cstdarg>
#include <string>

#include "data/text_util.h"

namespace {

constexpr char CONTROL_Z = 26;

// One formatted line through write_text, which keeps CR, LF and the printable characters only.
class header_lines {
   public:
    explicit header_lines(std::FILE* out) : out_(out) {}
    bool ok() const { return ok_; }

    void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (!ok_) return;
        va_list args, again;
        va_start(args, format);
        va_copy(again, args);
        const int length = std::vsnprintf(text_, sizeof text_, format, args);
        va_end(args);
        if (length < 0) {
            ok_ = false;
        } else if (static_cast<size_t>(length) < sizeof text_) {
            ok_ = write_text(out_, text_) != 0;
        } else {  // a long path: format it again at its full length
            std::string long_text(static_cast<size_t>(length) + 1, '\0');
            std::vsnprintf(long_text.data(), long_text.size(), format, again);
            ok_ = write_text(out_, long_text.c_str()) != 0;
        }
        va_end(again);
    }

    // The blanks before CR LF that, with the Ctrl-Z after them, bring the data to a multiple of 4.
    void pad_and_close() {
        if (!ok_) return;
        static const char* const pads[4] = {" \r\n", "\r\n", "   \r\n", "  \r\n"};
        const long position = std::ftell(out_);
        ok_ = position >= 0 && write_text(out_, pads[position % 4]) != 0 &&
              std::fputc(CONTROL_Z, out_) != EOF;
    }

   private:
    std::FILE* out_;
    bool ok_ = true;
    char text_[512];
};

void write_identity(header_lines& w, const cdff_header& h, bool fid) {
    w.line("##TITLE= %s\r\n", h.comment);
    w.line("##JCAMP-DXB  $$JCAMPDX Header and Binary Data\r\n");
    w.line("##DATA TYPE= %s", fid ? "NMR FID\r\n" : "NMR SPECTRUM\r\n");
    w.line("##DATA Class= NTUPLES\r\n");
    w.line("##ORIGIN= KAVO NATIVE (RI)\r\n");
    w.line("##OWNER= %s\r\n", h.user);
    w.line("##SPECTROMETER/DATA SYSTEM= %s\r\n", h.spectrometer);
    w.line("##INSTRUMENTAL PARAMETERS= %s\r\n", h.nucleus[0]);
    w.line("##.OBSERVE FREQUENCY= %f\r\n", h.frequency[0]);
    w.line("##.OBSERVE NUCLEUS= %s\r\n", h.nucleus[0]);
    w.line("##.DELAY= %f\r\n", h.delay);
    w.line("##.AVERAGES= %d\r\n", h.averages);
}

void write_own_labels(header_lines& w, const cdff_header& h) {
    w.line("$$ KAVO specific parameters\r\n");
    const int16_t* mode = h.acquisition_mode;
    w.line("##$AQ_mod=%d, %d, %d, %d\r\n", mode[0], mode[1], mode[2], mode[3]);
    w.line("##$DATE= %s\r\n", h.date);
    w.line("##$USER= %s\r\n", h.user);
    for (int d = 0; d < MAX_DIMENSIONS; ++d) w.line("##$Nucleus%d= %s\r\n", d + 1, h.nucleus[d]);
    w.line("##$PATH= %s\r\n", h.path);
    w.line("##$DECIM=%d\r\n", h.decimation);
    w.line("##$DOMAIN=%d, %d, %d, %d\r\n", h.domain[0], h.domain[1], h.domain[2], h.domain[3]);
    w.line("##$DSPFVS=%d\r\n", h.dsp_firmware);
    w.line("##$POINTS=%d, %d, %d, %d\r\n", h.points[0], h.points[1], h.points[2], h.points[3]);
    const float* f = h.frequency;
    w.line("##$FREQUENCY=%f, %f, %f, %f\r\n", f[0], f[1], f[2], f[3]);
    const float* sw = h.sweep_width;
    w.line("##$SWEEP_WIDTH=%f, %f, %f, %f\r\n", sw[0], sw[1], sw[2], sw[3]);
    const float* o = h.offset;
    w.line("##$FREQ_OFFSET=%f, %f, %f, %f\r\n", o[0], o[1], o[2], o[3]);
    w.line("##$PULPROG= %s\r\n", h.pulse_program);
    w.line("##$PULSE_LENGTH= %f\r\n", h.pulse_length);
    w.line("$$ End of KAVO specific parameters\r\n");
}

// The table of complex points that follows: P2 rows of P1 points, real and imaginary pages.
void write_table_labels(header_lines& w, const cdff_header& h, bool fid) {
    const int32_t p1 = h.points[0], p2 = h.points[1];
    w.line("##NTUPLES=%s", fid ? "NMR FID\r\n" : "NMR SPECTRUM\r\n");
    w.line("%s", fid ? "##VAR_NAME= SEC, FID/REAL, FID/IMAG, PAGE NUMBER\r\n"
                     : "##VAR_NAME= PPM, SPECTRUM/REAL, SPECTRUM/IMAG, PAGE NUMBER\r\n");
    w.line("##SYMBOL= X, R, I, N\r\n");
    w.line("##VAR_TYPE= INDEPENDENT, DEPENDENT, DEPENDENT, PAGE\r\n");
    w.line("##VAR_FORM= AFFN, AFFN, AFFN, AFFN\r\n");
    // In 32 bits, as the file has always stored them; the driver refuses sizes beyond that.
    const auto pages = static_cast<int32_t>(2u * static_cast<uint32_t>(p2));
    const auto total = static_cast<int32_t>(static_cast<uint32_t>(p1) * static_cast<uint32_t>(p2));
    const auto bytes = static_cast<int32_t>(8u * static_cast<uint32_t>(total));
    w.line("##VAR_DIM= %d, %d, %d, %d\r\n", p1, p1, p1, pages);
    w.line("%s", fid ? "##UNITS= SECONDS, ARBITRARY UNITS, ARBITRARY UNITS\r\n"
                     : "##UNITS= HZ, ARBITRARY UNITS, ARBITRARY UNITS\r\n");
    w.line("##YDATA=(Y..Y)\r\n");
    w.line("$$  Binary Data follows Control Z\r\n");
    w.line("$$  Binary( Total # Points) = Total # Bytes, Intel Little Endian floats\r\n");
    w.line("$$  Complex Pairs packed RIRIRIRI...\r\n");
    w.line("##BINARY(%d)=%d,IEEE32L", total, bytes);
}

}  // namespace

int16_t write_library_header(HWND, std::FILE* out, const cdff_header& h) {
    if (!out) return 0;
    const bool fid = h.domain[0] == 0;
    header_lines w(out);
    write_identity(w, h, fid);
    write_own_labels(w, h);
    write_table_labels(w, h, fid);
    w.pad_and_close();
    return w.ok() ? 1 : 0;
}
