#include "analysis/state.h"

void reset_analysis_state() {}
