// Stand-ins for services of subsystems that are not built yet, used by the type-3 header and the
// command log: the lists saved in "##$" sections (display, analysis) and the version number.
// Each stand-in goes when its owner lands. The record below lets tests give the lists
// content and see what the readers were handed.
#pragma once

#include <string>
#include <vector>

struct type3_standin_record {
    // Lists that "have content": their writers then write a two-line section.
    bool peak_list = false, integrals = false, meta_list = false, notes = false, inserts = false;
    bool buffers = false;
    // The section readers called, in order ("PEAKLIST", "INTEGRALS", "MO_LIST", "NOTE", "INSERT"),
    // and the buffer calls ("clear", "pending 0/1", "keyword <rest>").
    std::vector<std::string> calls;
    // Shell side.
};

type3_standin_record& type3_standins();
