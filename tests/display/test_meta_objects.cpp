// Meta Objects: the list and its keys, placing by the rubber band, recording a view into the
// quarter of a new object, the MO_LIST sections written and read in their three forms, the
// configuration line, and files that cannot be played.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/list_sections.h"
#include "data/path_util.h"
#include "data/window_state.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/meta_objects.h"
#include "display/meta_pictures.h"
#include "display/printing.h"
#include "display_fixture.h"
#include "platform/clipboard.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "platform/metafile.h"
#include "platform/window.h"

namespace {

using kavo_test::create_test_window;
using kavo_test::DisplayTest;
using kavo_test::services;

class MetaObjectsTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_Meta_objects_state();
        fileA_name[0] = '\0';
    }
    void TearDown() override {
        reset_Meta_objects_state();
        fileA_name[0] = '\0';
        DisplayTest::TearDown();
    }
    // A file-based object at the default place.
    static Meta_object& file_object(const std::string& name) {
        EXPECT_EQ(add_Meta_list(), 1);
        Meta_object& m = *current_Meta_object();
        std::snprintf(m.FileName, sizeof m.FileName, "%s", name.c_str());
        return m;
    }
    static std::string written(int mode) {
        std::FILE* f = std::tmpfile();
        write_Meta_list(f, mode);
        std::string out(size_t(std::ftell(f)), '\0');
        std::rewind(f);
        EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
        std::fclose(f);
        return out;
    }
    // Reads `text` as the section after its first line; where the stream was left in `left_at`.
    static int read_back(const std::string& text, int mode, long* left_at = nullptr) {
        std::FILE* f = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), f);
        std::rewind(f);
        const int result = read_Meta_list(f, mode);
        if (left_at) *left_at = std::ftell(f);
        std::fclose(f);
        return result;
    }
    std::string file_in_temp(const std::string& name, const std::string& bytes) {
        const std::string path = (dir() / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

// A new object covers the quarter at (0.25, 0.25) and becomes current; N and P walk the list and
// are refused at its ends; D makes the one before current (the successor for the first); with no
// object all three are refused.
TEST_F(MetaObjectsTest, ListKeysWalkDeleteAndRefuseAtTheEnds) {
    for (int i = 0; i < 3; ++i) file_object("m" + std::to_string(i));
    const Meta_object& m = *Meta_object_at(0);
    EXPECT_EQ(std::vector<float>({m.X0, m.Y0, m.XW, m.YW}), std::vector<float>(4, 0.25f));
    EXPECT_EQ(m.SHOW, 1);
    EXPECT_STREQ(current_Meta_object()->FileName, "m2");
    EXPECT_EQ(next_Meta_object().reason(), "The last Meta Object is current already.");
    EXPECT_TRUE(previous_Meta_object().ok());
    EXPECT_TRUE(previous_Meta_object().ok());
    EXPECT_STREQ(current_Meta_object()->FileName, "m0");
    EXPECT_EQ(previous_Meta_object().reason(), "The first Meta Object is current already.");
    EXPECT_STREQ(current_Meta_object()->FileName, "m0");
    EXPECT_TRUE(delete_Meta_object().ok());
    EXPECT_STREQ(current_Meta_object()->FileName, "m1") << "the first's successor";
    EXPECT_TRUE(next_Meta_object().ok());
    EXPECT_TRUE(delete_Meta_object().ok());
    EXPECT_STREQ(current_Meta_object()->FileName, "m1") << "the predecessor";
    EXPECT_TRUE(delete_Meta_object().ok());
    EXPECT_EQ(current_Meta_object(), nullptr);
    EXPECT_EQ(has_Meta_list(), 0);
    for (const outcome& o : {next_Meta_object(), previous_Meta_object(), delete_Meta_object()})
        EXPECT_EQ(o, outcome::refused("There is no Meta Object.", told_by::status));
    EXPECT_EQ(services().beeps, 0) << "the key's report beeps, not the step";
}

// The rubber band's rectangle becomes fractions of the drawing area.
TEST_F(MetaObjectsTest, RubberBandRectangleBecomesFractionsOfTheDrawing) {
    struct Case {
        const char* name;
        int left, right, top, bottom;
        float x0, xw, y0, yw;
    } cases[] = {
        {"right half, full height", 500, 1000, 0, 600, 0.5f, 0.5f, 0.0f, 1.0f},
        {"the default quarter", 250, 500, 150, 300, 0.25f, 0.25f, 0.25f, 0.25f},
        {"a tenth at the bottom right", 900, 1000, 540, 600, 0.9f, 0.1f, 0.9f, 0.1f},
    };
    file_object("logo.wmf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drag_rect_record r;
        r.left = c.left;
        r.right = c.right;
        r.top = c.top;
        r.bottom = c.bottom;
        set_Meta_object_rect(r);
        const Meta_object& m = *current_Meta_object();
        EXPECT_FLOAT_EQ(m.X0, c.x0);
        EXPECT_FLOAT_EQ(m.XW, c.xw);
        EXPECT_FLOAT_EQ(m.Y0, c.y0);
        EXPECT_FLOAT_EQ(m.YW, c.yw);
    }
}

// The frame the paint draws in MO is the current object's rectangle with corner handles; the count
// is drawn on the screen only.
TEST_F(MetaObjectsTest, CountAndFrameOnTheScreenOnlyInMO) {
    file_object("%KavoRoot%missing.wmf");
    struct Case {
        const char* name;
        int mode, printing;
        bool shown;
    } cases[] = {{"outside MO", 0, 0, false}, {"in MO", 1, 0, true}, {"in MO, printing", 1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_Meta_objects_state();
        file_object("%KavoRoot%missing.wmf");
        if (c.mode) enter_MO(nullptr, 0);
        set_printing(c.printing);
        clear_drag_rect();
        recording_dc dc;
        draw_Meta_objects(view(), dc, draw_width, draw_height);
        set_printing(0);
        EXPECT_EQ(texts(dc), c.shown ? std::vector<std::string>{"Number of Meta Objects = 1"}
                                     : std::vector<std::string>{});
        drag_rect_record r;
        get_drag_rect(&r);
        EXPECT_EQ(std::vector<int>({r.left, r.right, r.top, r.bottom}),
                  c.shown ? std::vector<int>({250, 500, 150, 300}) : std::vector<int>({0, 0, 0, 0}));
        if (c.shown) {
            EXPECT_EQ(r.handle, 10);
        }
        if (c.mode) leave_MO(nullptr);
    }
}

// Key A records the trace and the axes on the reference (here the window: the printer is
// cancelled) into a new object, which draws inside its quarter of the drawing and nowhere else;
// the drawing state and the fonts are as before.
TEST_F(MetaObjectsTest, RecordedViewDrawsInsideItsQuarter) {
    HWND window = create_test_window(400, 300);
    ASSERT_NE(window, nullptr);
    draw_width = 400;
    draw_height = 300;
    load_peak(512, 200, 1.0f);
    const int axis_font = get_font_size(AXIS_FONT_ID);
    headless::cancel_chooser("print");
    ASSERT_TRUE(add_MO_view(window).ok());
    EXPECT_EQ(std::vector<int>({draw_width, draw_height, is_printing()}), std::vector<int>({400, 300, 0}));
    EXPECT_EQ(get_font_size(AXIS_FONT_ID), axis_font);
    ASSERT_EQ(count_Meta_objects(), 1);
    const Meta_object& m = *Meta_object_at(0);
    ASSERT_TRUE(m.enhanced);
    EXPECT_EQ(std::vector<int>({m.ScreenX, m.ScreenY}), std::vector<int>({400, 300}));
    EXPECT_GT(m.PlotX, 0);
    EXPECT_FALSE(m.enhanced->records.empty());

    std::unique_ptr<DC> image = create_memory_dc(400, 300);
    draw_Meta_objects(view(), *image, 400, 300);
    int drawn = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            if (image->get_pixel(x, y) == RGB(255, 255, 255)) continue;
            ++drawn;
            if (x < 100 || x > 200 || y < 75 || y > 150) ++outside;
        }
    EXPECT_GT(drawn, 50);
    EXPECT_EQ(outside, 0);
    destroy_window(window);
}

// The type-3 form of one file-based object is six lines; views and pasted pictures (no file) are
// left out; the tailer form is the same without the prefixes; an empty list writes nothing.
TEST_F(MetaObjectsTest, SectionFormsWriteFileBasedObjectsOnly) {
    EXPECT_EQ(written(1), "");
    file_object("/logos/a.wmf");
    ASSERT_EQ(add_Meta_list(), 1);
    current_Meta_object()->enhanced = std::make_shared<metafile_picture>();
    EXPECT_EQ(written(1),
              "##$MO_LIST\r\n"
              "##$ FileName\r\n"
              "##$ SHOW  ScreenX  ScreenY  PlotX    PlotY   X0      Y0      XW      YW\r\n"
              "##$ /logos/a.wmf\r\n"
              "##$  1        0        0       0       0    0.25    0.25    0.25    0.25\r\n"
              "##$END_MO_LIST\r\n");
    EXPECT_EQ(written(0),
              "MO_LIST\r\n"
              "FileName\r\n"
              "SHOW  ScreenX  ScreenY  PlotX    PlotY   X0      Y0      XW      YW\r\n"
              "/logos/a.wmf\r\n"
              " 1        0        0       0       0    0.25    0.25    0.25    0.25\r\n"
              "END_MO_LIST\r\n");
}

// A name in File A's folder (any case) is written with name and extension only, elsewhere whole;
// the archive form names only the objects in File A's folder.
TEST_F(MetaObjectsTest, NamesInFileAsFolderLoseTheirFolder) {
    std::snprintf(fileA_name, PATH_SIZE, "%s", "/Data/Logos/spectrum.dat");
    file_object("/data/logos/a.wmf");
    file_object("/other/b.emf");
    const std::string tailer = written(0);
    EXPECT_NE(tailer.find("\r\na.wmf\r\n"), std::string::npos) << tailer;
    EXPECT_NE(tailer.find("\r\n/other/b.emf\r\n"), std::string::npos) << tailer;
    EXPECT_EQ(written(2), "MO_LIST\r\n##$ a.wmf\r\nEND_MO_LIST\r\n");
}

// Written sections read back the same; reading replaces the list.
TEST_F(MetaObjectsTest, SectionsReadBackWhatWasWritten) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        reset_Meta_objects_state();
        Meta_object& a = file_object("/logos/a.wmf");
        a.X0 = 0.7f;
        a.Y0 = 0.02f;
        a.XW = 0.25f;
        a.YW = 0.15f;
        a.SHOW = 0;
        // A name longer than a line of 250 characters comes back whole, and so does what follows.
        const std::string longest = "/logos/" + std::string(MO_NAME_SIZE - 12, 'b') + ".emf";
        file_object(longest).PlotX = 640;
        file_object("/logos/c.wmf");
        const std::string section = written(mode);
        file_object("stays out");
        const size_t first_line = section.find("\r\n") + 2;
        long left_at = 0;
        EXPECT_EQ(read_back(section.substr(first_line) + "after\r\n", mode, &left_at), 1);
        EXPECT_EQ(size_t(left_at), section.size() - first_line) << "stops at the end line";
        ASSERT_EQ(count_Meta_objects(), 3);
        const Meta_object& r = *Meta_object_at(0);
        EXPECT_STREQ(r.FileName, "/logos/a.wmf");
        EXPECT_EQ(std::vector<float>({r.X0, r.Y0, r.XW, r.YW}),
                  std::vector<float>({0.7f, 0.02f, 0.25f, 0.15f}));
        EXPECT_EQ(r.SHOW, 0);
        EXPECT_EQ(Meta_object_at(1)->FileName, longest);
        EXPECT_EQ(Meta_object_at(1)->PlotX, 640);
        EXPECT_STREQ(Meta_object_at(2)->FileName, "/logos/c.wmf");
        EXPECT_FALSE(r.enhanced || r.standard) << "read from disk at each paint";
    }
}

// Sections that are empty, cut short or damaged.
TEST_F(MetaObjectsTest, ShortAndDamagedSections) {
    const std::string columns = "SHOW  ScreenX  ScreenY  PlotX    PlotY   X0      Y0      XW      YW\r\n";
    struct Case {
        const char* name;
        int mode;
        std::string text;
        int result;
        std::vector<std::string> names;
        float last_yw;  // of the last object
    } cases[] = {
        {"empty section empties the list", 0, "FileName\r\n" + columns + "END_MO_LIST\r\n", 1, {}, 0},
        {"end line at once", 1, "##$END_MO_LIST\r\n", 1, {}, 0},
        {"no column line", 0, "FileName\r\n", 0, {}, 0},
        {"name line shorter than its prefix",
         1,
         "##$ FileName\r\n##$ " + columns + "##\r\n##$ 1 0 0 0 0 0.1 0.2 0.3 0.4\r\n##$END_MO_LIST\r\n",
         1,
         {""},
         0.4f},
        {"name line of the prefix's first three characters",
         1,
         "##$ FileName\r\n##$ " + columns + "##$\r\n##$ 1 0 0 0 0 0.1 0.2 0.3 0.5\r\n##$END_MO_LIST\r\n",
         1,
         {""},
         0.5f},
        {"values cut short keep the defaults",
         0,
         "FileName\r\n" + columns + "a.wmf\r\n1 0 0 0 0 0.5\r\nb.wmf\r\n",
         1,
         {"a.wmf"},
         0.25f},
        {"no values line", 0, "FileName\r\n" + columns + "a.wmf\r\n", 0, {"a.wmf"}, 0.25f},
        {"a name longer than an object holds is left out",
         0,
         "FileName\r\n" + columns + std::string(268, 'n') + ".wmf\r\n1 0 0 0 0 0 0 1 1\r\nb.wmf\r\n" +
             "1 0 0 0 0 0 0 0.5 0.5\r\nEND_MO_LIST\r\n",
         1,
         {"b.wmf"},
         0.5f},
        {"end of the file ends the list",
         1,
         "##$ FileName\r\n##$ x\r\n##$ a.wmf\r\n##$ 1 0 0 0 0 0 0 1 1\r\n",
         1,
         {"a.wmf"},
         1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_Meta_objects_state();
        file_object("before");
        EXPECT_EQ(read_back(c.text, c.mode), c.result);
        std::vector<std::string> names;
        for (int i = 0; i < count_Meta_objects(); ++i) names.emplace_back(Meta_object_at(i)->FileName);
        EXPECT_EQ(names, c.names);
        if (!names.empty()) {
            EXPECT_FLOAT_EQ(Meta_object_at(int(names.size()) - 1)->YW, c.last_yw);
        }
    }
}

// A section without its end line stops before what follows it (the end of the tailer, the points
// of a type-3 file), so that the reader of the file still finds that line.
TEST_F(MetaObjectsTest, UnendedSectionLeavesTheFollowingLineToTheFile) {
    const std::string columns = "SHOW  ScreenX  ScreenY  PlotX    PlotY   X0      Y0      XW      YW\r\n";
    struct Case {
        int mode;
        std::string body, next;
    } cases[] = {
        {0, "FileName\r\n" + columns + "a.wmf\r\n1 0 0 0 0 0 0 1 1\r\n", "END_TAILER\r\n"},
        {1, "##$ FileName\r\n##$ " + columns + "##$ a.wmf\r\n##$ 1 0 0 0 0 0 0 1 1\r\n",
         "##BINARY(IEEE32)=x\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        long left_at = 0;
        EXPECT_EQ(read_back(c.body + c.next, c.mode, &left_at), 1);
        EXPECT_EQ(size_t(left_at), c.body.size());
        EXPECT_EQ(count_Meta_objects(), 1);
    }
}

// The configuration line: a name and four numbers; %KavoRoot% names are taken even when missing,
// other names only when the file opens; fewer than five words add nothing.
TEST_F(MetaObjectsTest, ConfigurationLineAddsAnObjectWhereTheFileAllows) {
    const std::string here = file_in_temp("logo.wmf", "not really a metafile");
    struct Case {
        const char* name;
        std::string line;
        int added;
    } cases[] = {
        {"program folder, missing", "%KavoRoot%logo.wmf, 0.70, 0.02, 0.25, 0.15", 1},
        {"in brackets, tabs", "[%kavoroot%logo.wmf\t0.70\t0.02\t0.25\t0.15]", 1},
        {"a file that opens", here + " 0.70 0.02 0.25 0.15", 1},
        {"a file that does not open", (dir() / "none.wmf").string() + " 0.70 0.02 0.25 0.15", 0},
        {"four words", "%KavoRoot%logo.wmf 0.70 0.02 0.25", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_Meta_objects_state();
        EXPECT_EQ(read_MO_ini_entry(nullptr, c.line.c_str()), c.added);
        ASSERT_EQ(count_Meta_objects(), c.added);
        if (!c.added) continue;
        const Meta_object& m = *Meta_object_at(0);
        EXPECT_EQ(std::vector<float>({m.X0, m.Y0, m.XW, m.YW}),
                  std::vector<float>({0.70f, 0.02f, 0.25f, 0.15f}));
        EXPECT_FALSE(m.standard) << "no metafile to hold";
    }
}

// I: the name chosen in the open dialog; a cancelled dialog leaves the list as it was.
TEST_F(MetaObjectsTest, ImportedFileNamesKeepTheirFolderUnlessItIsFileAs) {
    const std::string logo = file_in_temp("logo.wmf", "x");
    services().file_dialog_answers.push_back({logo, 0});
    services().file_dialog_answers.push_back({"", 0});
    EXPECT_TRUE(load_Meta_object(nullptr, nullptr).ok());
    EXPECT_EQ(load_Meta_object(nullptr, nullptr).end(), ending::cancelled);
    ASSERT_EQ(count_Meta_objects(), 1);
    EXPECT_EQ(Meta_object_at(0)->FileName, logo);
    std::snprintf(fileA_name, PATH_SIZE, "%s", (dir() / "spectrum.dat").c_str());
    EXPECT_TRUE(load_Meta_object(nullptr, logo.c_str()).ok());
    EXPECT_STREQ(Meta_object_at(1)->FileName, "logo.wmf");
    EXPECT_EQ(Meta_file_path("logo.wmf"), logo) << "found beside File A";
    // A name that an object cannot hold whole is refused like a file that does not open.
    for (const std::string& name : {"%KavoRoot%" + std::string(MO_NAME_SIZE, 'x') + ".wmf",
                                    "/tmp/" + std::string(MO_NAME_SIZE, 'y') + "/logo.wmf"}) {
        EXPECT_EQ(load_Meta_object(nullptr, name.c_str()).end(), ending::refused);
        EXPECT_EQ(count_Meta_objects(), 2);
        EXPECT_STREQ(current_Meta_object()->FileName, "logo.wmf") << "the current object stays";
    }
}

// A black square of 100 x 100: in its own window for the 16-bit forms, in the reference's
// pixels for the enhanced one.
std::vector<dc_record> square_calls(bool own_window = true) {
    metafile_recorder recorder;
    if (own_window) {
        recorder.set_map_mode(MM_ANISOTROPIC);
        recorder.set_window_org(0, 0);
        recorder.set_window_ext(100, 100);
    }
    recorder.select_object(get_stock_brush(BLACK_BRUSH));
    recorder.rectangle(0, 0, 100, 100);
    return recorder.finish();
}

// The bounding box of what is not white on a 400 x 300 image after the objects are drawn.
dc_rect drawn_box() {
    std::unique_ptr<DC> image = create_memory_dc(400, 300);
    draw_Meta_objects(view(), *image, 400, 300);
    dc_rect box{400, 300, -1, -1};
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (image->get_pixel(x, y) != RGB(255, 255, 255)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// Standard, placeable and enhanced files, read at each paint, and a picture pasted from the
// clipboard, each fill the object's rectangle: here the quarter at (0.5, 0.5) of 400 x 300.
TEST_F(MetaObjectsTest, MetafilesAndClipboardPicturesFillTheirRectangle) {
    const std::vector<dc_record> calls = square_calls();
    auto text = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
    enhanced_header header;
    header.frame = {0, 0, 2646, 2646};  // 100 pixels of the 96-dpi reference
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"standard", text(encode_standard_metafile(calls))},
        {"placeable", text(encode_placeable_metafile(calls))},
        {"enhanced", text(encode_enhanced_metafile(square_calls(false), header))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_Meta_objects_state();
        Meta_object& m = file_object(file_in_temp(std::string(c.name) + ".mf", c.bytes));
        m.X0 = m.Y0 = 0.5f;
        const dc_rect box = drawn_box();
        EXPECT_NEAR(box.left, 200, 1);
        EXPECT_NEAR(box.top, 150, 1);
        EXPECT_NEAR(box.right, 300, 2);
        EXPECT_NEAR(box.bottom, 225, 2);
    }
    reset_Meta_objects_state();
    ASSERT_TRUE(clipboard_set_data("image/x-wmf", encode_standard_metafile(calls)));
    ASSERT_TRUE(paste_Meta_object(nullptr).ok());
    const Meta_object& pasted = *current_Meta_object();
    ASSERT_TRUE(pasted.standard);
    EXPECT_EQ(std::vector<int>({pasted.PlotX, pasted.PlotY}), std::vector<int>({draw_width, draw_height}));
    const dc_rect box = drawn_box();
    EXPECT_EQ(std::vector<int>({box.left, box.top}), std::vector<int>({100, 75}));
    // Other programs put placeable pictures there; an enhanced one or text is no standard picture.
    ASSERT_TRUE(clipboard_set_data("image/x-wmf", encode_placeable_metafile(calls)));
    EXPECT_TRUE(paste_Meta_object(nullptr).ok());
    EXPECT_EQ(count_Meta_objects(), 2);
    ASSERT_TRUE(clipboard_set_data("image/x-wmf", encode_enhanced_metafile(square_calls(false), header)));
    EXPECT_EQ(paste_Meta_object(nullptr).reason(), "The clipboard's picture is no standard metafile.");
    clipboard_set_text("no picture");
    EXPECT_EQ(paste_Meta_object(nullptr).reason(), "The clipboard holds no picture to paste.");
    EXPECT_EQ(count_Meta_objects(), 2);
}

// The configuration keeps a standard file's picture in memory; a name under %KavoRoot% stays a
// name, read from the program folder at each paint.
TEST_F(MetaObjectsTest, ConfigurationHoldsStandardFilesInMemory) {
    const std::string logo = file_in_temp("logo.wmf", [] {
        const std::vector<uint8_t> b = encode_placeable_metafile(square_calls());
        return std::string(b.begin(), b.end());
    }());
    std::snprintf(root_path, PATH_SIZE, "%s/", dir().c_str());
    ASSERT_EQ(read_MO_ini_entry(nullptr, (logo + " 0.5 0.5 0.25 0.25").c_str()), 1);
    EXPECT_TRUE(current_Meta_object()->standard);
    ASSERT_EQ(read_MO_ini_entry(nullptr, "%KavoRoot%logo.wmf 0 0 0.25 0.25"), 1);
    EXPECT_FALSE(current_Meta_object()->standard);
    const dc_rect box = drawn_box();
    EXPECT_EQ(std::vector<int>({box.left, box.top}), std::vector<int>({0, 0}));
    EXPECT_NEAR(box.right, 300, 2);
    EXPECT_NEAR(box.bottom, 225, 2);
}

// Files that are no metafiles, or too short for the header they announce, are passed over at
// paint without a word; %KavoRoot% names the program folder.
TEST_F(MetaObjectsTest, UnplayableFilesAreSkippedSilently) {
    install_Meta_objects();
    std::snprintf(root_path, PATH_SIZE, "%s", "/opt/kavo/");
    EXPECT_EQ(Meta_file_path("%KavoRoot%logo.wmf"), "/opt/kavo/logo.wmf");
    EXPECT_EQ(Meta_file_path("%KAVOROOT%\\logos\\a.emf"), "/opt/kavo/logos/a.emf");
    const std::string cases[] = {
        file_in_temp("short.wmf", std::string("\xD7\xCD\xC6\x9A\x00\x00\x00\x00\x00\x00", 10)),
        file_in_temp("empty.wmf", ""),
        file_in_temp("text.wmf", "hello, world"),
        (dir() / "missing.wmf").string(),
        "%KavoRoot%missing.wmf",
    };
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        reset_Meta_objects_state();
        file_object(name);
        recording_dc dc;
        draw_Meta_objects(view(), dc, draw_width, draw_height);
        EXPECT_TRUE(dc.records().size() <= 2u) << "nothing but the kept state";
        EXPECT_EQ(services().boxes.size(), 0u);
    }
    remove_list_owners();
}

// Positions a damaged section carries (no number, far beyond the drawing) are drawn without an
// overflow: what lies outside shows nothing, a size beyond the drawing covers it all.
TEST_F(MetaObjectsTest, PositionsFromDamagedSectionsDrawWithoutOverflow) {
    const std::string columns = "SHOW  ScreenX  ScreenY  PlotX    PlotY   X0      Y0      XW      YW\r\n";
    const auto square = std::make_shared<metafile_picture>();
    const std::vector<uint8_t> bytes = encode_standard_metafile(square_calls());
    ASSERT_TRUE(decode_metafile(bytes.data(), bytes.size(), square.get()));
    struct Case {
        const char* name;
        std::string values;
        dc_rect box;  // what is drawn of 400 x 300; right -1: nothing, -2: whatever a mirror shows
    } cases[] = {
        {"no numbers", "nan nan 0.5 0.5", {0, 0, 200, 150}},
        {"far right and below", "1e30 1e30 0.5 0.5", {400, 300, -1, -1}},
        {"far left and above", "-1e30 -1e30 0.5 0.5", {400, 300, -1, -1}},
        {"wider than any device", "-1e30 -1e30 1e38 1e38", {0, 0, -2, 0}},
        {"three times the drawing", "-1 -1 3 3", {0, 0, 400, 300}},
        {"negative size", "0.5 0.5 -1e30 -0.25", {0, 0, -2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string section =
            "FileName\r\n" + columns + "a.wmf\r\n1 0 0 0 0 " + c.values + "\r\nEND_MO_LIST\r\n";
        ASSERT_EQ(read_back(section, 0), 1);
        ASSERT_EQ(count_Meta_objects(), 1);
        current_Meta_object()->standard = square;
        const dc_rect box = drawn_box();
        if (c.box.right == -2) continue;
        if (c.box.right < 0) {
            EXPECT_LT(box.right, 0) << "nothing drawn";
            continue;
        }
        EXPECT_EQ(std::vector<int>({box.left, box.top}), std::vector<int>({c.box.left, c.box.top}));
        EXPECT_NEAR(box.right, c.box.right, 2);
        EXPECT_NEAR(box.bottom, c.box.bottom, 2);
    }
}

// Metafile files cut at every length or with a byte changed anywhere in their first records are
// played or passed over, never read beyond their end, and nothing is said.
TEST_F(MetaObjectsTest, DamagedMetafileFilesArePlayedOrPassedOver) {
    enhanced_header header;
    header.frame = {0, 0, 2646, 2646};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"standard", encode_standard_metafile(square_calls())},
        {"placeable", encode_placeable_metafile(square_calls())},
        {"enhanced", encode_enhanced_metafile(square_calls(false), header)},
    };
    const std::string path = (dir() / "damaged.wmf").string();
    auto draw_file = [&](const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::unique_ptr<DC> image = create_memory_dc(64, 48);
        draw_Meta_objects(view(), *image, 64, 48);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_Meta_objects_state();
        file_object(path);
        for (size_t n = 0; n < c.bytes.size(); ++n)
            draw_file(std::vector<uint8_t>(c.bytes.begin(), c.bytes.begin() + long(n)));
        for (size_t at = 0; at < std::min<size_t>(c.bytes.size(), 128); ++at)
            for (uint8_t flip : {uint8_t(0x80), uint8_t(0xFF)}) {
                std::vector<uint8_t> changed = c.bytes;
                changed[at] ^= flip;
                draw_file(changed);
            }
        EXPECT_EQ(services().boxes.size(), 0u);
    }
}

}  // namespace
