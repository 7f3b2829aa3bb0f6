// The order of the detection chain, stage by stage: the place of every format's detection step.
// Steps run by rising place; a stage ends at the first code of a final step, and a step that only
// runs while no code is set is one that an earlier match outranks. The order decides every file
// that more than one test would accept, so it is kept here, in one list, with the reason for each
// group; each format's record names its steps' places from it. Places leave room between them: a
// new format takes a free number between the steps it must follow and precede.
#pragma once

namespace detect_place {

// ---- Path: the input path as given, before anything is opened --------------------------------
// A data set in an XWinNMR or TopSpin folder is known by the parameter files its path leads to,
// whatever its data file is called.
constexpr int xwin_parameters = 10;

// ---- Names: the input's name and the parameter files beside it -------------------------------
// Data files with fixed names in a folder of parameter files. The Bruker fid comes before the
// Varian test, which takes a fid only where no acqus lies beside it.
constexpr int bruker_fid = 10;
constexpr int varian_procpar = 20;
constexpr int bruker_1r = 30;
constexpr int bruker_ser = 40;
// Formats whose data file is known by a companion of the same name or a fixed name.
constexpr int winnmr = 50;
constexpr int chemagnetics = 60;
constexpr int philips2_data = 70;

// ---- Content: the open input ------------------------------------------------------------------
// A fid without extension that the name tests left is Varian's, before any header test reads it.
constexpr int varian_fid = 10;
// Headers with a mark of their own (a key, a label, a magic text): no other file shows it.
constexpr int analogic = 20;
constexpr int aii_felix = 30;
constexpr int ati = 40;
constexpr int jcamp = 50;
constexpr int gaml = 60;
constexpr int ge_medical = 70;
// Headers whose mark a later, surer test may overrule: their code stands only if none follows.
constexpr int macfid = 80;
constexpr int tecmag = 90;
// More headers with a mark of their own, then the program's Aspect test, taken only while
// nothing above matched, and the headers after it.
constexpr int nmri = 100;
constexpr int acr_nema = 110;
constexpr int ddf_raw = 120;
constexpr int philips_mr = 130;
constexpr int jeol_lambda = 140;
constexpr int jeol_als = 150;
constexpr int jeol_alpha = 160;
constexpr int jeol_delta = 170;
constexpr int azara = 180;
constexpr int aspect_magic = 190;
constexpr int hitachi = 200;
constexpr int siemens = 210;
constexpr int siemens_rda = 220;
constexpr int ge_medi = 230;
constexpr int elscint = 240;
constexpr int philips2 = 250;
constexpr int lybrics = 260;
constexpr int jeol_fxq = 270;
constexpr int iris_felix = 280;
// Formats known by their extension alone (and a parameter file beside some): after every header
// test, so that a marked file under such a name is still read as what it is.
constexpr int jeol_gxd = 290;
constexpr int jeol_generic_bin = 300;
constexpr int smis_mrd = 310;
constexpr int pct = 320;
// Single header words that plenty of files could start with: tentative codes, the copies only
// while nothing matched, and the library's Aspect word after them.
constexpr int nicolet_word = 330;
constexpr int nicnet_word = 340;
constexpr int aspect_word_0 = 345;
// The native key word: a native file that reached the chain, unless a format above claimed it.
constexpr int native_key = 350;
// The GE Omega one-file export overrules any code so far; the two-file data and Galactic SPC
// have no mark of their own and are taken only when nothing else matched.
constexpr int omega_one_file = 360;
constexpr int omega_two_file = 370;
constexpr int galactic = 380;

}  // namespace detect_place
