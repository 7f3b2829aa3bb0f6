// The 2D peak lists of other native files overlaid on the current 2D display: one letter per file
// at each of its peaks, optionally with the peak's label.
#pragma once

#include <cstdio>
#include <span>
#include <vector>

#include "data/services.h"
#include "data/sub_words.h"

struct compare_marker {
    char letter = 'A';
    double ppm1 = 0.0;
    double ppm2 = 0.0;
    double intensity = 0.0;
    double area = 0.0;
    char label[80] = {};
};

// COMPARE [-clear | -on | -off | -m letter] [file]: done (some words with a reply on the command
// line), or refused or failed with the reason.
outcome compare_2D_command(HWND window, const char* word);
std::span<const sub_word> compare_sub_words();
// Forgets every marker; the next file gets 'A' again. 1.
int free_compare_markers();
// Adds the "##$DP2" rows of the file's peak-list sections; 0 only when it cannot seek to the start.
int compare_read_header(char letter, std::FILE* file);
// Reads one peak-list section after its opening line; 0 on a short row or no memory.
int read_compare_markers(char letter, std::FILE* file);
int add_compare_marker(char letter, double ppm1, double ppm2, double intensity, double area,
                       const char* label);

const std::vector<compare_marker>& get_compare_markers();
int get_compare_shown();
char get_next_compare_letter();
void reset_compare_state();
