// Shared fixture of the type-3 header and command-log tests: a temp folder, the stand-ins and the
// log reset, a pinned clock, and builders of small type-3 files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>

#include "data/cmdlog.h"
#include "data/jcampdxb.h"
#include "data/list_sections.h"
#include "list_owners_fixture.h"
#include "support/pinned_clock.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace type3_test {

// A record with a value in most fields.
inline cdff_header golden_record() {
    cdff_header h;
    std::strcpy(h.comment, "Golden sample");
    std::strcpy(h.user, "tester");
    std::strcpy(h.nucleus[0], "1H");
    std::strcpy(h.nucleus[1], "13C");
    h.frequency[0] = 400.13f;
    h.frequency[1] = 100.61f;
    h.delay = 1.5f;
    h.acquisition_mode[0] = 1;
    h.acquisition_mode[1] = 1;
    h.averages = 16;
    h.writer_version = 20100128;
    for (auto& a : h.axis_type) a = 3;
    std::strcpy(h.date, "26:12:09:11:36");
    std::strcpy(h.uid, "UID-1");
    std::strcpy(h.name1, "benzene");
    std::strcpy(h.formula, "C6H6");
    std::strcpy(h.path, "/data/golden.nmr");
    h.domain[0] = 1;
    h.acq_order[1] = 1;
    h.acq_order[2] = 2;
    h.acq_order[3] = 3;
    h.acq_order[4] = 4;
    h.group_delay = 68;
    h.points[0] = 4;
    h.points[1] = 2;
    h.points[2] = 1;
    h.points[3] = 1;
    h.td[0] = 8;
    h.td[1] = 2;
    h.sweep_width[0] = 5000.0f;
    h.sweep_width[1] = 2000.0f;
    h.offset[0] = 100.0f;
    h.freq_tms = 400.13;
    h.chi = 1.0;
    std::strcpy(h.pulse_program, "zg30");
    std::strcpy(h.solvent, "CDCl3");
    std::strcpy(h.process_type, "2D_TPPI");
    h.pulse_length = 10.0f;
    h.pulse_angle = 30.0f;
    h.phase_A[0] = 12.5f;
    h.total_lb[0] = 0.3f;
    h.temperature = 298.0f;
    h.changer_slot = -1;
    h.d1_list[0] = 0.5f;
    h.d1_list[63] = 2.0f;
    return h;
}

using kavo_test::pinned_clock;
using kavo_test::PINNED_DATE;

struct closer {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using file_ptr = std::unique_ptr<std::FILE, closer>;

// Recording list owners, logging off with a pinned clock, scratch files in the test's folder.
inline void start_clean() {
    kavo_test::install_recording_list_owners();
    set_save_with_buffers(0);
    set_command_logging(0);
    set_cmd_log_reload(0);
    set_command_log_clock(pinned_clock);
    temp_file_path[0] = '\0';
}
inline void finish() {
    remove_list_owners();
    set_command_logging(0);
    set_cmd_log_reload(0);
    set_command_log_clock(nullptr);
}

class Type3Test : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        start_clean();
        header_at_128 = 0;
    }
    void TearDown() override {
        finish();
        TempDirTest::TearDown();
    }

    file_ptr open(const std::string& name, const char* mode) {
        return file_ptr(std::fopen(path(name).c_str(), mode));
    }

    // Writes the header of `h` into `name` and returns the file's bytes.
    std::string write_header(cdff_header& h, const std::string& name = "out.dx", int16_t compressed = 1,
                             int16_t native = 1, int* result = nullptr) {
        {
            file_ptr f = open(name, "wb");
            int r = write_JCAMPDXB_header(nullptr, f.get(), h, compressed, native);
            if (result) *result = r;
        }
        return kavo_test::read_file_bytes(path(name));
    }

    // A minimal type-3 file: title, marker, the given lines, the binary line, Ctrl-Z, `data`.
    std::string make_file(std::initializer_list<std::string> lines,
                          const std::string& data = std::string(8, '\0'),
                          const std::string& binary = "##BINARY(1)=8,IEEE32L\r\n\x1a") {
        std::string text = "##TITLE=t\r\n" + std::string(JCAMPDXB_MARKER) + "\r\n";
        for (const auto& l : lines) text += l + "\r\n";
        return text + binary + data;
    }

    // Writes `bytes` to `name`, recognises it and reads its header into `h`; the reader's result.
    int read_bytes(const std::string& bytes, cdff_header& h, const std::string& name = "in.dx") {
        kavo_test::write_file_bytes(path(name), bytes);
        file_ptr f = open(name, "rb");
        if (!JCAMPDXB_test(f.get())) return -1;
        return read_JCAMPDXB_header(f.get(), h);
    }
};

}  // namespace type3_test
