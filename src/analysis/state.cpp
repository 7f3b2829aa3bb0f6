/*
 * Sets three analysis settings directly and has every other part put back its own state through
 * that part's reset function, so a part with new state needs its reset called here too.
 */
#include "analysis/state.h"

#include "analysis/as_buffer.h"
#include "analysis/auto_integrate.h"
#include "analysis/buffers.h"
#include "analysis/calculator.h"
#include "analysis/compare_2d.h"
#include "analysis/cursor_values.h"
#include "analysis/data_table.h"
#include "analysis/exchange.h"
#include "analysis/histogram.h"
#include "analysis/integrals.h"
#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/lorentzian_fit.h"
#include "analysis/mrq.h"
#include "analysis/peak_list.h"
#include "analysis/relaxation.h"
#include "analysis/resonance.h"
#include "analysis/settings.h"

void reset_analysis_state() {
    // This value and the label position below have to agree with the start values noted in
    // state.h, or a reset would differ from a fresh start.
    MH = 20.0f;
    ID_label_position = 1;
    calculation_type = 0;
    set_peak_labels_on(0);
    reset_cursor_values();
    reset_peak_list_state();
    reset_integral_state();
    reset_AI_state();
    reset_histogram_state();
    reset_relaxation_state();
    reset_line_fit_state();
    reset_line_fit_names();
    reset_resonance_state();
    reset_lfit_state();
    reset_buffer_state();
    reset_AS_state();
    reset_data_table_state();
    reset_exchange_state();
    reset_mrq_state();
    reset_compare_state();
    reset_calculator();
}
