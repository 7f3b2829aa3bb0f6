// The new, empty data set of FN: the acquisition parameters of dimension 1 and the descriptive
// texts are typed into a dialog (FILENEWBOX) and the data set becomes one zeroed slice.
#pragma once

#include <string>

#include "data/cdff_header.h"

// Control ids of the dialog's fields.
enum : int {
    NEW_FILE_COMMENT = 367,
    NEW_FILE_DATE = 368,
    NEW_FILE_OFFSET = 369,
    NEW_FILE_POINTS = 370,
    NEW_FILE_FREQUENCY = 371,
    NEW_FILE_SWEEP_WIDTH = 372,
    NEW_FILE_USER = 373,
};

// The dialog's view of headerA: the fields as shown, each edit stored at once, Cancel putting
// back the values of the opening.
class new_file_state {
   public:
    explicit new_file_state(cdff_header& header);
    static const int* field_ids(int* count);
    // The field's text as shown ("%10.6f" for the frequency, "%6.1f" for sweep width and offset,
    // "%6ld" for the points); empty for an unknown id.
    std::string text(int id) const;
    // Stores the typed text (at most 79 characters). A point count that is no power of two
    // becomes the next one; a count beyond the largest power of two, or one whose data set would
    // not fit in memory, is refused with a message and the count stays. False for an unknown id.
    bool edit(int id, const char* text);
    void cancel();
    // OK: the header becomes that of a new 1D complex spectrum (frequency <= 0 becomes 100 MHz,
    // points <= 64 become 1024, sweep width <= 0 becomes 5000 Hz) and the data set one zeroed slice
    // of that many points. 1, or 0 when memory is short.
    int accept();

   private:
    cdff_header& header_;
    cdff_header kept_;
};
