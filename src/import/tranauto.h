// The program's import driver: the one entry of the import road, which the import command and
// the opening of a foreign file take, and its two options. (The import library has a driver of
// its own over the same translators: importlib/library_driver.h.)
#pragma once

#include <cstdint>

#include "data/cdff_header.h"
#include "platform/window_handle.h"

// Translates the file at `in_path` into a native file at `out_path` and returns the format code
// (1 to 83), or 0 after a failure. `keyword` names the format (empty: detect it; "SR1" asks for
// the real and imaginary parts to be exchanged). `in_path` comes back as a full path and
// `out_path` may be renamed (both buffers hold IMPORT_PATH_SIZE characters). The scratch files go
// to the folder of `temp_path`. `message` (IMPORT_MESSAGE_SIZE characters) receives the start
// message or the reason of a failure. `no_questions` overwrites an existing output of a translated
// format without asking; `header_dump` lets translators dump the foreign header.
int16_t cdff_main(HWND owner, char* in_path, char* out_path, const char* temp_path, int16_t unused,
                  const char* keyword, char* message, int16_t no_questions, int16_t header_dump);

// cdff_main for a caller that reads the output at once: the rows of a translated import are also
// handed over to that read (data/handed_rows.h), which then need not read them from the file.
// The caller drops them (drop_handed_rows) once the read is done. An output in `scratch_folder`
// (null or empty: none) is a scratch file of the caller's run: it is not flushed to the disk.
int16_t cdff_main_handing_rows(HWND owner, char* in_path, char* out_path, const char* temp_path,
                               const char* keyword, char* message, int16_t no_questions, int16_t header_dump,
                               const char* scratch_folder = nullptr);

// What a translation left beside its native file, for a caller that checks how the translator
// read its input: the record it filled, as the output stage left it, and the order of the parts.
struct translation_result {
    cdff_header header{};
    int16_t ri_order = -1;
};
// cdff_main that also gives back what the translation left (whatever the outcome; a call that
// chose no format leaves the record as a fresh one).
int16_t cdff_main_giving(HWND owner, char* in_path, char* out_path, const char* temp_path,
                         const char* keyword, char* message, int16_t no_questions, int16_t header_dump,
                         translation_result& result);

// Nonzero: the real and imaginary parts of every translated import are exchanged.
void set_bRI(int16_t flag);
int16_t get_bRI();
// Nonzero: an existing output file is overwritten without the question. Returns the flag.
int16_t set_ImportAskNoQuestions(int16_t flag);
int16_t get_ImportAskNoQuestions();
