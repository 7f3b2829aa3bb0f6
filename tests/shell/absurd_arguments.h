// Command lines whose words are absurd for the command: a text where a number belongs, a number
// that is not finite or lies outside what the command takes, a word too many or too few. Each is
// refused with its reason and changes nothing. The batch road (tests/e2e) and the typed road
// (tests/shell) run the same table on the same small 2D set.
#pragma once

#include <string>
#include <vector>

#include "import/native_fixture.h"

namespace kavo_test {

struct absurd_argument {
    std::vector<std::string> before;  // lines run after File A is read, before the refused one
    std::string line;                 // the refused command line
    std::string reason;               // why: the reply without its leading blanks
    bool statement = false;           // a macro statement, which only a macro runs
};

// The points of each slice and the slices of the set the cases work on.
inline constexpr int ABSURD_POINTS = 64;
inline constexpr int ABSURD_SLICES = 8;

// The set as a native file: 8 slices of 64 complex points, each slice a decaying signal of its own.
inline std::string absurd_arguments_file() {
    native_file file(256, ABSURD_POINTS, ABSURD_SLICES);
    for (int s = 0; s < ABSURD_SLICES; ++s) {
        std::vector<float> words;
        for (int k = 0; k < ABSURD_POINTS; ++k) {
            words.push_back(float((s + 1) * 100 - k));
            words.push_back(float(k % 7 - s));
        }
        file.add_float_row(words);
    }
    return file.bytes();
}

inline std::vector<absurd_argument> absurd_arguments() {
    const std::string float_range = " is outside -3.40282e+38 to 3.40282e+38";
    const std::vector<std::string> arrayed = {"ARRAY complex,"};
    return {
        {{}, "NS 0", "-- Usage NS [ Jacobi / QL ]"},
        {{}, "NS QL 5", "NS: one word too many, \"5\""},
        {{}, "JJC R abc", "JJC: \"abc\" is not a number"},
        {{}, "JJC P", "- missing second argument"},
        {{}, "JJH R 1-nan", "JJH: \"nan\" is not a number"},
        {{}, "VS 0", "VS: one word too many, \"0\""},
        {{}, "hdrsearch abc", "Usage - hdrsearch <Search Field> <Search Sub-String>"},
        {{}, "Water freq abc", "water freq: \"abc\" is not a number"},
        {{}, "Water 1e308", "water: 1e308" + float_range},
        {{}, "Ernst 1 nan", "ERNST: \"nan\" is not a number"},
        {{}, "Ernst 0 1", "- Error, Total Recycle Time (TR) must be above 0"},
        {{}, "Exchange 1 2 abc 4", "Exchange: \"abc\" is not a number"},
        {{}, "Exchange 1 2", "-- Useage: exchange <freq1> <freq2> <lifetime> <linewidth>"},
        {{}, "AL 0", "AL: one word too many, \"0\""},
        {{}, "AS -1", "AS: one word too many, \"-1\""},
        {{}, "B1 2147483647", "B1: one word too many, \"2147483647\""},
        {{}, "B2 abc", "B2: one word too many, \"abc\""},
        {{}, "SOLVENT D2O 5", "SOLVENT: one word too many, \"5\""},
        {{}, "NF a", "Could not find second file name as command line argument."},
        {{}, "NF a b c", "NF: one word too many, \"c\""},
        {{}, "ED 2 abc", "ED: one word too many, \"abc\""},
        {{}, "ED 1 5 abc", "ED: one word too many, \"abc\""},
        {{}, "ED 2x", "ED: \"2x\" is not a whole number"},
        {{}, "FX -p base.txt abc", "FX: one word too many, \"abc\""},
        {{}, "DIR2 . abc", "DIR2: one word too many, \"abc\""},
        {{}, "LC set.dat abc", "LC: one word too many, \"abc\""},
        {{}, "ACQORDER 1 2 3 4 5", "ACQORDER: one word too many, \"5\""},
        {{}, "SF1 0x10", "SF1 or SF or F1 <value>"},
        {{}, "SW1 1p3", "SW1 or SW or W1 <value>"},
        {{}, "Water off 5", "water off: one word too many, \"5\""},
        {{}, "Interleave a.dat b.dat c.dat", "Interleave: one word too many, \"c.dat\""},
        {{}, "CA 1", "CA: one word too many, \"1\""},
        {{}, "ZZ x", "ZZ: one word too many, \"x\""},
        {{}, "JT nan", "JT: one word too many, \"nan\""},
        {{}, "D1 abc 1", "D1: \"abc\" is not a number"},
        {{}, "D1 1", "- missing increment value"},
        {{}, "D1 0 1e308", "D1: 1e308" + float_range},
        {{}, "D1 0 1 2.5", "D1: \"2.5\" is not a whole number"},
        {{}, "Y2 0", "Y2: one word too many, \"0\""},
        {{}, "SN 1", "SN: one word too many, \"1\""},
        {{}, "CH abc", "CH: one word too many, \"abc\""},
        {{}, "SZ 0", "SZ: one word too many, \"0\""},
        {{}, "SH -1", "SH: one word too many, \"-1\""},
        {{}, "SUM abc", "SUM: \"abc\" is not a whole number"},
        {{}, "SUM 3 9", "SUM: 3 to 9 is not a range of 1 to 8"},
        {{}, "SUM 1 8 2", "SUM: one word too many, \"2\""},
        {{}, "XT 0", "Usage - extract -2 [StartSlice] [EndSlice]"},
        {arrayed, "XT -2 1 abc", "XT -2: \"abc\" is not a whole number"},
        {{}, "COMPARE -1", "Usage - 2Dcompare < -clear, -on, -off, [-m letter] [filename] >"},
        {{}, "COMPARE -m 0 peaks.dat", "COMPARE: \"0\" is not a marker letter"},
        {arrayed, "inadequate 0", "- Usage: inadequate [diagonal]"},
        {{}, "Plane abc", "Plane: \"abc\" is not a whole number"},
        {{}, "SETX nan", "SETX: \"nan\" is not a whole number"},
        {{}, "SETX", "Usage:  SetX [X index value]"},
        {arrayed, "tilt c abc", "TILT c: \"abc\" is not a number"},
        {arrayed, "tilt 1e308", "TILT: 1e308" + float_range},
        {{}, "burg 0", "burg: 0 leaves no prediction coefficient"},
        {{}, "burg -1", "burg: -1 leaves no prediction coefficient"},
        {{}, "burg p abc", "burg power: \"abc\" is not a whole number"},
        {arrayed, "ZeroDiagonal nan", "ZeroDiagonal: \"nan\" is not a whole number"},
        {arrayed, "ZeroDiagonal abc", "ZeroDiagonal: \"abc\" is not a whole number"},
        {arrayed, "ZeroDiagonal 2147483647", "ZeroDiagonal: 2147483647 is outside 0 to 64"},
        {arrayed, "ZeroDiagonal 1e308", "ZeroDiagonal: 1e308 is outside 0 to 64"},
        {{}, "SET Integral abc 2", "SET Integral: \"abc\" is not a number", true},
        {{}, "SET Integral 1e308 2", "SET Integral: 1e308" + float_range, true},
        {{}, "SET Integral 4.7 2 nan", "SET Integral: \"nan\" is not a number", true},
    };
}

}  // namespace kavo_test
