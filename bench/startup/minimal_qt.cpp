// The floor of a start-up: a Qt Widgets program that makes its application, shows an 800 x 600
// window, measures a font and ends at the first idle turn of its event loop. Run beside kavo by
// bench_start_pairs.
#include <QApplication>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    const QFontMetrics metrics(window.font());
    volatile int height = metrics.height() + metrics.averageCharWidth();
    (void)height;
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
