/*
 * Moves text, bitmaps and raw bytes between the program and Qt's clipboard, and puts a part of a
 * raster drawing context there. Each function gets the clipboard through board() and, when there
 * is none, returns false or does nothing. The contents live in Qt and no state is kept here. The
 * reading functions write their output only once the data has been found, so a false result leaves
 * it untouched. Bitmaps are converted pixel by pixel between COLORREF and Qt's own colour order.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/qt/dc_image.h"
#include "platform/qt/fonts.h"

namespace {

// QGuiApplication::clipboard() needs a GUI application. The cast gives null both when no
// application exists yet and when it is a plain QCoreApplication, so callers must test the result.
QClipboard* board() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

// Pixels brighter than this (by their luminance, 0..255) stay white in a black-and-white copy.
constexpr int white_threshold = 200;

}  // namespace

bool clipboard_set_text(std::string_view text) {
    QClipboard* clipboard = board();
    if (!clipboard) return false;
    clipboard->setText(text_from_bytes(text));
    return true;
}

// The pixel count must match width times height exactly, or at() could read past the end. The
// product is taken in size_t, so large sizes do not overflow int.
bool clipboard_set_bitmap(const clipboard_bitmap& bitmap) {
    QClipboard* clipboard = board();
    if (!clipboard || bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != std::size_t(bitmap.width) * std::size_t(bitmap.height))
        return false;
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            const COLORREF c = bitmap.at(x, y);
            image.setPixel(x, y, qRgb(red_of(c), green_of(c), blue_of(c)));
        }
    clipboard->setImage(image);
    return true;
}

// Replaces the whole clipboard contents, so text or an image set before is gone afterwards; two
// formats cannot be built up by two calls.
bool clipboard_set_data(const std::string& format, const std::vector<std::uint8_t>& bytes) {
    QClipboard* clipboard = board();
    if (!clipboard || format.empty()) return false;
    auto* data = new QMimeData;
    data->setData(QString::fromStdString(format),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    clipboard->setMimeData(data);
    return true;
}

bool clipboard_has_text() {
    QClipboard* clipboard = board();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

// clipboard_has_text() is true only when board() gave a clipboard, which is why board() is used
// below without another test. The text comes back as UTF-8, with its length passed on so that
// embedded zero bytes survive.
bool clipboard_get_text(std::string* text) {
    if (!clipboard_has_text() || text == nullptr) return false;
    const QByteArray bytes = board()->text().toUtf8();
    text->assign(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

bool clipboard_get_bitmap(clipboard_bitmap* bitmap) {
    QClipboard* clipboard = board();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasImage() || bitmap == nullptr) return false;
    const QImage image = clipboard->image().convertToFormat(QImage::Format_RGB32);
    // The clipboard can announce an image that cannot be turned into one; the test comes before
    // any write to *bitmap.
    if (image.isNull()) return false;
    bitmap->width = image.width();
    bitmap->height = image.height();
    // Pixels are stored row by row from the top, so (x, y) lies at y * width + x.
    bitmap->pixels.resize(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            bitmap->pixels[std::size_t(y) * std::size_t(image.width()) + std::size_t(x)] =
                RGB(qRed(p), qGreen(p), qBlue(p));
        }
    return true;
}

// Replaces what *bytes held. A format that is present but has no data gives an empty vector and
// true.
bool clipboard_get_data(const std::string& format, std::vector<std::uint8_t>* bytes) {
    QClipboard* clipboard = board();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString name = QString::fromStdString(format);
    if (!data || !data->hasFormat(name) || bytes == nullptr) return false;
    const QByteArray raw = data->data(name);
    bytes->assign(raw.begin(), raw.end());
    return true;
}

void clipboard_empty() {
    if (QClipboard* clipboard = board()) clipboard->clear();
}

// Works for contexts that draw on an image; dc_image() gives null for the others. The rectangle is
// cut to the image, and nothing is copied when no part of it is left.
bool copy_dc_to_clipboard(const DC& dc, const dc_rect& rect, bool black_and_white) {
    const QImage* image = dc_image(dc);
    QClipboard* clipboard = board();
    if (!image || !clipboard) return false;
    const QRect area = QRect(rect.left, rect.top, rect.width(), rect.height()).intersected(image->rect());
    if (area.isEmpty()) return false;
    // The threshold below is applied to this separate copy, so the context's own pixels stay as
    // they are.
    QImage copy = image->copy(area).convertToFormat(QImage::Format_RGB32);
    if (black_and_white)
        for (int y = 0; y < copy.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
            // qGray weighs red, green and blue as 11, 16 and 5 parts of 32. Yellow (255, 255, 0)
            // gives 215 and turns white, pure green gives 127 and turns black; exactly 200 is
            // black too.
            for (int x = 0; x < copy.width(); ++x)
                line[x] = qGray(line[x]) > white_threshold ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    clipboard->setImage(copy);
    return true;
}
