/* A program of someone else's that uses kavo's two libraries through their C headers, built
   against an installed tree (tests/install/run.sh): the coder enciphers a line and deciphers it
   back, and Morvex translates a JCAMP-DX spectrum into a native file.
   use_libraries <input.dx> <output folder> */
#include <morvex.h>
#include <qel.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

static int coder_round_trip(void) {
    const char plain[] = "MyCarbonShiftTable\r\n1-D\t30.9\tU01\r\n";
    int enciphered[sizeof plain];
    size_t i;
    initialize_coder();
    for (i = 0; i < sizeof plain; ++i) enciphered[i] = code((unsigned char)plain[i]) & 0xFF;
    initialize_coder();
    for (i = 0; i < sizeof plain; ++i) {
        if (decode(enciphered[i]) != (unsigned char)plain[i]) {
            fprintf(stderr, "use_libraries: byte %zu deciphers wrongly\n", i);
            return 0;
        }
    }
    if (memcmp(plain, enciphered, 4) == 0) return 0;
    return 1;
}

static int translate(const char* input, const char* folder) {
    char in_path[512], out_path[512], temp_path[512], message[612];
    struct stat s;
    int16_t code_of_format;
    snprintf(in_path, sizeof in_path, "%s", input);
    snprintf(out_path, sizeof out_path, "%s/spectrum.dat", folder);
    snprintf(temp_path, sizeof temp_path, "%s/KAVOFILE.TMP", folder);
    message[0] = '\0';
    set_ImportAskNoQuestions(1);
    code_of_format = cdff_main(NULL, in_path, out_path, temp_path, 0, "JCAMP", message, 1, 0);
    if (code_of_format == 0) {
        fprintf(stderr, "use_libraries: Morvex refused %s: %s\n", input, message);
        return 0;
    }
    if (stat(out_path, &s) != 0 || s.st_size <= 0) {
        fprintf(stderr, "use_libraries: no native file at %s\n", out_path);
        return 0;
    }
    printf("%s -> %s (format %d): %s\n", in_path, out_path, code_of_format, message);
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: use_libraries <input.dx> <output folder>\n");
        return 2;
    }
    if (!coder_round_trip()) return 1;
    if (!translate(argv[1], argv[2])) return 1;
    return 0;
}
