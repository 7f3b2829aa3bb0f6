// EJ and E6: what the JCAMP-DX exports write, where they write it, the Y factors and the values
// held within the int range, and the data set as the exports found it afterwards.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <sstream>

#include "data/dataset.h"
#include "data/export_file.h"
#include "data/jcamp_export.h"
#include "data/jcampdxb.h"
#include "data/units.h"
#include "test_save_fixture.h"

namespace {

using kavo_test::read_file_bytes;
using kavo_test::SaveTest;
using kavo_test::services;
using kavo_test::write_file_bytes;
using lines = std::vector<std::string>;

class JcampExport : public SaveTest {
   protected:
    void SetUp() override {
        SaveTest::SetUp();
        set_export_filename(path("out.dx").c_str());
    }

    // A spectrum of `points` points at level 1 whose point k is (k, -k), 400 MHz, 4000 Hz wide.
    static void spectrum(int points, int slices = 1) {
        make_complex_arrayed(points, slices);
        headerA.domain[0] = 1;
        headerA.frequency[0] = 400.0f;
        headerA.sweep_width[0] = 4000.0f;
        headerA.offset[0] = 100.0f;
        headerA.acquisition_mode[0] = 1;
    }
    static void set_reals(std::initializer_list<float> values) {
        int k = 0;
        for (float v : values) show.cvNMRdata[k++] = {v, 0.0f};
    }

    lines written(const std::string& name = "out.dx") const {
        std::istringstream in(read_file_bytes(path(name)));
        lines out;
        for (std::string line; std::getline(in, line);) {
            EXPECT_FALSE(line.empty() || line.back() != '\r') << "no CR LF: " << line;
            if (!line.empty()) line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    static std::string label(const lines& text, const std::string& name) {
        for (const auto& line : text)
            if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
        return "(none)";
    }
    // The data lines after ##XYDATA up to ##END.
    static lines table(const lines& text) {
        lines out;
        bool in = false;
        for (const auto& line : text) {
            if (line.rfind("##END", 0) == 0) break;
            if (in) out.push_back(line);
            if (line.rfind("##XYDATA", 0) == 0) in = true;
        }
        return out;
    }
    static std::vector<long long> numbers_after_abscissa(const lines& rows) {
        std::vector<long long> values;
        for (const auto& row : rows) {
            std::istringstream in(row);
            double x;
            in >> x;
            for (long long v; in >> v;) values.push_back(v);
        }
        return values;
    }
    static double hz(int point) {
        return double(point_to_ppm(headerA.frequency[0], float(point), headerA.sweep_width[0],
                                   headerA.points[0], headerA.offset[0])) *
               headerA.frequency[0];
    }
    static double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
};

TEST_F(JcampExport, XydataOfTheZoomRegion) {
    spectrum(1024);
    show.display_layout = 3;
    show.zoom_x0 = 100;
    show.zoom_x1 = 199;
    ASSERT_TRUE(export_jcamp_xydata(nullptr).ok());
    const lines text = written();
    EXPECT_EQ(text[1], "##JCAMP-DX= 5  $$Exported KAVO Data File");
    EXPECT_EQ(label(text, "##NPOINTS"), " 100");
    EXPECT_NEAR(number(label(text, "##FIRSTX")), hz(100), 1e-3);
    EXPECT_NEAR(number(label(text, "##LASTX")), hz(199), 1e-3);
    // The largest value, 1023, is written with nine digits.
    EXPECT_EQ(label(text, "##YFACTOR"), " 0.00001");
    const lines rows = table(text);
    ASSERT_EQ(rows.size(), 17u);
    std::vector<long long> expected;
    for (int k = 100; k < 200; ++k) expected.push_back(k * 100000LL);
    EXPECT_EQ(numbers_after_abscissa(rows), expected);
    EXPECT_EQ(numbers_after_abscissa({rows.back()}).size(), 4u);
    EXPECT_EQ(text.back(), "##END= ");
    EXPECT_EQ(std::string(fileB_name), path("out.dx"));
    EXPECT_EQ(dialogs(), 0u);

    // Outside the zoom layout the whole slice; a zoom region reaching into the imaginary half is
    // held within the slice.
    show.display_layout = 1;
    ASSERT_TRUE(export_jcamp_xydata(nullptr).ok());
    EXPECT_EQ(label(written(), "##NPOINTS"), " 1024");
    show.display_layout = 3;
    show.zoom_x0 = 1000;
    show.zoom_x1 = 2047;
    ASSERT_TRUE(export_jcamp_xydata(nullptr).ok());
    EXPECT_EQ(label(written(), "##NPOINTS"), " 24");
}

// The factor is the power of ten that writes the largest magnitude with nine digits, whatever its
// size; every value is rounded to it, and the labels give the values as written.
TEST_F(JcampExport, YFactorFromTheLargestValueAndValuesRounded) {
    struct Case {
        const char* name;
        float largest, other;
        const char* factor;
        long long written_largest, written_other;
        const char *firsty, *maxy, *miny;
    } cases[] = {
        {"two million", 2000000.0f, -1.5f, " 0.01", 200000000LL, -150, " -1.50", " 2000000.00", " -1.50"},
        {"a small spectrum", 1023.0f, 0.017f, " 0.00001", 102300000, 1700, " 0.01700", " 1023.00000",
         " 0.00000"},
        {"below one", 0.375f, 0.0001220703125f, " 1E-09", 375000000, 122070, " 0.000122070", " 0.375000000",
         " 0.000000000"},
        {"all below a thousandth", -0.00048828125f, 0.0000001f, " 1E-12", -488281250, 100000,
         " 0.000000100000", " 0.000000100000", " -0.000488281250"},
        {"rounded, not truncated", 300000000.0f, -2.75f, " 1", 300000000, -3, " -3", " 300000000", " -3"},
        {"beyond the int range", 5e9f, -6e9f, " 10", 500000000, -600000000, " -6000000000", " 5000000000",
         " -6000000000"},
        {"nothing but zeros", 0.0f, 0.0f, " 1", 0, 0, " 0", " 0", " 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spectrum(8);
        set_reals({c.other, c.largest, 0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(export_jcamp_xydata(nullptr).ok());
        const lines text = written();
        EXPECT_EQ(label(text, "##YFACTOR"), c.factor);
        const auto values = numbers_after_abscissa(table(text));
        ASSERT_EQ(values.size(), 8u);
        EXPECT_EQ(values[0], c.written_other);
        EXPECT_EQ(values[1], c.written_largest);
        EXPECT_EQ(label(text, "##FIRSTY"), c.firsty);
        EXPECT_EQ(label(text, "##MAXY"), c.maxy);
        EXPECT_EQ(label(text, "##MINY"), c.miny);
    }
    EXPECT_EQ(jcamp_integer(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(jcamp_integer(-2.9f), -3);
    EXPECT_EQ(jcamp_integer(2.5), 3);
    EXPECT_EQ(jcamp_integer(3e9), INT_MAX);
}

// A FID's abscissa runs from O1 + h down to O1 - h (h half the sweep width, or all of it in
// acquisition mode 0).
TEST_F(JcampExport, FidAbscissaAroundTheOffset) {
    struct Case {
        int16_t mode;
        const char *first, *last;
    } cases[] = {{1, " 2100.0000 ", " -1900.0000"}, {0, " 4100.0000 ", " -3900.0000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        spectrum(7);
        headerA.domain[0] = 0;
        headerA.acquisition_mode[0] = c.mode;
        ASSERT_TRUE(export_jcamp_xydata(nullptr).ok());
        const lines text = written();
        EXPECT_EQ(label(text, "##DATA TYPE"), " NMR FID");
        EXPECT_EQ(label(text, "##FIRSTX"), c.first);
        EXPECT_EQ(label(text, "##LASTX"), c.last);
        EXPECT_EQ(label(text, "##NPOINTS"), " 7");
    }
}

TEST_F(JcampExport, RefusalsWriteNothing) {
    spectrum(8);
    headerA.frequency[0] = 0.0f;
    EXPECT_FALSE(export_jcamp_xydata(nullptr).ok());
    EXPECT_FALSE(export_jcamp_full(nullptr).ok());
    EXPECT_EQ(services().box_texts(), (std::vector<std::string>{"Must have a Spectrometer Frequency",
                                                                "Must have a Spectrometer Frequency"}));
    EXPECT_FALSE(std::filesystem::exists(path("out.dx")));

    // Without the export file name the save dialog chooses; cancelled, nothing is written.
    headerA.frequency[0] = 400.0f;
    set_export_filename("");
    answer_dialog("");
    EXPECT_FALSE(export_jcamp_full(nullptr).ok());
    answer_dialog(path("chosen.dx"));
    ASSERT_TRUE(export_jcamp_xydata(nullptr).ok());
    EXPECT_EQ(std::string(fileB_name), path("chosen.dx"));
    EXPECT_EQ(dialogs(), 2u);
    EXPECT_FALSE(std::filesystem::exists(path("out.dx")));

    // A target that cannot be written is named with the reason.
    services().reset();
    set_export_filename(path("no/such/folder/out.dx").c_str());
    EXPECT_FALSE(export_jcamp_full(nullptr).ok());
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Could not open File: " + path("no/such/folder/out.dx") +
                                       "\nNo such file or directory"});

    // An existing file is kept when overwriting is off, the export name notwithstanding.
    services().reset();
    write_file_bytes(path("kept.dx"), "kept");
    set_export_filename(path("kept.dx").c_str());
    set_no_overwrite(1);
    EXPECT_FALSE(export_jcamp_xydata(nullptr).ok());
    EXPECT_FALSE(export_jcamp_full(nullptr).ok());
    EXPECT_EQ(services().box_texts(), std::vector<std::string>(2, NO_OVERWRITE_MESSAGE));
    EXPECT_EQ(read_file_bytes(path("kept.dx")), "kept");
    set_no_overwrite(0);
}

// 64 slices: 128 pages, real before imaginary, numbered on; the slice shown before is shown again.
TEST_F(JcampExport, PagesOfEverySlice) {
    spectrum(8, 64);
    slice_index = 5;
    show.cvNMRdata = cvmxSlices[5];
    ASSERT_TRUE(export_jcamp_full(nullptr).ok());
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[5]);
    EXPECT_EQ(slice_index, 5);
    const lines text = written();
    EXPECT_EQ(text[1], "##JCAMP-DX= 5.0  $$Exported KAVO Data File");
    lines pages;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i].rfind("##PAGE=", 0) == 0)
            pages.push_back(text[i - 1] + "|" + text[i] + "|" + text[i + 1]);
    ASSERT_EQ(pages.size(), 128u);
    EXPECT_EQ(pages[0], "$$ Real data points for slice 1|##PAGE= N=1|##DATA TABLE=(X++(R..R)),XYDATA");
    EXPECT_EQ(pages[127],
              "$$ Imaginary data points for slice 64|##PAGE= N=128|##DATA TABLE=(X++(I..I)),XYDATA");
    EXPECT_EQ(label(text, "##VAR_DIM"), " 8, 8, 8, 128");
    EXPECT_EQ(text[text.size() - 2], "##END NTUPLES=NMR SPECTRUM");
    EXPECT_EQ(text.back(), "##END= ");
    std::FILE* f = std::fopen(path("out.dx").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(JCAMPDXB_test(f), 0);
    std::fclose(f);
}

// At the pairwise level every slice is one of a pair: E6, whose page pair holds one complex slice,
// refuses it and leaves an existing target as it was, rather than write the first slice of each pair.
TEST_F(JcampExport, ThePairwiseLevelIsRefused) {
    make_arrayed(LEVEL_PAIRWISE, 4, 2);
    headerA.frequency[0] = 400.0f;
    headerA.sweep_width[0] = 4000.0f;
    write_file_bytes(path("out.dx"), "old contents\n");
    const outcome exported = export_jcamp_full(nullptr);
    EXPECT_EQ(exported.end(), ending::refused);
    EXPECT_NE(exported.reason().find("pairs of slices"), std::string::npos) << exported.reason();
    EXPECT_EQ(read_file_bytes(path("out.dx")), "old contents\n");
}

// The binary form writes what its header counts: both slices of every pair at the pairwise level,
// and nothing for a set of several planes at level 0, whose other planes cannot be read there.
TEST_F(JcampExport, TheBinaryFormWritesEverySliceItsHeaderCounts) {
    make_arrayed(LEVEL_PAIRWISE, 4, 2);
    headerA.set_process_type("2D_HYPERCOMPLEX");
    std::FILE* f = std::fopen(path("pairs.dat").c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(write_jcamp_file(nullptr, f, 0, 1), 1);
    std::fclose(f);
    const std::string bytes = read_file_bytes(path("pairs.dat"));
    EXPECT_NE(bytes.find("##BINARY(16)=128,IEEE32L"), std::string::npos);
    const size_t data = bytes.find('\x1a') + 1;
    ASSERT_EQ(bytes.size() - data, 128u);
    rows_t got;
    for (size_t at = data; at < bytes.size(); at += 32) {
        std::vector<fcomplex> row(4);
        std::memcpy(static_cast<void*>(row.data()), bytes.data() + at, 32);
        got.push_back(row);
    }
    EXPECT_EQ(got, numbered_rows(4, 4));

    make_complex_arrayed(4, 2);
    set_arrayed_level(LEVEL_NONE);
    headerA.points[2] = 3;
    f = std::fopen(path("planes.dat").c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(write_binary_slices(nullptr, f), 0);
    EXPECT_EQ(std::ftell(f), 0);
    std::fclose(f);
}

// A 3D set: the pages of the current plane only, under a header that counts that one plane; the
// binary form writes every slice of every plane, dimension 2 fastest.
TEST_F(JcampExport, PlanesOfA3DSet) {
    make_arrayed(LEVEL_3D, 4, 2, 3);
    headerA.frequency[0] = 400.0f;
    headerA.sweep_width[0] = 4000.0f;
    headerA.domain[0] = 1;
    plane_index = 1;
    show.cvNMRdata = cvmx3D[1][0];
    ASSERT_TRUE(export_jcamp_full(nullptr).ok());
    const lines text = written();
    lines reals;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i].rfind("##DATA TABLE=(X++(R..R))", 0) == 0) reals.push_back(text[i + 1]);
    ASSERT_EQ(reals.size(), 2u);
    // Plane 1 holds slices 2 and 3 in file order; its largest value, 3003, has nine digits.
    EXPECT_EQ(numbers_after_abscissa({reals[0]}),
              (std::vector<long long>{200000000, 200100000, 200200000, 200300000}));
    EXPECT_EQ(numbers_after_abscissa({reals[1]}),
              (std::vector<long long>{300000000, 300100000, 300200000, 300300000}));
    EXPECT_EQ(plane_index, 1);
    EXPECT_EQ(show.cvNMRdata, cvmx3D[1][0]);
    // The header counts what the pages hold, one plane of two slices, and the set keeps its three.
    EXPECT_EQ(label(text, "##$POINTS"), "4, 2, 1, 1");
    EXPECT_EQ(label(text, "##VAR_DIM"), " 4, 4, 4, 4");
    EXPECT_EQ(headerA.points[2], 3);

    std::FILE* f = std::fopen(path("native.dat").c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(write_jcamp_file(nullptr, f, 0, 1), 1);
    std::fclose(f);
    EXPECT_EQ(show.cvNMRdata, cvmx3D[1][0]);
    f = std::fopen(path("native.dat").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    cdff_header written_header;
    ASSERT_EQ(JCAMPDXB_test(f), 1);
    ASSERT_EQ(read_JCAMPDXB_header(f, written_header), 1);
    ASSERT_EQ(std::fseek(f, static_cast<long>(get_data_offset(written_header)), SEEK_SET), 0);
    rows_t got;
    std::vector<fcomplex> v(4);
    while (read_slice(f, v.data(), written_header)) got.emplace_back(v.begin(), v.end());
    std::fclose(f);
    EXPECT_EQ(got, numbered_rows(6, 4));
}

// Level 0: the other slices come from File A, the shown one as it is in memory, unsaved; the
// header, slice, row and modified flag are as they were.
TEST_F(JcampExport, LevelZeroKeepsTheUnsavedSlice) {
    make_fileA("a.dat", 3, 4, 3);
    ASSERT_EQ(Set_sliceA(1), 1);
    headerA.frequency[0] = 400.0f;
    headerA.sweep_width[0] = 4000.0f;
    show.cvNMRdata[0] = {5000.0f, 7.0f};
    data_modified = 1;
    const cdff_header before = headerA;  // the file's, with the frequency set in memory
    const auto shown = row(show.cvNMRdata, 4);
    ASSERT_TRUE(export_jcamp_full(nullptr).ok());
    EXPECT_EQ(row(show.cvNMRdata, 4), shown);
    EXPECT_EQ(slice_index, 1);
    EXPECT_EQ(data_modified, 1);
    EXPECT_EQ(headerA.frequency[0], before.frequency[0]);
    EXPECT_EQ(headerA.sweep_width[0], before.sweep_width[0]);
    EXPECT_EQ(headerA.points[1], 3);
    const lines text = written();
    lines data;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i].rfind("##DATA TABLE=(X++(R..R))", 0) == 0) data.push_back(text[i + 1]);
    ASSERT_EQ(data.size(), 3u);
    // Slice s, point k of File A holds (s * 1000 + k, -(s * 1000 + k)), in hundred-thousandths
    // (the unsaved 5000 has nine digits).
    EXPECT_EQ(label(text, "##FACTOR"), " 1.0,  0.00001,  0.00001");
    EXPECT_EQ(numbers_after_abscissa({data[0]}), (std::vector<long long>{0, 100000, 200000, 300000}));
    EXPECT_EQ(numbers_after_abscissa({data[1]}),
              (std::vector<long long>{500000000, 100100000, 100200000, 100300000}));
    EXPECT_EQ(numbers_after_abscissa({data[2]}),
              (std::vector<long long>{200000000, 200100000, 200200000, 200300000}));
}

// The factors of a level-0 set come from every slice of the plane, read from File A: a large
// imaginary value in a slice that is not shown is written whole, and the small real values keep
// their digits.
TEST_F(JcampExport, FactorsComeFromEverySliceOfThePlane) {
    make_fileA("a.dat", 3, 4, 2);
    // Slice 1 on disk gets a large imaginary value; slice 0 is shown.
    const fcomplex big[4] = {{1, 0}, {1, 0}, {1, 3.0e6f}, {1, 0}};
    std::FILE* f = std::fopen(fileA_name, "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f, static_cast<long>(get_slice_offset(1, headerA)), SEEK_SET), 0);
    ASSERT_EQ(write_slice(f, big, 4, 3), 1);
    std::fclose(f);
    headerA.frequency[0] = 400.0f;
    headerA.sweep_width[0] = 4000.0f;
    ASSERT_TRUE(export_jcamp_full(nullptr).ok());
    const lines text = written();
    EXPECT_EQ(label(text, "##FACTOR"), " 1.0,  1E-08,  0.01");
    lines imaginary;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i].rfind("##DATA TABLE=(X++(I..I))", 0) == 0) imaginary.push_back(text[i + 1]);
    ASSERT_EQ(imaginary.size(), 2u);
    EXPECT_EQ(numbers_after_abscissa({imaginary[0]}), (std::vector<long long>{0, -100, -200, -300}));
    EXPECT_EQ(numbers_after_abscissa({imaginary[1]}), (std::vector<long long>{0, 0, 300000000, 0}));
}

}  // namespace
