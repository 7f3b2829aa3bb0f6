#include "platform/qt/fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <deque>
#include <utility>

namespace {

struct face_rule {
    const char* face;  // lower case
    const char* family;
    int kind;  // pitch and family bits of the look, for when the family is not installed
};

// Faces the program names, and the installed faces with the same metrics or the same look.
const face_rule face_rules[] = {
    {"arial", "Liberation Sans", FF_SWISS},
    {"helvetica", "Liberation Sans", FF_SWISS},
    {"ms sans serif", "Liberation Sans", FF_SWISS},
    {"times new roman", "Liberation Serif", FF_ROMAN},
    {"times", "Liberation Serif", FF_ROMAN},
    {"ms serif", "Liberation Serif", FF_ROMAN},
    {"courier new", "Liberation Mono", FIXED_PITCH | FF_MODERN},
    {"courier", "Liberation Mono", FIXED_PITCH | FF_MODERN},
    {"fixedsys", "DejaVu Sans Mono", FIXED_PITCH | FF_MODERN},
    {"terminal", "DejaVu Sans Mono", FIXED_PITCH | FF_MODERN},
    {"system", "DejaVu Sans", FF_SWISS},
};

const char* fallback_family(int pitch_and_family) {
    if ((pitch_and_family & 3) == FIXED_PITCH || (pitch_and_family & 0xF0) == FF_MODERN)
        return "DejaVu Sans Mono";
    if ((pitch_and_family & 0xF0) == FF_ROMAN) return "DejaVu Serif";
    return "DejaVu Sans";
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Weighted width of the lower-case letters and the blank, by how often they occur in English
// text: the classic definition of a proportional font's average character width.
const std::pair<char, int> letter_weights[] = {
    {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14}, {'h', 42}, {'i', 63},
    {'j', 3},  {'k', 6},  {'l', 35}, {'m', 20}, {'n', 56},  {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49},
    {'s', 56}, {'t', 71}, {'u', 31}, {'v', 10}, {'w', 18},  {'x', 3},  {'y', 18}, {'z', 2},  {' ', 166}};

int weighted_average_width(const QFontMetricsF& fm) {
    double sum = 0;
    for (const auto& [letter, weight] : letter_weights) sum += fm.horizontalAdvance(QChar(letter)) * weight;
    return std::max(1, int(std::lround(sum / 1000.0)));
}

struct metrics_entry {
    log_font font;
    int dpi;
    text_metrics metrics;
    bool widths;  // the widths and the pitch are measured too, not only the heights
};

// Fonts and measures already worked out. Qt fonts must not outlive the application object, so
// the caches empty themselves when it goes.
struct font_caches {
    std::deque<std::pair<QString, double>> cell_ratios;
    std::deque<std::pair<log_font, QFont>> fonts;
    std::deque<metrics_entry> metrics;
};

void clear_caches();

// Emptied in place: the deques keep their first blocks, so neither a start nor the end of an
// application object allocates for them again.
void empty(font_caches& c) {
    c.cell_ratios.clear();
    c.fonts.clear();
    c.metrics.clear();
}

font_caches& caches() {
    static font_caches* c = new font_caches;
    static const QCoreApplication* owner = nullptr;
    if (owner != QCoreApplication::instance()) {  // a new application object: start afresh
        owner = QCoreApplication::instance();
        empty(*c);
        if (owner != nullptr) qAddPostRoutine(clear_caches);
    }
    return *c;
}

void clear_caches() {
    empty(caches());
}

template <typename Entry>
void keep(std::deque<Entry>& cache, Entry entry) {
    cache.push_back(std::move(entry));
    if (cache.size() > 64) cache.pop_front();
}

// Ascent plus descent of a font at 1000 px. A font of the same face at another size lends its
// engine, which is then only scaled: each engine Qt makes from a request goes through the font
// configuration's matching first, which costs more than the rest of the engine together.
double cell_at_1000px(const QFont& font, int lender_size) {
    QFont lender(font);
    lender.setPixelSize(lender_size);
    QRawFont raw = QRawFont::fromFont(lender);
    if (raw.isValid()) raw.setPixelSize(1000);
    if (raw.isValid()) return raw.ascent() + raw.descent();
    QFont probe(font);
    probe.setPixelSize(1000);
    const QFontMetricsF fm(probe);
    return fm.ascent() + fm.descent();
}

// The cell height of a family per pixel of character height, for positive LOGFONT heights. The
// engine lent for the measure is the one of the size the cell height asks for in the default sans
// face (1.1640625 cells per em), which the caller then needs anyway for most faces; past 1000 px
// the 1000 px engine is measured itself.
double cell_per_em(const QFont& font, int cell_height) {
    auto& cache = caches().cell_ratios;
    const QString key = font.family() + QString::number(font.weight()) + (font.italic() ? "i" : "");
    for (const auto& [k, v] : cache)
        if (k == key) return v;
    const int likely_em = int(std::clamp(std::lround(cell_height / 1.1640625), 1L, 1000L));
    const double ratio = std::max(0.5, cell_at_1000px(font, likely_em) / 1000.0);
    keep(cache, std::make_pair(key, ratio));
    return ratio;
}

}  // namespace

std::string installed_face_for(const char* face, int pitch_and_family) {
    const std::string name = lower(face ? face : "");
    const QStringList families = QFontDatabase::families();
    auto installed = [&](const char* family) {
        return families.contains(QString::fromLatin1(family), Qt::CaseInsensitive);
    };
    int kind = pitch_and_family;
    for (const face_rule& rule : face_rules) {
        if (name != rule.face) continue;
        if (installed(rule.family)) return rule.family;
        kind = rule.kind;
    }
    if (!name.empty())
        for (const QString& family : families)
            if (family.compare(QString::fromLatin1(face), Qt::CaseInsensitive) == 0)
                return family.toStdString();
    return fallback_family(kind);
}

QString text_from_bytes(std::string_view text) {
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = decoder(QByteArrayView(text.data(), qsizetype(text.size())));
    if (!decoder.hasError()) return s;
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QFont make_qfont(const log_font& lf) {
    auto& cache = caches().fonts;
    for (const auto& [key, font] : cache)
        if (key == lf) return font;
    QFont font(QString::fromStdString(installed_face_for(lf.face_name, lf.pitch_and_family)));
    font.setWeight(QFont::Weight(lf.weight <= 0 ? 400 : std::clamp(lf.weight, 1, 1000)));
    font.setItalic(lf.italic != 0);
    font.setUnderline(lf.underline != 0);
    font.setStrikeOut(lf.strike_out != 0);
    font.setKerning(false);  // advances add up: the extent of a text is the sum of its characters'
    font.setHintingPreference(QFont::PreferFullHinting);  // whole-pixel advances
    if (lf.quality == NONANTIALIASED_QUALITY) font.setStyleStrategy(QFont::NoAntialias);
    const int height = std::max(1, std::abs(lf.height));
    const int em = lf.height < 0 ? height : std::max(1, int(std::lround(height / cell_per_em(font, height))));
    font.setPixelSize(em);
    keep(cache, std::make_pair(lf, font));
    return font;
}

namespace {

// The entry of a font on a device, made with its heights when there is none.
metrics_entry& metrics_entry_of(const log_font& lf, const QPaintDevice* device) {
    auto& cache = caches().metrics;
    const int dpi = device ? device->logicalDpiY() : 0;
    for (metrics_entry& e : cache)
        if (e.dpi == dpi && e.font == lf) return e;
    const QFont font = make_qfont(lf);
    const QFontMetrics fm(font, device);
    text_metrics m;
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.height = m.ascent + m.descent;
    m.internal_leading = std::max(0, m.height - font.pixelSize());
    m.external_leading = std::max(0, fm.leading());
    m.weight = lf.weight <= 0 ? FW_NORMAL : lf.weight;
    m.italic = lf.italic;
    keep(cache, metrics_entry{lf, dpi, m, false});
    return cache.back();
}

}  // namespace

text_metrics measure_qfont(const log_font& lf, const QPaintDevice* device) {
    metrics_entry& e = metrics_entry_of(lf, device);
    if (e.widths) return e.metrics;
    const QFont font = make_qfont(lf);
    const QFontMetrics fm(font, device);
    const QFontMetricsF fmf(font, device);
    const bool fixed = QFontInfo(font).fixedPitch();
    text_metrics& m = e.metrics;
    m.ave_char_width = fixed ? std::max(1, fm.horizontalAdvance(QChar('x'))) : weighted_average_width(fmf);
    m.max_char_width = fm.maxWidth();
    m.pitch_and_family =
        (fixed ? 0 : TMPF_VARIABLE_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | (lf.pitch_and_family & 0xF0);
    e.widths = true;
    return m;
}

text_metrics measure_qfont_heights(const log_font& lf, const QPaintDevice* device) {
    return metrics_entry_of(lf, device).metrics;
}

int measure_qtext(const log_font& lf, std::string_view text, const QPaintDevice* device) {
    if (text.empty()) return 0;
    return QFontMetrics(make_qfont(lf), device).horizontalAdvance(text_from_bytes(text));
}

void draw_qtext(QPainter& painter, dc_point origin, std::string_view text, const log_font& lf, int angle,
                const qtext_paint& paint) {
    const QFont font = make_qfont(lf);
    const QString s = text_from_bytes(text);
    painter.save();
    painter.setClipRect(paint.clip);
    painter.translate(origin.x, origin.y);
    if (angle != 0) painter.rotate(-static_cast<double>(angle) / 10.0);  // INT_MIN may not be negated
    painter.setFont(font);
    if (paint.opaque) {
        const QFontMetrics fm(font, painter.device());
        painter.fillRect(QRect(0, -fm.ascent(), fm.horizontalAdvance(s), fm.ascent() + fm.descent()),
                         to_qcolor(paint.bk_color));
    }
    painter.setPen(to_qcolor(paint.text_color));
    painter.drawText(QPoint(0, 0), s);
    painter.restore();
}

#if defined(__SANITIZE_ADDRESS__)
// The system's font configuration library keeps a few blocks until the process ends; the leak
// check of sanitized builds is told to pass over them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
