// TD: the in-memory transposes of levels 1 to 4 (points moved, header fields exchanged with
// them, tables untouched when memory runs out), the pair recombinations of level 2, and the file
// transpose of level 0 through File C.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/path_util.h"
#include "platform/vector_units.h"
#include "processing/phase.h"
#include "test_transpose_fixture.h"

using kavo_test::numbered;
using kavo_test::row_values;
using kavo_test::services;
using kavo_test::TransposeTest;

namespace {

class Transpose : public TransposeTest {};

// A point of a data set of up to four dimensions, by its indexes (c, p, k, j).
fcomplex tagged(long c, long p, long k, long j) {
    // With indexes below ten each one takes its own decimal digit, so a failed comparison shows
    // where the point came from: cube 1, plane 0, slice 2, point 3 gives (1023, -1023). The
    // imaginary part is the negative, so exchanged parts would show as well.
    return {float(1000 * c + 100 * p + 10 * k + j), float(-(1000 * c + 100 * p + 10 * k + j))};
}

// Gives tagged() the signature make() takes for filling: the index along the row comes first, the
// place of the row second.
fcomplex tagged_fill(long j, const row_position& at) {
    return tagged(at.cube, at.plane, at.slice, j);
}

// Turns 3 points by 5 slices into 5 by 3 and back. The header is filled with a different value in
// each dimension first, so that a field left behind or copied instead of exchanged shows up.
TEST_F(Transpose, Level1TurnsThe2DSetAndTwiceRestoresItsHeader) {
    make(LEVEL_COMPLEX, 3, 5, 1, 1, numbered);
    headerA.set_process_type("1D");
    // The two names test how texts travel. The one built from 45 letters arrives in dimension 2 as
    // its first 39, while the one of 40 letters arrives in dimension 1 whole.
    const std::string long_name(45, 'N');
    const std::string forty(40, 'F');
    std::snprintf(headerA.nucleus[0], TEXT_SIZE, "%s", long_name.c_str());
    std::snprintf(headerA.nucleus[1], TEXT_SIZE, "%s", forty.c_str());
    // Orders 0 and 7 do not come through as they are: after the exchange dimension 2 holds 1 in
    // place of 0, and dimension 1 holds 4 in place of 7.
    headerA.acq_order[0] = 0;
    headerA.acq_order[1] = 7;
    headerA.acquisition_mode[0] = 0;
    headerA.acquisition_mode[1] = 2;
    headerA.sweep_width[0] = 1000.0f;
    headerA.sweep_width[1] = 250.0f;
    headerA.frequency[0] = 400.0f;
    headerA.frequency[1] = 100.0f;
    headerA.offset[1] = 12.0f;
    headerA.domain[1] = 1;
    headerA.axis_type[1] = 3;
    headerA.group_word19[1] = 19;
    headerA.group_word20[1] = 20;
    headerA.phase_A[1] = 30.0f;
    headerA.phase_B[1] = 40.0f;
    headerA.phase_C[1] = 50.0f;
    headerA.total_lb[1] = 2.5f;
    // The zoom is given in indexes, so it has to follow the new shape: the ends expected below, 4
    // and 2, are the last indexes of 5 points and 3 slices.
    show.zoom_x0 = 1, show.zoom_x1 = 2, show.zoom_y0 = 0, show.zoom_y1 = 4;
    const cdff_header before = headerA;

    ASSERT_EQ(command(TD_command), 1) << testing::PrintToString(services().box_texts());
    EXPECT_STREQ(headerA.process_type, "2D_MAGNITUDE");
    EXPECT_EQ(headerA.points[0], 5);
    EXPECT_EQ(headerA.points[1], 3);
    for (long j = 0; j < 3; ++j)
        for (long k = 0; k < 5; ++k)
            EXPECT_EQ(cvmxSlices[j][k], numbered(j, {int(k), 0, 0})) << j << "," << k;
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
    EXPECT_FLOAT_EQ(headerA.sweep_width[0], 250.0f);
    EXPECT_FLOAT_EQ(headerA.frequency[0], 100.0f);
    EXPECT_EQ(headerA.acq_order[0], 4);
    EXPECT_EQ(headerA.acq_order[1], 1);
    EXPECT_EQ(headerA.acquisition_mode[0], 1) << "the exchanged dimension comes back complex";
    EXPECT_EQ(std::string(headerA.nucleus[0]), forty);
    EXPECT_EQ(std::string(headerA.nucleus[1]), long_name.substr(0, 39));
    EXPECT_EQ(show.zoom_x1, 4);
    EXPECT_EQ(show.zoom_y1, 2);
    // The phases of the new dimension 1, which were those of dimension 2, must also become the
    // stored total phase, or later phasing would start from the values of the wrong dimension.
    const phase_triple stored = get_last_total_phase();
    EXPECT_DOUBLE_EQ(stored.A, 30.0);
    EXPECT_DOUBLE_EQ(stored.C, 50.0);
    EXPECT_EQ(data_modified, 0);

    ASSERT_EQ(command(TD_command, "2"), 1);
    EXPECT_EQ(rows(), original());
    // Starts from the header before both transposes and enters just the fields that do not return
    // to their old values: process type, acquisition modes, acquisition orders, and the name that
    // was cut to 39 letters.
    cdff_header want = before;
    want.set_process_type("2D_MAGNITUDE");
    want.acquisition_mode[0] = want.acquisition_mode[1] = 1;
    want.acq_order[0] = 1;
    want.acq_order[1] = 4;
    std::memset(want.nucleus[0] + 39, 0, TEXT_SIZE - 39);
    // Compares the header byte by byte, including what follows the end of each text. That is why
    // the cut name had to be cleared up to TEXT_SIZE above.
    EXPECT_EQ(std::memcmp(&headerA, &want, sizeof want), 0);
    EXPECT_EQ(show.zoom_x1, 2);
    EXPECT_EQ(show.zoom_y1, 4);
}

TEST_F(Transpose, RefusesA1DSetUnknownWordsAndLevelsWithoutTheDimension) {
    // A single slice leaves no second dimension to exchange. Without an argument the command asks
    // for one or for another process type, and the points stay in place.
    make(LEVEL_COMPLEX, 8, 1);
    EXPECT_EQ(command(TD_command), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"PT set to 1D\nUse argument or reset PT"});
    EXPECT_EQ(rows(), original());

    // An unknown dimension or word is refused by the result alone, with no message box. "hyperx"
    // shows that a word merely beginning with a known one does not pass.
    make(LEVEL_4D, 2, 2, 2, 2, tagged_fill);
    EXPECT_EQ(command(TD_command, "5"), 0);
    EXPECT_EQ(command(TD_command, "hyperx"), 0);
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(rows(), original());

    // Without an argument the process type decides which dimensions the message offers: the set
    // stays at level 3 throughout, yet 4D_GENERIC also offers dimension 4.
    make(LEVEL_3D, 2, 2, 2, 1, tagged_fill);
    headerA.set_process_type("3D_GENERIC");
    EXPECT_EQ(command(TD_command), 0);
    headerA.set_process_type("4D_GENERIC");
    EXPECT_EQ(command(TD_command), 0);
    EXPECT_EQ(services().box_texts(),
              (std::vector<std::string>{"TD needs a 2 or 3 argument.", "TD needs a 2, 3 or 4 argument."}));
    EXPECT_EQ(rows(), original());
}

// Every level and code: the new shape and where point (c, p, k, j) went.
TEST_F(Transpose, MovesEveryPointOfLevels1To4) {
    struct Case {
        const char* name;
        int level;
        const char* word;
        int d;                // the dimension exchanged with dimension 1
        bool square = false;  // P2 = P1: turned within the table
    } cases[] = {
        {"level 1, square", LEVEL_COMPLEX, "2", 2, true},
        {"level 3, 2, square", LEVEL_3D, "2", 2, true},
        {"level 4, 2, square", LEVEL_4D, "2", 2, true},
        {"level 1", LEVEL_COMPLEX, "2", 2},
        {"level 1, 3 means 2", LEVEL_COMPLEX, "3", 2},
        {"level 3, 2", LEVEL_3D, "2", 2},
        {"level 3, 4 means 2", LEVEL_3D, "4", 2},
        {"level 3, 3", LEVEL_3D, "3", 3},
        {"level 4, 2", LEVEL_4D, "2", 2},
        {"level 4, 3", LEVEL_4D, "3", 3},
        {"level 4, 4", LEVEL_4D, "4", 4},
        {"level 4, hyper is 4", LEVEL_4D, "HYPER", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Outside the square cases the sizes in use all differ (4, 3, 2 and 5 at level 4), so
        // exchanging the wrong pair of dimensions already shows in the header's point counts.
        long n[4] = {c.square ? 37 : 4, c.square ? 37 : 3, c.level >= LEVEL_3D ? 2 : 1,
                     c.level == LEVEL_4D ? 5 : 1};
        make(c.level, n[0], n[1], n[2], n[3], tagged_fill);
        headerA.sweep_width[c.d - 1] = 77.0f;
        // Leaves the start of the set where the level allows it, so that the return of both
        // indexes to 0 is really tested. An old index could lie outside the new shape.
        slice_index = 1;
        plane_index = n[2] - 1;
        ASSERT_EQ(command(TD_command, c.word), 1);
        long m[4] = {n[0], n[1], n[2], n[3]};
        std::swap(m[0], m[c.d - 1]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(headerA.points[i], m[i]) << "dimension " << i + 1;
        EXPECT_FLOAT_EQ(headerA.sweep_width[0], 77.0f);
        EXPECT_EQ(slice_index, 0);
        EXPECT_EQ(plane_index, 0);
        // Wrong points are counted rather than reported one by one, since a single misplaced row
        // would otherwise flood the output.
        long bad = 0;
        for (long cc = 0; cc < m[3]; ++cc)
            for (long p = 0; p < m[2]; ++p)
                for (long k = 0; k < m[1]; ++k)
                    for (long j = 0; j < m[0]; ++j) {
                        long idx[4] = {j, k, p, cc};  // new indexes; the old ones exchange 1 and d
                        std::swap(idx[0], idx[c.d - 1]);
                        const fcomplex got = c.level == LEVEL_COMPLEX ? cvmxSlices[k][j]
                                             : c.level == LEVEL_3D    ? cvmx3D[p][k][j]
                                                                      : cvmx4D[cc][p][k][j];
                        // For example at level 3 with "3", new point 1 of slice 2 in plane 3 has
                        // the indexes {1, 2, 3, 0}; exchanging the first and third gives {3, 2, 1,
                        // 0}, so the value must be tagged(0, 1, 2, 3) = 123.
                        if (got != tagged(idx[3], idx[2], idx[1], idx[0])) ++bad;
                    }
        EXPECT_EQ(bad, 0);
        // The current vector has to point into the table now in use. A pointer kept from before
        // the transpose could refer to a row that is no longer part of the set.
        EXPECT_EQ(show.cvNMRdata, c.level == LEVEL_COMPLEX ? cvmxSlices[0]
                                  : c.level == LEVEL_3D    ? cvmx3D[0][0]
                                                           : cvmx4D[0][0][0]);
    }
}

// Besides turning the table, TD at level 2 makes a new A and B from the four real numbers of each
// old pair of points. The word chooses the recipe, and several words share one.
TEST_F(Transpose, RecombinesPairsAtLevel2) {
    struct Case {
        const char* word;
        fcomplex a, b;  // A' and B' made of A = (1, 2) and B = (3, 4)
    } cases[] = {
        {"hyper", {1, 3}, {2, 4}},  {"AiBr", {1, 3}, {2, 4}},  {"4", {1, 3}, {2, 4}},
        {"2", {1, 3}, {2, 4}},      {"echo", {3, -2}, {4, 1}}, {"aibi", {3, -2}, {4, 1}},
        {"noswap", {1, 2}, {3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // 3 points in 2 pairs; pair 1 point 2 holds the (1, 2), (3, 4) of the example, the
        // others their own tags so that a misplaced point shows.
        make(LEVEL_PAIRWISE, 3, 2);
        // Hundreds tell the four parts of a cell apart: real A has none, imaginary A has 100, real
        // B 200 and imaginary B 300. Tens give the pair and units the point.
        for (long k = 0; k < 2; ++k)
            for (long j = 0; j < 3; ++j) {
                cvmxPairs[k]->A[j] = {float(10 * k + j), float(100 + 10 * k + j)};
                cvmxPairs[k]->B[j] = {float(200 + 10 * k + j), float(300 + 10 * k + j)};
            }
        // Has to come after the loop, which would otherwise overwrite the two example values.
        cvmxPairs[1]->A[2] = {1, 2};
        cvmxPairs[1]->B[2] = {3, 4};
        ASSERT_EQ(command(TD_command, c.word), 1);
        EXPECT_EQ(headerA.points[0], 2);
        EXPECT_EQ(headerA.points[1], 3);
        // The example sat in pair 1 at point 2, so after the turn it is found in pair 2 at point
        // 1.
        EXPECT_EQ(cvmxPairs[2]->A[1], c.a);
        EXPECT_EQ(cvmxPairs[2]->B[1], c.b);
        EXPECT_EQ(show.cvNMRdata, cvmxPairs[0]->A);
        // Pair 1 point 0 came from old pair 0 point 1: A (1, 101), B (201, 301).
        const fcomplex a = cvmxPairs[1]->A[0], b = cvmxPairs[1]->B[0];
        // The expected A' of the example identifies the recipe, because it differs between the
        // three: (1, 3), (3, -2) and (1, 2).
        if (c.a == fcomplex(1, 3)) {
            EXPECT_EQ(a, fcomplex(1, 201));
            EXPECT_EQ(b, fcomplex(101, 301));
        } else if (c.a == fcomplex(3, -2)) {
            // The echo recombination: (Re B, -Im A) and (Im B, Re A).
            EXPECT_EQ(a, fcomplex(201, -101));
            EXPECT_EQ(b, fcomplex(301, 1));
        } else {
            EXPECT_EQ(a, fcomplex(1, 101));
            EXPECT_EQ(b, fcomplex(201, 301));
        }
    }
}

// Every point of every pair, for square tables (turned within themselves, also with no memory to
// spare) and others, of sizes that do and do not fill whole tiles, with the processor's widest
// lanes and with four-float lanes alone.
TEST_F(Transpose, RecombinesEveryPointOfThePairs) {
    // The quarter here and the half in b_of() tell the parts of A from those of B. Pair 2, point 3
    // holds A = (2003, -2003.25) and B = (2003.5, -2003), all exact in a float, so the results can
    // be compared without a tolerance.
    const auto a_of = [](long k, long j) {
        return fcomplex(float(1000 * k + j), -float(1000 * k + j) - 0.25f);
    };
    const auto b_of = [](long k, long j) {
        return fcomplex(float(1000 * k + j) + 0.5f, float(-1000 * k - j));
    };
    // The three recipes written out for one point at a time, as a plain reference for the code
    // that handles several points in one step.
    struct Recombination {
        const char* word;
        fcomplex (*a)(fcomplex a, fcomplex b);
        fcomplex (*b)(fcomplex a, fcomplex b);
    } recombinations[] = {
        {"hyper", [](fcomplex a, fcomplex b) { return fcomplex(a.real(), b.real()); },
         [](fcomplex a, fcomplex b) { return fcomplex(a.imag(), b.imag()); }},
        {"echo", [](fcomplex a, fcomplex b) { return fcomplex(b.real(), -a.imag()); },
         [](fcomplex a, fcomplex b) { return fcomplex(b.imag(), a.real()); }},
        {"noswap", [](fcomplex a, fcomplex) { return a; }, [](fcomplex, fcomplex b) { return b; }},
    };
    // Only a square size can ask for short_heap: with as many points as pairs the table can be
    // turned within itself, whereas another shape needs new rows.
    struct Size {
        long points, pairs;
        bool short_heap;
    } sizes[] = {{37, 37, false}, {64, 64, false}, {70, 70, true},
                 {37, 70, false}, {70, 37, false}, {1, 5, false}};
    for (const bool eight : {true, false})
        for (const auto& r : recombinations)
            for (const auto& size : sizes) {
                SCOPED_TRACE(std::string(r.word) + " " + std::to_string(size.points) + " points, " +
                             std::to_string(size.pairs) + " pairs, " + (eight ? "eight" : "four") + " lanes");
                allow_eight_float_lanes(eight);
                make(LEVEL_PAIRWISE, size.points, size.pairs);
                for (long k = 0; k < size.pairs; ++k)
                    for (long j = 0; j < size.points; ++j) {
                        cvmxPairs[k]->A[j] = a_of(k, j);
                        cvmxPairs[k]->B[j] = b_of(k, j);
                    }
                // Set only after make() and the fill, which need memory themselves.
                if (size.short_heap) set_alloc_failure_countdown(1);
                // The result is kept so that the countdown can be cleared before ASSERT_EQ, which
                // leaves the test at once when it fails.
                const int done = command(TD_command, r.word);
                set_alloc_failure_countdown(0);
                ASSERT_EQ(done, 1);
                ASSERT_EQ(headerA.points[0], size.pairs);
                ASSERT_EQ(headerA.points[1], size.points);
                long bad = 0;
                for (long j = 0; j < size.points; ++j)
                    for (long k = 0; k < size.pairs; ++k) {
                        // Works from the old position: point j of old pair k must now be point k
                        // of new pair j, with both halves recombined.
                        const fcomplex a = a_of(k, j), b = b_of(k, j);
                        if (cvmxPairs[j]->A[k] != r.a(a, b) || cvmxPairs[j]->B[k] != r.b(a, b)) ++bad;
                    }
                EXPECT_EQ(bad, 0);
                // The table has to end with a null entry right after its last pair. With 37 points
                // and 70 pairs that is entry 37, although the old table reached further.
                EXPECT_EQ(cvmxPairs[size.points], nullptr);
                EXPECT_EQ(show.cvNMRdata, cvmxPairs[0]->A);
            }
    // The loop ends with four lanes, so the wide ones are allowed again for the tests that follow.
    allow_eight_float_lanes(true);
}

TEST_F(Transpose, OutOfMemoryLeavesTheDataSetAsItWas) {
    struct Case {
        int level;
        const char* word;
        const char* message;
    } cases[] = {
        {LEVEL_COMPLEX, "2", "Failed to get ** memory in TD"},
        {LEVEL_PAIRWISE, "echo", "Failed to get ** memory in PairWise TD"},
        {LEVEL_3D, "2", "Failed to get ** memory in TD_2to1 module of TD"},
        {LEVEL_3D, "3", "Failed to get ** memory in TD_3to1 module of TD"},
        {LEVEL_4D, "2", "Failed to get ** memory in TD_4D_2to1 module of TD"},
        {LEVEL_4D, "3", "Failed to get ** memory in TD_4D_3to1 module of TD"},
        {LEVEL_4D, "4", "Failed to get ** memory in TD_4D_4to1 module of TD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // No other size equals the 4 points, so none of these cases can be turned in place, which
        // would succeed without the memory being refused here.
        make(c.level, 4, 3, 2, 2, tagged_fill);
        const cdff_header before = headerA;
        set_alloc_failure_countdown(2);
        EXPECT_EQ(command(TD_command, c.word), 0);
        set_alloc_failure_countdown(0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(rows(), original());
        // The header must not be touched until all memory has been obtained; otherwise it would
        // describe a shape that the old table does not have.
        EXPECT_EQ(std::memcmp(&headerA, &before, sizeof before), 0);
    }
}

// ---- Level 0: the file transpose through File C -------------------------------------------------

TEST_F(Transpose, Level0WritesTheTransposedFileAndMakesItFileA) {
    for (const bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "in blocks of rows" : "in one matrix");
        open_2D_file("a.dat", 6, 4, numbered);
        const std::string out = path(blocks ? "out2.dat" : "out.dat");
        // With a macro running and the output already named, the command needs no dialog for File
        // C.
        macro_output(out);
        if (blocks) {
            // The transpose by itself, the whole matrix refused: half the rows per reading pass.
            ASSERT_EQ(open_fileC(nullptr, out.c_str()).result(), 1);
            set_alloc_failure_countdown(2);
            ASSERT_EQ(TD_2D_file(nullptr, fileA_name).result(), 1);
            set_alloc_failure_countdown(0);
            // The transpose alone moves only points, so the test exchanges the header's dimensions
            // itself before closing File C. The file then reads back as 6 slices of 4 points.
            swap_header_dims_1_2(headerC);
            ASSERT_EQ(close_fileC(nullptr, -1).result(), 1);
        } else {
            ASSERT_EQ(command(TD_command), 1) << testing::PrintToString(services().box_texts());
            EXPECT_EQ(std::string(fileA_name), out);
            EXPECT_EQ(services().window_title, "out.dat");
            // The result is File A now, and it counts as modified even though it has just been
            // written to disk.
            EXPECT_EQ(data_modified, 1);
            EXPECT_EQ(headerA.points[0], 4);
            EXPECT_EQ(headerA.points[1], 6);
            EXPECT_FLOAT_EQ(headerA.sweep_width[0], 500.0f);
            EXPECT_EQ(fileC_open, 0);
        }
        cdff_header record;
        const auto slices = file_slices(out, &record);
        ASSERT_EQ(slices.size(), 6u);
        for (long j = 0; j < 6; ++j) {
            ASSERT_EQ(slices[size_t(j)].size(), 4u);
            // Output slice j collects point j of each input slice: slice 5, point 2 must hold 10 *
            // 2 + 5 = 25, that is (25, -25.5).
            for (long k = 0; k < 4; ++k) EXPECT_EQ(slices[size_t(j)][size_t(k)], numbered(j, {int(k), 0, 0}));
        }
        if (!blocks) {
            EXPECT_FLOAT_EQ(record.sweep_width[1], 1000.0f);
        }
    }
}

TEST_F(Transpose, Level0RefusesBeforeWritingAndAsksBeforeDroppingChanges) {
    const std::string a = open_2D_file("a.dat", 4, 4, numbered);
    const std::string out = path("out.dat");

    // File C open: nothing read again, nothing written.
    const std::string c_file = path("c.dat");
    ASSERT_EQ(open_fileC(nullptr, c_file.c_str()).result(), 1);
    macro_running = 1;
    EXPECT_EQ(command(TD_command, "2"), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"File C is already opened!\nClose it before doing TD."});
    EXPECT_EQ(fileC_slice, 0);
    EXPECT_EQ(close_fileC(nullptr, -1).result(), 0) << "File C holds no slice: nothing is written";
    EXPECT_FALSE(std::filesystem::exists(c_file));

    // Unsaved changes outside a macro: the question, and "No" keeps them.
    macro_running = 0;
    // A value that no file holds: if the data were read again despite the answer "No", it would be
    // gone.
    show.cvNMRdata[0] = {99, 99};
    data_modified = 1;
    services().reset();
    services().answers.push_back(ID_NO);
    EXPECT_EQ(command(TD_command, "2"), 0);
    EXPECT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(99, 99));
    EXPECT_STREQ(fileA_name, a.c_str());
    EXPECT_FALSE(file_exists(out.c_str()));

    // File A itself as the output would be emptied before it is read.
    data_modified = 0;
    macro_output(a);
    services().reset();
    EXPECT_EQ(command(TD_command, "2"), 0);
    // The four slices still being readable shows that the refusal came before the file was opened
    // for writing.
    EXPECT_EQ(file_slices(a).size(), 4u);

    // A cancelled dialog.
    macro_running = 0;
    // With no name and no macro the command has to ask for the output file, and the dialog returns
    // none.
    fileC_name[0] = '\0';
    services().reset();
    EXPECT_EQ(command(TD_command, "2"), 0);
    EXPECT_EQ(services().file_dialogs.size(), 1u);
    EXPECT_EQ(services().box_texts().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // message begins and leaves the rest open.
    EXPECT_EQ(services().box_texts()[0].rfind("Could not open File: ", 0), 0u);
}

TEST_F(Transpose, Level0RefusesA3DFileAndStopsAtAnUnreadableSlice) {
    // A 3D file at level 0: only its first plane would be transposed under a header that keeps
    // the planes.
    make(LEVEL_3D, 4, 3, 2, 1, tagged_fill);
    headerA.set_process_type("1D");
    const std::string cube = path("cube.dat");
    ASSERT_EQ(write_MD_file(nullptr, cube.c_str()), 1);
    release();
    ASSERT_TRUE(FileRead(nullptr, cube.c_str()));
    remember_file_A_name(cube.c_str());
    // Reading a file of several slices may switch to an arrayed mode. The file transpose belongs
    // to level 0, so that mode is left first.
    if (get_arrayed_level() != LEVEL_NONE) {
        ASSERT_TRUE(exit_arrayed_mode(nullptr).ok());
    }
    const std::string out = path("out.dat");
    macro_output(out);
    services().reset();
    EXPECT_EQ(command(TD_command, "2"), 0);
    EXPECT_EQ(services().box_texts().size(), 1u);
    EXPECT_FALSE(file_exists(out.c_str()));
    EXPECT_EQ(fileC_open, 0);

    // A file cut short after its header was read: the transpose stops with the slice named.
    const std::string a = open_2D_file("a.dat", 4, 4, numbered);
    ASSERT_EQ(open_fileC(nullptr, out.c_str()).result(), 1);
    cdff_header record;
    // Opened only to fill the record, which get_slice_offset() needs in order to find where a
    // slice begins.
    std::FILE* stream = open_slices(a.c_str(), record);
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
    const std::string bytes = kavo_test::read_file_bytes(a);
    // Keeps two whole slices and 8 bytes of the third, too few for its 4 points. The offset counts
    // slices from 0, the message from 1, hence "slice number 3".
    kavo_test::write_file_bytes(a, bytes.substr(0, size_t(get_slice_offset(2, record) + 8)));
    services().reset();
    EXPECT_EQ(TD_2D_file(nullptr, a.c_str()).result(), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Could not get slice number 3"});
    // Two slices could be read, but an output slice needs a point from each input slice, so none
    // was complete.
    EXPECT_EQ(fileC_slice, 0) << "nothing appended";
}

}  // namespace
