/*
 * Maps process type texts to arrayed levels and keeps the dialog's state. open must come first,
 * since it stores the pointer to the caller's header that click and cancel write through. Edits
 * reach that header at once, so cancel has to write the kept text back.
 */
#include "data/process_type.h"

#include <cstring>

namespace {

// The arrayed level of each process type, in the order of `process_type_words`.
constexpr int process_type_levels[PROCESS_TYPE_COUNT] = {0, 1, 2, 2, 2, 2, 3, 4};

constexpr const char* level_names[] = {"Non-Arrayed", "Complex Arrayed", "PairWise Complex Arrayed",
                                       "3D Complex Arrayed", "4D Complex Arrayed"};

}  // namespace

int process_type_level(const char* text) {
    int i = process_type_index(text);
    return i < 0 ? 0 : process_type_levels[i];
}

const char* arrayed_level_name(int level) {
    // A level outside 0 to 4, such as 5, reads as "Non-Arrayed".
    return (level >= 0 && level <= 4) ? level_names[level] : level_names[0];
}

const process_type_dialog_state::button process_type_dialog_state::buttons[PROCESS_TYPE_COUNT] = {
    {541, "1D"},           {542, "2D_ECHOANTIECHO"}, {543, "2D_HYPERCOMPLEX"},
    {544, "2D_MAGNITUDE"}, {545, "2D_STATESTPPI"},   {546, "2D_TPPI"},
    {547, "3D_GENERIC"},   {548, "4D_GENERIC"},
};

int process_type_dialog_state::open(cdff_header& header, const cdff_header& dataset) {
    header_ = &header;
    // Kept before the guess below, so that cancel undoes the guess too.
    std::strcpy(kept_, header.validate_process_type());
    if (process_type_index(header.process_type) == 0) {
        // The highest dimension is tested first: points of 512, 128, 64, 1 give "3D_GENERIC",
        // though dimension 2 also has more than one.
        if (dataset.points[3] >= 2)
            header.set_process_type("4D_GENERIC");
        else if (dataset.points[2] >= 2)
            header.set_process_type("3D_GENERIC");
        else if (dataset.points[1] >= 2)
            header.set_process_type("2D_MAGNITUDE");
    }
    return checked_control();
}

int process_type_dialog_state::click(int control) {
    for (const auto& b : buttons) {
        if (b.control != control) continue;
        header_->set_process_type(b.type);
        return 1;
    }
    return 0;
}

void process_type_dialog_state::cancel() {
    header_->set_process_type(kept_);
}

int process_type_dialog_state::checked_control() const {
    // Before open there is no header: the index is -1, no button matches and 0 is returned.
    int index = header_ ? process_type_index(header_->process_type) : -1;
    for (const auto& b : buttons)
        if (index >= 0 && process_type_index(b.type) == index) return b.control;
    return 0;
}
