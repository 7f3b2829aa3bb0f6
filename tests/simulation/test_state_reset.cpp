// The simulation's reset puts every global of its state header back to the value the program
// starts with.
#include <gtest/gtest.h>

#include <vector>

#include "data/memory.h"
#include "simulation/state.h"
#include "support/state_reset.h"

namespace {

using kavo_test::owned_probe;

// The globals that own memory, filled as a search, a record read or a model build leaves them.
const std::vector<kavo_test::global_probe> owned = {
    owned_probe(
        "NDB_record", [] { NDB_record.assign(3, "_Record_# 1"); }, [] { return NDB_record.empty(); }),
    owned_probe(
        "NDB_fields", [] { NDB_fields.user = "someone"; }, [] { return NDB_fields == ndb_fields{}; }),
    owned_probe(
        "NDB_criteria", [] { NDB_criteria.shift[1] = "77.0"; },
        [] { return NDB_criteria == ndb_criteria{}; }),
    owned_probe(
        "hit_list",
        [] {
            hit_list.push_back({"CH3", "a", 21.5f, "ref", "CH4", "methane"});
        },
        [] { return hit_list.empty(); }),
    owned_probe(
        "water_state",
        [] {
            water_state.lifetime = 1.0f;
            water_state.data.assign(8, fcomplex(1.0f, 2.0f));
        },
        [] { return water_state == water_state_t{}; }),
    owned_probe(
        "QEL_FID", [] { QEL_FID = alloc_cvector(16); }, [] { return QEL_FID == nullptr; }),
    owned_probe(
        "QEL_spectrum", [] { QEL_spectrum = alloc_cvector(16); }, [] { return QEL_spectrum == nullptr; }),
};

KAVO_STATE_RESET_TEST(SimulationStateReset, KAVO_SIMULATION_RESET_GLOBALS, reset_simulation_state, owned)

}  // namespace
