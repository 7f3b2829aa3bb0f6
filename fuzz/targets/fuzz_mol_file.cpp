// The mol-file reader: the bytes as a mol file, read into a molecule with its rings, then the
// list emptied again. The ring walk traces itself into the folder too, so its log is fuzzed with it.
#include <cstdio>
#include <string>
#include <string_view>

#include "data/path_util.h"
#include "data/services.h"
#include "data/state.h"
#include "simulation/molecules.h"
#include "simulation/state.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = [] {
        reset_data_state();
        reset_simulation_state();
        kavo_fuzz::prepare_reader_process();
        return true;
    }();
    (void)prepared;
    const std::string& folder = kavo_fuzz::fresh_folder();
    std::snprintf(data_dir, PATH_SIZE, "%s", folder.c_str());
    kavo_fuzz::write_file(folder, "m.mol", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string path = folder + "m.mol";
    set_debug_messages(size % 2);
    if (read_mol_file_at(path.c_str())) {
        Molecule& m = *get_current_molecule();
        compute_molecule_frame(m, current_molecule_view());
        fit_molecule_to_rect(10, 20, 10, 10);
    }
    free_molecule_list();
    return 0;
}
