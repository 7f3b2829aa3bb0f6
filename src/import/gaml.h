// GAML files (code 82): XML text whose NMR trace carries its values as base64 text of
// little-endian 32-bit floats. The file is read line by line and token by token, not by an XML
// parser: parameter elements stand each on one line (name, label, group, value, in that order), the
// trace named "real" of technique "NMR" holds the NMR parameters up to NMREND, then the abscissa
// (its unit, seconds or ppm, decides the domain) and two ordinate blocks (Ydata), the real and the
// imaginary parts of a spectrum, or the imaginary and the real parts of a time signal.
#pragma once

#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"

// Nonzero when the file's first line is an XML declaration and its second starts a GAML element.
int GAML_Test(std::FILE* file);
// Fills the header from the parameters and the abscissa and leaves the file at the base64 text of
// the first ordinate block. 1, or 0 (a seek failure said in a warning).
int GAML_Parm(std::FILE* file, cdff_header& header, std::string& reason, int64_t& nan_values);
// Decodes the two ordinate blocks into the scratch files. 1, or 0 (a refusal said in a warning).
int GAML_Data(std::FILE* file, std::FILE* temp1, std::FILE* temp2, cdff_header& header, std::string& reason,
              int64_t& nan_values);

// What one line is: 1 a parameter element (its four texts in the outputs), 2 the start of the
// trace named "real" of technique "NMR", 0 anything else. The outputs are emptied first.
int GAML_parameter(const char* line, std::string& name, std::string& label, std::string& group,
                   std::string& value);
// Reads up to `stop`, which is consumed and not stored; at most 255 characters are kept. 1 when
// the stop character came, 0 at the end of the file.
int GAML_token(std::FILE* file, std::string& buffer, char stop);
// Finds the next ordinate block and stands after the tag of its values (its text in `values_tag`,
// when given). 1, or 0 when none follows.
int GAML_Ydata(std::FILE* file, std::string* values_tag = nullptr);

// The translator of code 82 and its step in the detection chain.
int translate_gaml(import_job& job);
int16_t detect_gaml(detect_context& context);
