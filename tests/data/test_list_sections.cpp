// Lists saved with the data while their owners are not there: a file's sections are read past and
// kept as they were read, and saving the data again in the same form writes them back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/jcampdxb.h"
#include "data/list_sections.h"
#include "data/state.h"
#include "data/subroutine_state.h"
#include "test_tailer_fixture.h"

namespace {

using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::write_file_bytes;

constexpr const char* KAVO_END = "$$ End of KAVO specific parameters\r\n";

class ListSections : public kavo_test::TailerTest {
   protected:
    void SetUp() override {
        TailerTest::SetUp();
        remove_list_owners();
    }

    // File A of 8 points x 2 slices in `type`, its tailer (types 1, 2) or the end of its "##$"
    // parameters (type 3) holding `sections`.
    void make_fileA_with(int type, const std::string& sections) {
        make_fileA("a.dat", type, 8, 2);
        std::string bytes = read_file_bytes(path("a.dat"));
        if (type == 1) {
            bytes = bytes.substr(0, 1032 + 2 * (4 + 64)) +
                    "INFORMATION\r\nName1=butanol\r\nEND_INFORMATION\r\n" + sections + "END_TAILER\r\n";
        } else {
            const size_t at = bytes.find(KAVO_END);
            ASSERT_NE(at, std::string::npos);
            bytes.insert(at, sections);
        }
        write_file_bytes(path("a.dat"), bytes);
        ASSERT_TRUE(FileRead(nullptr, path("a.dat").c_str()));
    }

    // The data set saved as b.dat in `type`; its bytes.
    std::string save_as(int type) {
        set_header_type(type);
        make_complex_arrayed(8, 2);
        headerA.tailer_flag = 1;
        EXPECT_EQ(write_MD_file(nullptr, path("b.dat").c_str()), 1);
        return read_file_bytes(path("b.dat"));
    }
};

const std::string TAILER_LISTS =
    "PEAKLIST\r\n1\t 2.5\tCH3\r\nEND_PEAKLIST\r\n"
    "INTEGRALS\r\n1 8 0.5\r\nEND_INTEGRALS\r\n"
    "MO_LIST\r\nlogo.emf 0 0 1 1\r\nEND_MO_LIST\r\n";
const std::string HEADER_LISTS =
    "##$PEAKLIST\r\n##$LINE peaks\r\n##$DP= 1, 2.5\r\n##$END_PEAKLIST\r\n"
    "##$NOTE_START\r\n##$NOTE = 1, 120, 3, 0.5, Times New Roman, 0\r\nA note\r\n##$NOTE_END\r\n"
    "##$INSERT_START\r\n##$ZOOM_START 0 7 0 1 \r\n##$INSERT_END\r\n";

TEST_F(ListSections, TailerSectionsWithoutOwnersComeBackUnchanged) {
    make_fileA_with(1, TAILER_LISTS);
    ASSERT_TRUE(read_tailer(nullptr).ok());
    EXPECT_STREQ(headerA.name1, "butanol");
    for (list_kind kind : {list_kind::peak_list, list_kind::integrals, list_kind::meta_objects})
        EXPECT_EQ(list_section_kept(kind), 1);
    EXPECT_EQ(get_show_integrals(), 1);
    EXPECT_EQ(services().status[0], "Meta Objects kept as read: MO is not available yet");

    const std::string saved = save_as(1);
    EXPECT_NE(saved.find("END_INFORMATION\r\n" + TAILER_LISTS + "END_TAILER\r\n"), std::string::npos);
    EXPECT_TRUE(services().box_texts().empty());
}

TEST_F(ListSections, HeaderSectionsWithoutOwnersComeBackUnchanged) {
    make_fileA_with(3, HEADER_LISTS);
    const std::vector<float> data = {show.cvNMRdata[1].real(), show.cvNMRdata[7].imag()};
    ASSERT_TRUE(read_tailer(nullptr).ok());
    EXPECT_EQ(list_section_kept(list_kind::notes), 1);

    const std::string saved = save_as(3);
    EXPECT_NE(saved.find(HEADER_LISTS + KAVO_END), std::string::npos);
    // The sections read back from the saved file, and its data with them.
    reset_list_sections();
    ASSERT_TRUE(FileRead(nullptr, path("b.dat").c_str()));
    EXPECT_EQ(data, (std::vector<float>{show.cvNMRdata[1].real(), show.cvNMRdata[7].imag()}));
    std::snprintf(fileA_name, PATH_SIZE, "%s", path("b.dat").c_str());
    ASSERT_TRUE(read_tailer(nullptr).ok());
    EXPECT_EQ(save_as(3).find(HEADER_LISTS + KAVO_END) != std::string::npos, true);
}

// A section kept in one form cannot be written in the other: the save says so and goes on.
TEST_F(ListSections, KeptSectionsOfTheOtherFormAreNotLostSilently) {
    make_fileA_with(3, HEADER_LISTS);
    ASSERT_TRUE(read_tailer(nullptr).ok());
    const std::string saved = save_as(1);
    EXPECT_EQ(saved.find("PEAKLIST"), std::string::npos);
    const std::vector<std::string> said{
        "Peak list read with the data is not saved:\n"
        "it cannot be written in this header type until DP is available."};
    EXPECT_EQ(services().box_texts(), said);
    // Once: every undo step writes a header too.
    save_as(1);
    EXPECT_EQ(services().box_texts(), said);
}

TEST_F(ListSections, SectionWithoutItsEndLineIsNotKeptAndTheRestIsRead) {
    struct Case {
        int type;
        std::string sections;
        list_kind unended;
    } cases[] = {
        {1, "PEAKLIST\r\n1 2\r\n", list_kind::peak_list},
        {3, "##$NOTE_START\r\n##$NOTE = 1\r\n", list_kind::notes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sections);
        reset_list_sections();
        make_fileA_with(c.type, c.sections);
        ASSERT_TRUE(read_tailer(nullptr).ok());
        EXPECT_EQ(list_section_kept(c.unended), 0);
        EXPECT_EQ(headerA.points[1], 2);
    }
}

TEST_F(ListSections, OwnersWhenInstalledReadAndWriteInsteadOfTheKeptText) {
    make_fileA_with(1, TAILER_LISTS);
    ASSERT_TRUE(read_tailer(nullptr).ok());
    kavo_test::install_recording_list_owners();
    ASSERT_TRUE(read_tailer(nullptr).ok());
    EXPECT_EQ(kavo_test::list_owners().calls, (std::vector<std::string>{"PEAKLIST", "INTEGRALS", "MO_LIST"}));
    const std::string saved = save_as(1);
    EXPECT_EQ(saved.find("CH3"), std::string::npos);
}

TEST_F(ListSections, ResetDropsTheKeptSections) {
    make_fileA_with(1, TAILER_LISTS);
    ASSERT_TRUE(read_tailer(nullptr).ok());
    set_save_with_buffers(1);
    reset_data_state();
    EXPECT_EQ(list_section_kept(list_kind::peak_list), 0);
    EXPECT_EQ(get_save_with_buffers(), 0);
}

// Buffers announced by a type-3 header are passed over, with their blocks, and the data read whole.
TEST_F(ListSections, AnnouncedBuffersWithoutTheirOwnerArePassedOver) {
    make_fileA_with(3, "##$BUFFER=1=comment=old\r\n##$BUFFER=1=pts=4\r\n");
    std::string bytes = read_file_bytes(path("a.dat")) + std::string(4 * 8, '\x11');
    write_file_bytes(path("a.dat"), bytes);
    services().reset();
    ASSERT_TRUE(FileRead(nullptr, path("a.dat").c_str()));
    EXPECT_EQ(JCAMPDXB_buffers_announced(), 1);
    EXPECT_EQ(services().status[0], "Buffers not read: BU is not available yet");
    EXPECT_TRUE(services().box_texts().empty());
    // Saving with buffers writes none: there are none.
    set_save_with_buffers(1);
    const std::string saved = save_as(3);
    EXPECT_EQ(saved.find("##$BUFFER"), std::string::npos);
}

TEST_F(ListSections, DigitizedSimulationWithoutTheLineFitIsNotAvailable) {
    services().reset();
    EXPECT_EQ(fill_calculated_spectrum(), 0);
    EXPECT_EQ(calculated_spectrum(), nullptr);
    EXPECT_EQ(services().status[0], "LF is not available yet");
}

}  // namespace
