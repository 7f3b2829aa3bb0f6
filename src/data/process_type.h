// The process type of a data set: which of the eight acquisition schemes its dimensions follow,
// the arrayed level each implies and the state behind the PROCESSTYPE dialog (the PT command and
// the dialog's run live in the shell).
#pragma once

#include "data/cdff_header.h"

// The arrayed level a process type implies: "1D" 0, "2D_MAGNITUDE" 1, the four other 2D words 2,
// "3D_GENERIC" 3, "4D_GENERIC" 4; an unknown text 0.
int process_type_level(const char* text);
// The name of an arrayed level as the status bar shows it ("Non-Arrayed" .. "4D Complex Arrayed").
const char* arrayed_level_name(int level);

// The PROCESSTYPE dialog's behaviour apart from its controls: one radio button (controls 541 to
// 548) per process type; a click stores the button's type at once; Cancel puts back the text the
// dialog found when it opened.
class process_type_dialog_state {
   public:
    struct button {
        int control;
        const char* type;
    };
    static const button buttons[PROCESS_TYPE_COUNT];

    // Validates the header's text and keeps a copy; a "1D" set whose `dataset` has more than one
    // point in dimension 4, 3 or 2 is given "4D_GENERIC", "3D_GENERIC" or "2D_MAGNITUDE" at once.
    // Returns the control to check and focus.
    int open(cdff_header& header, const cdff_header& dataset);
    // Stores the clicked button's type; 0 when `control` is not one of the eight.
    int click(int control);
    void cancel();
    // The control of the header's current type, or 0.
    int checked_control() const;

   private:
    cdff_header* header_ = nullptr;
    char kept_[PROCESS_TYPE_SIZE] = {};
};
