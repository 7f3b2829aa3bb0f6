// The application's style: the toolkit's own, with the menu bar's overflow arrows read from their
// image files only when one is first drawn. The menu bar asks for them as it is made, and reading
// them then has the toolkit load each of its image format plugins to probe the files: the better
// part of the cost of a menu bar, at every start-up, for arrows that show only on a bar too narrow
// for its menus.
#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>

#include "platform/qt/headless_internal.h"

namespace {

// A standard icon of the base style, fetched when it is first drawn or measured.
class deferred_icon : public QIconEngine {
   public:
    deferred_icon(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new deferred_icon(*this); }
    QString key() const override { return QStringLiteral("kavo_deferred"); }

   private:
    const QIcon& icon() {
        if (!fetched_ && style_) icon_ = style_->standardIcon(which_);
        fetched_ = true;
        return icon_;
    }
    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool fetched_ = false;
};

class application_style : public QProxyStyle {
   public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new deferred_icon(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

void install_application_style() {
    // The proxy takes the style the application chose as its base.
    QApplication::setStyle(new application_style(QApplication::style()));
}
