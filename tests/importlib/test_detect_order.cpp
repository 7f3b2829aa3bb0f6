// The order of the detection chains decides every file that more than one test would accept: the
// steps of the program's chain and of the library's, stage by stage, with what each does with the
// code it finds, exactly as they run.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "import/import_detect.h"
#include "importlib/library_detect.h"

namespace {

// What a step does: skipped once a code is set (unset_...), and whether its code ends the stage
// (..._final) or a later step may replace it (..._weak).
enum kind { final, weak, unset_final, unset_weak };
// One expected row of a chain. The reason is compared as text with the one in the real step, so
// rewording a step there means changing its row here too.
struct step {
    const char* reason;
    kind how;
};

// clang-format off
const step program_path[] = {
    {"XWinNMR or TopSpin parameter files", unset_final},
};

// Every row here is unset_final: the first step to find a code ends the stage, so a folder that
// fits two rows goes to the earlier one.
const step program_names[] = {
    {"fid beside acqus: Bruker text or X32 parameters", unset_final},
    {"fid or phasefile beside procpar: Varian", unset_final},
    {"1r beside acqus or procs", unset_final},
    {"ser beside acqu2s", unset_final},
    {"WinNMR data and parameter files of one name", unset_final},
    {"d beside pb, data beside proc and acq: Chemagnetics", unset_final},
    {".sdat beside its .spar: Philips type II", unset_final},
};

// Here the kinds matter as much as the order. A code from the weak MacFID step can still be
// replaced by a later final step such as NMRi, but it makes the unset_final Bruker Aspect step be
// skipped. GE Omega one-file is final without the unset condition, so it can also replace a code
// left by the header word or native key word steps before it.
const step program_content[] = {
    {"fid without extension: Varian, or a renamed native file", final},
    {"Analogic, with its .ANM file", final},
    {"AII Felix header", final},
    {"ATI file", final},
    {"JCAMP-DX", final},
    {"GAML", final},
    {"GE Medical Systems", final},
    {"MacFID and MacNMR", weak},
    {"Tecmag NT-NMR", weak},
    {"NMRi", final},
    {"ACR-NEMA image", final},
    {"DDF raw CSI", final},
    {"Philips MR", final},
    {"JEOL Lambda", final},
    {"JEOL ALS", final},
    {"JEOL Alpha", final},
    {"JEOL Delta", final},
    {"Azara", final},
    {"Bruker Aspect magic word", unset_final},
    {"Hitachi R-1500", final},
    {"Siemens spectroscopy", final},
    {"Siemens RDA", final},
    {"GE MEDI", final},
    {"Elcint", final},
    {"Philips type II", final},
    {"LYBRICS", final},
    {"JEOL FXQ", final},
    {"IRIS Felix", final},
    {".GXD beside .gxp: JEOL", final},
    {".BIN beside .hdr: JEOL generic export", final},
    {".MRD: SMIS", final},
    {".PCT: Process Control Technology", final},
    {"Nicolet or GE 1280 header word", weak},
    {"the same word in a NicNet copy", unset_weak},
    {"native key word", unset_weak},
    {"GE Omega one-file", final},
    {"GE Omega two-file: header beside a power-of-two data file", unset_final},
    {"Galactic SPC", unset_final},
};

const step library_path[] = {
    {"XWinNMR or TopSpin parameter files beside the data", unset_final},
};

// One row shorter than the program's table: the library's stage has no step for .sdat beside
// .spar.
const step library_names[] = {
    {"fid beside acqus: Bruker X32 when its records say so, else Bruker Unix 1D", unset_final},
    {"fid or phasefile beside procpar: Varian", unset_final},
    {"1r beside acqus or procs: processed Bruker Unix data", unset_final},
    {"ser beside acqu2s: Bruker X32 or Bruker Unix 2D", unset_final},
    {"WinNMR data beside their parameter files", unset_final},
    {"d beside pb, data beside proc and acq: Chemagnetics", unset_final},
};

// Not a plain subset of the program's table. Steps such as GAML, Azara and Siemens are absent, and
// the Bruker Aspect word comes after the Nicolet header words and is weak, where the program tests
// it before Hitachi and ends the stage on it. A change to one chain therefore can't simply be
// copied to the other.
const step library_content[] = {
    {"fid without extension and companions: Varian, unless it is a native file", final},
    {"Analogic header with its .ANM file", final},
    {"AII Felix header", final},
    {"ATI file", final},
    {"JCAMP-DX labels", final},
    {"GE Medical Systems header", final},
    {"MacFID or MacNMR header", weak},
    {"Tecmag NT-NMR tag", weak},
    {"NMRi header", final},
    {"Philips MR header", final},
    {"JEOL Lambda header", final},
    {"JEOL ALS header", final},
    {"JEOL Alpha header", final},
    {"LYBRICS keys", final},
    {"JEOL FXQ key", final},
    {"IRIS Felix mark", final},
    {".GXD beside .gxp: JEOL GX", final},
    {".BIN beside .hdr: JEOL generic export", final},
    {".MRD: SMIS", final},
    {".PCT: Process Control Technology", final},
    {"Nicolet NT or GE 1280 header word", weak},
    {"the same words in a NicNet copy", unset_weak},
    {"Bruker Aspect word 0", unset_weak},
    {"native key word: reversed, integer or plain", unset_weak},
    {"GE Omega one-file export, over any code found so far", final},
    {"GE Omega data beside a .hed or .h header", unset_final},
    {"Galactic SPC", unset_final},
};
// clang-format on

void expect_steps(std::span<const detect_step> chain, std::span<const step> expected) {
    // A length mismatch must stop here, since the loop indexes both spans by the chain's size.
    // ASSERT_EQ returns from this helper only, so the caller still goes on to its next stage.
    ASSERT_EQ(chain.size(), expected.size());
    for (size_t i = 0; i < chain.size(); ++i) {
        // Adds the index to each failure message. Two swapped steps, say 3 and 4, then show up as
        // text mismatches at exactly those positions.
        SCOPED_TRACE(i);
        EXPECT_STREQ(chain[i].reason, expected[i].reason);
        // Folds the step's two flags back into one kind: skipped once a code is set but not ending
        // the chain gives unset_weak, and neither flag gives weak.
        const kind how = chain[i].only_while_unset ? (chain[i].ends_chain ? unset_final : unset_weak)
                                                   : (chain[i].ends_chain ? final : weak);
        EXPECT_EQ(how, expected[i].how);
        // The step is only checked to have a function; it is not called, so these tests need no
        // input files.
        EXPECT_NE(chain[i].run, nullptr);
    }
}

TEST(DetectOrder, ProgramStagesRunTheirStepsInThisOrder) {
    expect_steps(program_detect_steps(detect_stage::path), program_path);
    expect_steps(program_detect_steps(detect_stage::names), program_names);
    expect_steps(program_detect_steps(detect_stage::content), program_content);
}

// The library's chains have their own tables because both the steps and the reason texts differ
// from the program's, even where the two look for the same files.
TEST(DetectOrder, LibraryStagesRunTheirStepsInThisOrder) {
    expect_steps(library_detect_steps(detect_stage::path), library_path);
    expect_steps(library_detect_steps(detect_stage::names), library_names);
    expect_steps(library_detect_steps(detect_stage::content), library_content);
}

}  // namespace
