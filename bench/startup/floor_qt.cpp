// The floor under kavo's start-up: the minimal Qt program (minimal_qt.cpp) plus only the work the
// program's start-up cannot leave out. It links the libraries the program links, gives its window a menu
// bar, measures the drawing font of a new drawing context as the program does (the system face in bold: pitch
// and the advances of the letters), fills an 800 x 560 backing image and draws the command line in that face
// at another size, then ends at its first idle turn. Timed with `bench_start_pairs --kavo floor_qt_start`
// beside the minimal program.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(800, 600);
    new QMenuBar(&window);
    window.show();
    const QFontMetrics metrics(window.font());
    volatile int height = metrics.height() + metrics.averageCharWidth();
    QImage image(800, 560, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont drawing("DejaVu Sans");
    drawing.setBold(true);
    drawing.setPixelSize(16);
    const QFontMetricsF drawing_metrics(drawing, &image);
    volatile bool fixed = QFontInfo(QFont(drawing, &image)).fixedPitch();
    double advances = 0;
    for (char c = 'a'; c <= 'z'; ++c) advances += drawing_metrics.horizontalAdvance(QChar(c));
    QFont command_line("DejaVu Sans");
    command_line.setPixelSize(13);
    QPainter painter(&image);
    painter.setFont(command_line);
    painter.drawText(4, 550, QStringLiteral("Ready"));
    volatile double sink = advances;
    (void)height, (void)fixed, (void)sink;
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
