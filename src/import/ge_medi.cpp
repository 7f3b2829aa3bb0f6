// GE MEDI import.
//
// Tags and protocol keys as in the Siemens spectroscopy file (siemens.h), searched in the part
// before the last 8192 bytes: a part longer than 50000 bytes is no such file, and the parameters
// are looked for in at most its first 100000 bytes. The samples are the last 8192 bytes, as in the
// Siemens file: 1024 pairs of 32-bit little-endian floats, imaginary part first. Tests:
// tests/import/test_siemens.cpp.
#include "import/ge_medi.h"

#include <algorithm>

#include "data/services.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/sample_pairs.h"
#include "import/siemens.h"

namespace {

constexpr int64_t TEST_REGION_LIMIT = 50000;
constexpr int64_t PARAMETER_REGION_LIMIT = 100000;

constexpr protocol_key GE_MEDI_KEYS[] = {
    {"tProtocolName", protocol_key::text},
    {"lAverages", protocol_key::averages},
    {"alTE[0]", protocol_key::echo_time},
    {"sTXSPEC.lFrequency", protocol_key::frequency},
    {"sRXSPEC.alDwellTime[0]", protocol_key::dwell_time},
};

}  // namespace

int16_t detect_ge_medi(detect_context& c) {
    return is_tag_file_of(*c.probe, "GE MEDI", TEST_REGION_LIMIT) ? CODE_GEMEDI : 0;
}

int translate_ge_medi(import_job& job) {
    if (!read_tag_file(job, {"GE MEDI", "GE MEDI", PARAMETER_REGION_LIMIT, GE_MEDI_KEYS,
                             std::size(GE_MEDI_KEYS), "GEMEDI_Parm"}))
        return 0;
    // The file ends in one row of 1024 points: (imaginary, real) pairs.
    return copy_sample_block(job, {.first_to_temp2 = true}, "GEMEDI_Data");
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format ge_medi_codes[] = {
    {.code = CODE_GEMEDI,
     .message_ending = "of GE MEDI MRi Spectroscopy data.",
     .data_system = "GE MEDI Import",
     .translate = translate_ge_medi},
};

constexpr detect_entry ge_medi_detection[] = {
    {detect_stage::content, detect_place::ge_medi, "GE MEDI", detect_ge_medi, step_final | step_program_only},
};

}  // namespace

extern constinit const format_record ge_medi_format{"GE MEDI", kept_rows<ge_medi_codes>,
                                                    kept_rows<ge_medi_detection>};
