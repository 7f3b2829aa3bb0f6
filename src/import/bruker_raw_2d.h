// The rows of a raw Bruker 2D set (a ser beside acqu2s), whichever reader takes it: the scheme
// its parameter files record, the process type and with it the level the set arrives at, and the
// sign of its rows. Every reader of such a set goes through these, so that one ser gives one set.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "import/bruker_params.h"

class import_sample_rows;

// The process type of the indirect acquisition mode FnMODE (MC2 of the processing parameters is
// one less): 1 QF, 2 QSEQ, 3 TPPI, 4 States, 5 States-TPPI, 6 echo/anti-echo; null for any other
// value (0 is "undefined").
const char* bruker_process_type_of_fnmode(long fnmode);

// The scheme of a 2D set: ##$FnMODE of `acqu2s` decides, ##$MC2 of `proc2s` (the processing of
// the set) where FnMODE leaves it undefined; either file may be null, and both are read from
// their start. The process type is set when one of them names a scheme, else left as it is. A set
// of more than two dimensions (points of dimension 3 above 1) keeps its type: its rows are planes'
// rows, not pairs.
void bruker_take_indirect_scheme(cdff_header& header, std::FILE* acqu2s, std::FILE* proc2s);

// The delays of a series (the `experiment` folder's vdlist) into the D1 list, the relaxation times
// of its rows. Blank lines are passed over; a line that is no delay (a number, then at most a unit
// s, m or u) ends the list there, and delays after the 64th are not kept. Without a vdlist the
// list is left as it is.
void bruker_take_row_delays(const std::string& experiment, cdff_header& header, int64_t& nan_values);

// Writes the rows of a raw fid or ser (see bruker_write_raw_rows), the imaginary parts negated:
// the import stores the conjugate of the recorded signal. A phase-modulated t1 (QF, echo and
// anti-echo rows) turns with it; the cosine and sine rows of a States or States-TPPI pair are real
// in t1, so there the sine rows are negated too, to turn t1 as well.
int bruker_write_ser_rows(bruker_sample_reader& reader, const bruker_raw_layout& layout,
                          const cdff_header& header, int64_t rows, std::FILE* temp1, std::FILE* temp2,
                          import_sample_rows* held, const char* routine);
