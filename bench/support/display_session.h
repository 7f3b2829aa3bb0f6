// What a display benchmark needs around its data set: the offscreen application, the fonts and
// the pens; on leaving, the data set freed and the pens and fonts deleted.
#pragma once

#include "data/dataset.h"
#include "data/slice.h"
#include "display/fonts.h"
#include "display/pens.h"
#include "platform/headless.h"

namespace kavo_bench {

struct display_session {
    display_session() {
        headless::start_application();
        init_fonts();
        create_pens(1);
        headerA = cdff_header{};
    }
    ~display_session() {
        show.cvNMRdata = nullptr;
        free_arrayed_data();
        set_arrayed_level(LEVEL_NONE);
        delete_pens();
        delete_fonts();
    }
    display_session(const display_session&) = delete;
    display_session& operator=(const display_session&) = delete;
};

}  // namespace kavo_bench
