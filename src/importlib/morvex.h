/* The import library's interface for the programs that load it: three functions with C linkage,
   exported under their plain names. 16-bit arguments and results are signed. Calls must not
   overlap; the two settings last until they are set again or the library is unloaded. */
#ifndef KAVO_MORVEX_H
#define KAVO_MORVEX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Converts one foreign NMR data file into a native data file and returns the code of its format,
   0 on failure.
   owner:          the window that owns the questions, or null (the library asks none: a question
                   takes its safe answer, which ends the conversion).
   input_path:     the file (for formats kept in a folder, the data file inside it); a writable
                   buffer of at least 512 bytes that receives the file's full path (at most 511
                   characters).
   output_path:    the native file to write; a writable buffer of 512 bytes, whose name part the
                   library replaces for the formats kept in a folder.
   temp_path:      a path whose folder receives the scratch files CDFF1.TMP, CDFF2.TMP and
                   CDFF3.TMP; they are deleted before the call returns.
   reserved:       not used.
   format_keyword: the format's keyword in any letter case; an empty text, an unknown word, "SR0"
                   or "SR1" asks for detection ("SR1" also exchanges real and imaginary parts).
   message:        receives the start text or the reason of a failure; it must hold the full path
                   and 100 more bytes.
   no_questions:   non-zero replaces an existing translated output without asking.
   header_dump:    non-zero lets the translators dump the foreign header to text files. */
int16_t cdff_main(void* owner, char* input_path, char* output_path, const char* temp_path, int16_t reserved,
                  const char* format_keyword, char* message, int16_t no_questions, int16_t header_dump);

/* Non-zero: an existing output file is replaced without the overwrite question. Returns `on`. */
int16_t set_ImportAskNoQuestions(int16_t on);

/* Non-zero: the real and imaginary parts of every translated file are exchanged. Returns `on`. */
int16_t set_bRI(int16_t on);

#ifdef __cplusplus
}
#endif

#endif
