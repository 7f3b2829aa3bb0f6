// The real window on an X server: Xvfb is started, the test program runs itself
// again on the xcb platform (not offscreen), opens the example FID, types FT as
// Qt key events and grabs the client area from the server. The trace must be
// there in the real pen's colour. F1 and Shift+F1 in PH then ask for the
// manual's pages. Without Xvfb the test is skipped.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "data/state.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/pens.h"
#include "platform/qt/window_internal.h"
#include "platform/system.h"
#include "platform/window.h"
#include "road_fixture.h"
#include "shell/key_dispatch.h"
#include "shell/manual_pages.h"
#include "shell/startup.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

// Set in the program run on the X server: the folder where it leaves its
// screenshot.
constexpr const char* CHILD_VARIABLE = "KAVO_WINDOW_ON_X";
// Where a copy of the screenshot goes when set (the README's picture is made
// this way).
constexpr const char* SCREENSHOT_COPY_VARIABLE = "KAVO_SCREENSHOT";
constexpr const char* SCREENSHOT_NAME = "window.png";
// The client area the screenshot shows.
constexpr int CLIENT_WIDTH = 800;
constexpr int CLIENT_HEIGHT = 480;
// A trace drawn across the plot leaves at least this many pixels of its pen per
// column of the plot.
constexpr double MIN_TRACE_PIXELS_PER_COLUMN = 0.5;
// Bounds of the waits on the X server (the window's exposure, the grab showing
// the paint).
constexpr int SERVER_WAIT_MS = 10000;

// An X server of its own for the test, on the first free display number.
class xvfb_server {
   public:
    ~xvfb_server() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // True once the server announced its display number.
    bool start() {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            ::close(fds[0]);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (quiet >= 0) ::close(quiet);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&p, 1, SERVER_WAIT_MS) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    const std::string& display() const { return display_; }

   private:
    pid_t pid_ = -1;
    std::string display_;
};

// Runs this test program again with only the child test, on the X server; its
// exit status.
int run_child(const std::string& display, const fs::path& folder) {
    // The X platform's D-Bus library keeps a buffer to the end; the leak check passes it over.
    const fs::path suppressions = folder / "lsan.supp";
    kavo_test::write_file_bytes(suppressions.string(), "leak:libdbus-1.so\n");
    const char* old = std::getenv("LSAN_OPTIONS");
    // The child runs its one test whatever shard of the cases the parent ran in.
    kavo_test::child_environment environment(
        {{"DISPLAY", display},
         {"QT_QPA_PLATFORM", "xcb"},
         {CHILD_VARIABLE, folder.string()},
         {"LSAN_OPTIONS", (old ? std::string(old) + ":" : "") + "suppressions=" + suppressions.string()}},
        {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"});
    // A window that never settles ends the child.
    const int status =
        kavo_test::run_child({"/proc/self/exe",
                              {"tests_e2e", "--gtest_filter=WindowOnX.ChildTypesFtAndShowsTheTrace"},
                              "",
                              "",
                              "",
                              120},
                             environment);
    return status;
}

TEST(WindowOnX, TypesFtAndShowsTheTrace) {
    xvfb_server server;
    if (!server.start()) GTEST_SKIP() << "Xvfb could not start: no X server for the window test";
    const fs::path folder = fs::temp_directory_path() / ("kavo-window-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    EXPECT_EQ(run_child(server.display(), folder), 0) << "the window test on " << server.display();
    const fs::path shot = folder / SCREENSHOT_NAME;
    EXPECT_TRUE(fs::exists(shot));
    if (const char* copy = std::getenv(SCREENSHOT_COPY_VARIABLE); copy && fs::exists(shot))
        fs::copy_file(shot, copy, fs::copy_options::overwrite_existing);
    fs::remove_all(folder);
}

// ---- The program on the X server, run by the test above ----------------------------------------

// Pixels of `colour` in the rows [top, bottom) of the image.
long pixels_of(const QImage& image, COLORREF colour, int top, int bottom) {
    const QRgb wanted = qRgb(red_of(colour), green_of(colour), blue_of(colour));
    long n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) ++n;
    return n;
}

class WindowOnXChild : public kavo_test::RoadTest {
   public:
    void TestBody() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(write_example_fid(path("DATA/example.fid")));
        // Started with a macro that reads the FID: a start without one shows the About box, which
        // on a real display waits for its user.
        const std::string macro =
            write_macro("open.mac", {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", "GA example.fid,", "EM 1,",
                                     "SET TWO_LETTERED_COMMANDS ON"});
        ASSERT_TRUE(run_macro(macro));
        ASSERT_EQ(headerA.points[0], example_fid::POINTS) << "the macro read the example FID";
        QWidget* frame = window_widget(hWndMain);
        QWidget* client = client_widget(hWndMain);
        ASSERT_TRUE(frame && client);
        set_client_area_size(hWndMain, CLIENT_WIDTH, CLIENT_HEIGHT);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, SERVER_WAIT_MS));
        frame->activateWindow();

        QTest::keyClicks(frame, "FT");
        ASSERT_TRUE(settle());
        ASSERT_EQ(headerA.domain[0], 1) << "FT typed on the window transformed the FID";
        // The phase of the demo, so that the picture shows absorption lines.
        QTest::keyClicks(frame, "2F");
        QTest::keyClicks(frame, "PC 35\r");
        ASSERT_TRUE(settle());

        // The plot lies between the tool bar and the zero line, above the axis and the command box.
        const int plot_top = toolbar_height;
        const int plot_bottom = get_plot_height(CLIENT_HEIGHT) + 1;
        const long wanted = long(MIN_TRACE_PIXELS_PER_COLUMN * CLIENT_WIDTH);
        QImage shot;
        const bool trace_shown = QTest::qWaitFor(
            [&] {
                ::headless::pump();
                const QPoint at = client->mapTo(frame, QPoint(0, 0));
                shot = frame->screen()
                           ->grabWindow(frame->winId(), at.x(), at.y(), client->width(), client->height())
                           .toImage();
                return pixels_of(shot, get_real_color(), plot_top, plot_bottom) >= wanted;
            },
            SERVER_WAIT_MS);
        EXPECT_TRUE(trace_shown) << pixels_of(shot, get_real_color(), plot_top, plot_bottom)
                                 << " pixels of the real pen's colour in the plot";
        // The command box sits at the foot of the client area with both its lines above the status
        // bar; the line typed last (now the previous line) shows in its first line's band.
        const int status_top = CLIENT_HEIGHT - window_height(hWndStatus);
        const int font = get_cmdline_font_height();
        const int box_top = command_box_top(CLIENT_HEIGHT, font);
        EXPECT_LE(box_top + 2 * font, status_top) << "the command box's lines end above the status bar";
        EXPECT_GT(pixels_of(shot, RGB(0, 0, 0), box_top, box_top + font), 20)
            << "the previous line (>PC 35) is drawn in the command box at " << box_top << " (font " << font
            << ", status bar from " << status_top << ")";
        // The screenshot shows the whole window: menu bar, tool bar, plot, command box, status bar.
        const QImage whole = frame->screen()->grabWindow(frame->winId()).toImage();
        EXPECT_GT(whole.height(), client->height()) << "the window's grab holds more than its client area";
        ASSERT_TRUE(whole.save(
            QString::fromStdString((fs::path(std::getenv(CHILD_VARIABLE)) / SCREENSHOT_NAME).string())));

        // Help on the window: F1 opens the manual's start page, Shift+F1 in the phasing sub-routine
        // its page. The launcher only records the request here: no browser starts on the server.
        set_system_requests_recorded_only(true);
        kavo_test::write_manual_pages(dir());
        QTest::keyClicks(frame, "PH\r");
        ASSERT_TRUE(settle());
        ASSERT_TRUE(PH_active) << "PH typed on the window entered the phasing sub-routine";
        for (const auto& [modifiers, page] :
             {std::pair{Qt::NoModifier, "index.html"}, std::pair{Qt::ShiftModifier, "phase.html"}}) {
            clear_system_requests();
            QTest::keyClick(frame, Qt::Key_F1, modifiers);
            ASSERT_TRUE(settle());
            ASSERT_EQ(system_requests().size(), 1u) << page;
            EXPECT_EQ(system_requests()[0].kind, "help");
            EXPECT_EQ(system_requests()[0].detail, path(std::string("manual/") + page));
        }
        QTest::keyClicks(frame, "\r");
        ASSERT_TRUE(settle());
        EXPECT_FALSE(PH_active) << "Enter left PH";
    }
};

// The child test exists only in the program run on the X server.
[[maybe_unused]] const bool child_registered = [] {
    if (!std::getenv(CHILD_VARIABLE)) return false;
    ::testing::RegisterTest("WindowOnX", "ChildTypesFtAndShowsTheTrace", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ::testing::Test* { return new WindowOnXChild; });
    return true;
}();

}  // namespace
