// Owners of the saved lists for tests of the readers and writers: each says it holds something
// when told, writes an empty section in the form asked, and reads its section up to the end line,
// noting the call. The buffer list notes its calls and writes one description line. The
// calculated spectrum of the line fit is a vector the test fills.
#pragma once

#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/list_sections.h"
#include "data/text_util.h"

namespace kavo_test {

struct recorded_list_owners {
    // Lists that "have content": their writers then write a two-line section.
    bool content[LIST_KINDS] = {};
    bool buffers = false;
    // The section readers called, in order, by the section's first word without "##$"
    // ("PEAKLIST", "INTEGRALS", "MO_LIST", "NOTE_START", "INSERT_START"), and the buffer calls
    // ("clear", "pending 0/1", "keyword <rest>").
    std::vector<std::string> calls;
    std::vector<fcomplex> spectrum;  // empty: the line fit has no calculated spectrum
    int spectrum_fills = 0;

    bool& has(list_kind kind) { return content[static_cast<int>(kind)]; }
};

inline recorded_list_owners& list_owners() {
    static recorded_list_owners record;
    return record;
}

namespace list_owner_detail {

template <list_kind K>
int has_content() {
    return list_owners().has(K) ? 1 : 0;
}

template <list_kind K>
int write(std::FILE* file, int form) {
    return write_text(file, list_section_start(K, form)) && write_text(file, "\r\n") &&
           write_text(file, list_section_end(K, form)) && write_text(file, "\r\n");
}

template <list_kind K>
int read(HWND, std::FILE* file, int form) {
    const std::string start = list_section_start(K, form);
    list_owners().calls.push_back(start.rfind("##$", 0) == 0 ? start.substr(3) : start);
    const char* end = list_section_end(K, form);
    char line[201];
    while (read_file_line(line, 200, file))
        if (strncasecmp(line, end, std::char_traits<char>::length(end)) == 0) return 1;
    return 0;
}

template <list_kind K>
list_section_owner owner() {
    return {has_content<K>, write<K>, read<K>};
}

}  // namespace list_owner_detail

// Installs the recording owners of every list, the buffer list and the calculated spectrum, with
// an empty record.
inline void install_recording_list_owners() {
    using namespace list_owner_detail;
    list_owners() = recorded_list_owners{};
    install_list_section(list_kind::peak_list, owner<list_kind::peak_list>());
    install_list_section(list_kind::integrals, owner<list_kind::integrals>());
    install_list_section(list_kind::meta_objects, owner<list_kind::meta_objects>());
    install_list_section(list_kind::notes, owner<list_kind::notes>());
    install_list_section(list_kind::inserts, owner<list_kind::inserts>());
    buffer_list_owner b;
    b.has_buffers = [] { return list_owners().buffers ? 1 : 0; };
    b.write_keywords = [](std::FILE* file) -> int {
        return write_text(file, "##$BUFFER=1=comment=recorded\r\n");
    };
    b.clear = [] { list_owners().calls.push_back("clear"); };
    b.set_data_pending = [](int pending) {
        list_owners().calls.push_back("pending " + std::to_string(pending));
    };
    b.read_keyword = [](char* rest) {
        list_owners().calls.push_back(std::string("keyword ") + rest);
        return 1;
    };
    b.read_data = [](std::FILE*) { return 1; };
    b.write_data = [](std::FILE*) { return 1; };
    install_buffer_list(b);
    install_calculated_spectrum({[] {
                                     ++list_owners().spectrum_fills;
                                     return list_owners().spectrum.empty() ? 0 : 1;
                                 },
                                 [] {
                                     auto& s = list_owners().spectrum;
                                     return s.empty() ? static_cast<fcomplex*>(nullptr) : s.data();
                                 }});
}

}  // namespace kavo_test
