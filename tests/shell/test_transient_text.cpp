#include <gtest/gtest.h>

#include <QImage>

#include "data/services.h"
#include "display/text_metrics.h"
#include "platform/window.h"
#include "test_message_boxes_fixture.h"

namespace {

class TransientText : public kavo_test::ShellWindowTest {
   protected:
    void TearDown() override {
        toolbar_height = kept_toolbar;
        line_height = kept_line;
        ShellWindowTest::TearDown();
    }
    int kept_toolbar = toolbar_height, kept_line = line_height;
};

// Rows of the client image that hold a dark pixel right of x = 10.
std::vector<int> inked_rows(const QImage& image) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 10; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                rows.push_back(y);
                break;
            }
    return rows;
}

}  // namespace

// The text stands on the foot of the first text line below the tool bar, and the headless run
// goes on without the pause.
TEST_F(TransientText, DrawnOnTheFirstLineBelowTheToolBar) {
    toolbar_height = 30;
    line_height = 20;
    show_transient_text(window, "Starting translation for x.fid of JCAMP type.", 60000);
    const std::string png = path("client.png");
    ASSERT_TRUE(save_client_image(window, png.c_str()));
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    const std::vector<int> rows = inked_rows(image);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), toolbar_height);
    EXPECT_LT(rows.back(), toolbar_height + line_height);
}
