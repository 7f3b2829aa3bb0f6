// Builders of small JCAMP-DX files for the import tests: XYDATA tables and NTUPLES pages laid out
// as the program's own exports and other writers lay them out, and a fixture that imports them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_bruker_fixture.h"

namespace kavo_test {

using lines = std::vector<std::string>;

// The header lines, comment lines up to the 20 lines that the test reads, then the body; CR LF.
inline std::string jcamp_text(const lines& header, const lines& body) {
    std::string text;
    for (const auto& line : header) text += line + "\r\n";
    for (size_t n = header.size(); n < 20; ++n) text += "$$ header line " + std::to_string(n) + "\r\n";
    for (const auto& line : body) text += line + "\r\n";
    return text;
}

// An XYDATA file: title, version and class, `labels`, then the (X++(Y..Y)) table of `data`.
inline std::string xydata_file(const lines& labels, const lines& data,
                               const std::string& table = "(X++(Y..Y))") {
    lines header{"##TITLE= test spectrum", "##JCAMP-DX= 5.01", "##DATA CLASS= XYDATA"};
    header.insert(header.end(), labels.begin(), labels.end());
    lines body{"##XYDATA= " + table};
    body.insert(body.end(), data.begin(), data.end());
    body.push_back("##END=");
    return jcamp_text(header, body);
}

// One NTUPLES page: its table, "(X++(R..R))" or "(X++(I..I))", and its data lines.
struct page {
    std::string table;
    lines data;
};

inline page real_page(lines data) {
    return {"(X++(R..R))", std::move(data)};
}
inline page imaginary_page(lines data) {
    return {"(X++(I..I))", std::move(data)};
}

// An NTUPLES file as the NTUPLES export writes it: a comment naming each page, "##PAGE= N=k",
// the ##DATA TABLE line and the data, then the end lines.
inline std::string ntuples_file(const lines& labels, const std::vector<page>& pages,
                                const std::string& type = "NMR SPECTRUM") {
    lines header{"##TITLE= test set", "##JCAMP-DX= 5.0  $$Exported KAVO Data File", "##DATA TYPE= " + type,
                 "##DATA CLASS= NTUPLES"};
    header.insert(header.end(), labels.begin(), labels.end());
    lines body{"##NTUPLES=" + type};
    for (size_t k = 0; k < pages.size(); ++k) {
        const bool real = pages[k].table == "(X++(R..R))";
        body.push_back(std::string("$$ ") + (real ? "Real" : "Imaginary") + " data points for slice " +
                       std::to_string(k / 2 + 1));
        body.push_back("##PAGE= N=" + std::to_string(k + 1));
        body.push_back("##DATA TABLE=" + pages[k].table + ",XYDATA");
        body.insert(body.end(), pages[k].data.begin(), pages[k].data.end());
    }
    body.push_back("##END NTUPLES=" + type);
    body.push_back("##END= ");
    return jcamp_text(header, body);
}

class JcampImportTest : public BrukerImportTest {
   protected:
    // Writes `text` as `name` and imports it.
    int16_t import_text(const std::string& text, const char* keyword = "",
                        const std::string& name = "spectrum.dx") {
        put(name, text);
        services().reset();
        return import(name, keyword);
    }

    std::vector<float> real_parts() const {
        std::vector<float> values;
        for (auto p : output_points()) values.push_back(p.real());
        return values;
    }
    std::vector<float> imaginary_parts() const {
        std::vector<float> values;
        for (auto p : output_points()) values.push_back(p.imag());
        return values;
    }
};

}  // namespace kavo_test
