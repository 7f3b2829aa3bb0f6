// The header record of a data set: sizes, acquisition parameters, processing state and texts.
// Index 0 of every per-dimension array is dimension 1.
#pragma once

#include <climits>
#include <cstdint>

constexpr int MAX_DIMENSIONS = 4;
constexpr int D1_LIST_SIZE = 64;
constexpr int TEXT_SIZE = 128;
// Room of every stored file name and folder, terminator included: the platform's own limit, so
// any path the system can open can be kept; a longer one is refused where it is composed.
constexpr int PATH_SIZE = PATH_MAX;
constexpr int PROCESS_TYPE_SIZE = 80;
constexpr int SPECTROMETER_SIZE = 80;
constexpr int CODE_SIZE = 40;
constexpr int NUCLEUS_NAME_MAX = 40;

struct cdff_header {
    float acq_time[4] = {};
    int16_t axis_type[4] = {};
    float hz_per_mm[3] = {11.0f, 11.0f, 11.0f};
    int16_t acquisition_mode[4] = {};
    int32_t data_offset = 0;
    float first_point_delay = 0;
    int32_t decimation = 0;
    int16_t domain[4] = {};
    int32_t header_word5 = 0;
    int32_t dsp_firmware = 0;
    int32_t group_delay = 0;
    int32_t header_length = 0;
    int32_t hdr_type = 0;
    int32_t variant_word = 0;
    int32_t dimensions = 0;
    float offset[4] = {};
    int32_t group_word19[4] = {};
    float frequency[4] = {};
    float sweep_width[4] = {};
    float total_lb[4] = {};
    int32_t group_word20[4] = {};
    int32_t points[4] = {};
    int32_t td[4] = {};
    float phase_A[4] = {};
    float phase_B[4] = {};
    float phase_C[4] = {};
    int32_t receiver_gain = 0;
    int32_t averages = 0;
    int32_t scans_to_do = 0;
    float pulse_length = 0;
    float pulse_angle = 0;
    float delay = 0;
    double freq_tms = 0;
    double chi = 0;
    float d1_list[D1_LIST_SIZE] = {};
    float temperature = 0;
    int32_t changer_slot = 0;
    int32_t tailer_flag = 0;
    int32_t writer_version = 0;
    char date[TEXT_SIZE] = {};
    char name1[TEXT_SIZE] = {};
    char name2[TEXT_SIZE] = {};
    char name3[TEXT_SIZE] = {};
    char path[PATH_SIZE] = {};
    char formula[TEXT_SIZE] = {};
    char comment[TEXT_SIZE] = {};
    char user[TEXT_SIZE] = {};
    char solvent[TEXT_SIZE] = {};
    char pulse_program[TEXT_SIZE] = {};
    char process_type[PROCESS_TYPE_SIZE] = {};
    char nucleus[4][TEXT_SIZE] = {};
    int32_t acq_order[5] = {};
    char spectrometer[SPECTROMETER_SIZE] = {};
    char access_code[CODE_SIZE] = {};
    char uid[CODE_SIZE] = {};

    // Sweep width of dimension 1-4 (any other value: 1) as a positive number; 1 when it is 0.
    float get_SW(int dimension) const;
    // Acquisition mode (0 real, 1 complex, 2 sequential) of dimension 1-4 (other values: 1).
    int get_acquisition_mode(int dimension) const;
    // Seconds between points: 1/SW, or 1/(2 SW) for a real (mode 0) dimension.
    double get_dwell_time(int dimension) const;
    // Stores `text` as the process type, cut to 79 characters.
    void set_process_type(const char* text);
    // Replaces a process type that is none of the eight words by "1D"; returns the stored text.
    const char* validate_process_type();

    bool operator==(const cdff_header&) const = default;
};

// The process-type words in index order: 0 "1D", 1 "2D_MAGNITUDE", 2..5 the pairwise 2D kinds,
// 6 "3D_GENERIC", 7 "4D_GENERIC".
constexpr int PROCESS_TYPE_COUNT = 8;
extern const char* const process_type_words[PROCESS_TYPE_COUNT];
// Index 0..7 of a process-type word (compared without regard to case), or -1 for any other text.
int process_type_index(const char* text);

// Stores `name` as the nucleus of dimension n (2, 3 or 4; any other n means 1). A name longer
// than 40 characters is first cut to 39, in the caller's text.
void set_nucleus_name(cdff_header& header, char* name, int n);

// Index 0..3 of dimension 1..4; anything else selects dimension 1.
inline int dimension_index(int dimension) {
    return (dimension >= 1 && dimension <= MAX_DIMENSIONS) ? dimension - 1 : 0;
}
