// The standard choosers: a scripted answer first, else on screen the Qt dialog run inside our
// modal loop, else (headless) a cancel. Each call is recorded.
#include "platform/choosers.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <cstring>
#include <filesystem>

#include "platform/headless.h"
#include "platform/messages.h"
#include "platform/qt/choosers_text.h"
#include "platform/qt/fonts.h"
#include "platform/qt/headless_internal.h"
#include "platform/qt/printer_module.h"
#include "platform/qt/window_internal.h"

namespace fs = std::filesystem;

namespace {

// Grows by one record per finished run, cancelled and failed ones included, since finish() is the
// one place that appends. It lives as long as the process, until clear_chooser_log() or
// reset_choosers() empties it.
std::vector<chooser_record> log_of_choosers;
// Outcome of the latest run, shared by all the choosers. finish() copies it into the record, so it
// must be set before finish() is called.
int last_error = CHOOSER_ERROR_NONE;
// The colour chooser's custom colours, all white at first. They outlast a single run: each
// on-screen colour dialog is loaded from this table and written back to it.
COLORREF custom_colors[16] = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
};

// Closes a run: fills in the outcome, logs the record and hands `chosen` back, so that a caller
// can end with `return finish(...)`. The answer is kept for a successful run only; the reason for
// a refused one stays in record.problem.
bool finish(chooser_record record, bool chosen, const std::string& answer = {}) {
    record.chosen = chosen;
    record.answer = chosen ? answer : std::string();
    record.error = last_error;
    log_of_choosers.push_back(std::move(record));
    return chosen;
}

// One run of a chooser. The answer comes from the script (an empty one cancels, "?error N"
// fails, anything else goes through `take`, which may refuse it with a reason), else from the
// screen through `show`; headless without a script it is cancelled and reported. `settle` may
// still fail a choice with an error; `text` gives the record its form.
template <typename T, typename Take, typename Show, typename Settle, typename Text>
bool run_chooser(chooser_record record, T& value, Take take, Show show, Settle settle, Text text) {
    // Cleared first, so that a plain cancel ends with no error and can be told from a failure.
    last_error = CHOOSER_ERROR_NONE;
    // All work is done on this copy. The caller's value is written only after `settle` has agreed,
    // so a cancel, a refusal or an error leaves it as it was.
    T chosen = value;
    std::string answer;
    if (headless::take_dialog_answer(record.kind, &answer)) {
        record.scripted = true;
        int error = 0;
        // Tested ahead of `take`, which would otherwise try to read the error text as a path, a
        // colour or a font. With "?error N" the run fails, and N is both the last error and the
        // record's error.
        if (parse_error_text(answer, &error)) {
            last_error = error;
            return finish(std::move(record), false);
        }
        // The empty answer is caught before `take` runs, so it counts as a cancel and leaves no
        // problem text; a refusal by `take` does leave one.
        if (answer.empty() || !take(answer, &chosen, &record.problem))
            return finish(std::move(record), false);
    } else if (headless::is_headless()) {
        // Reported before finish(), which moves the record and its kind away.
        headless_unscripted_dialog("chooser " + record.kind);
        return finish(std::move(record), false);
    } else if (!show(&chosen)) {
        // last_error is not touched here: `show` may have set it, as the printer chooser does when
        // there is no print support, and the record then carries that error.
        return finish(std::move(record), false);
    }
    last_error = settle(chosen);
    if (last_error != CHOOSER_ERROR_NONE) return finish(std::move(record), false);
    value = chosen;
    return finish(std::move(record), true, text(chosen));
}

// The `settle` step of choosers with nothing left to check once a value is chosen.
template <typename T>
int settled(const T&) {
    return CHOOSER_ERROR_NONE;
}

// A scripted answer in text form, read by `parse`; refused as `what` when it does not parse.
template <typename T, typename Parse>
auto text_answer(Parse parse, const char* what) {
    // Both captures are copies because the lambda is used after text_answer() has returned. `what`
    // is copied as a pointer only, so it must point to text that lives on, such as a literal.
    return [parse, what](const std::string& answer, T* chosen, std::string* problem) {
        if (parse(answer, chosen)) return true;
        *problem = std::string(what) + ": " + answer;
        return false;
    };
}

// Runs a Qt dialog inside our modal loop; true when the user accepted it.
bool accepted_on_screen(QDialog& dialog) {
    modal_loop loop;
    // Connected before the dialog opens, so that no way of closing it can leave the loop running.
    // The dialog's result becomes the value run_modal_loop() returns.
    QObject::connect(&dialog, &QDialog::finished, [&loop](int result) { end_modal_loop(loop, result); });
    // open() returns at once, unlike exec(), which would wait in a loop of Qt's own; the waiting
    // is done by run_modal_loop() below.
    dialog.open();
    return run_modal_loop(loop) == QDialog::Accepted;
}

// ---- Files ----

bool name_usable(const file_chooser& c) {
    // The length must stay below max_path, not reach it: with max_path 260, a name of 259 bytes
    // passes and one of 260 does not. The chosen path is held to the same limit afterwards.
    if (c.file.size() >= c.max_path) return false;
    // Read as unsigned char so that the bytes of non-ASCII UTF-8 letters, 0x80 and up, do not turn
    // negative where char is signed and get refused as control characters.
    for (unsigned char ch : c.file)
        if (ch < 0x20) return false;
    return true;
}

// "*.*" means every file here as it does to the user; patterns are separated by blanks for Qt.
QString qt_filter(const file_filter& f) {
    // For example, the description "Text" with the patterns "*.txt; *.csv" gives "Text (*.txt
    // *.csv)". Empty pieces between semicolons are dropped. Qt would take "*.*" literally and hide
    // names without a dot.
    QStringList patterns;
    for (const QString& p : text_from_bytes(f.patterns).split(';', Qt::SkipEmptyParts))
        patterns << (p.trimmed() == "*.*" ? QStringLiteral("*") : p.trimmed());
    return text_from_bytes(f.description) + " (" + patterns.join(' ') + ")";
}

// The path the user gave, made whole against the chooser's folder.
std::string whole_path(const file_chooser& c, const std::string& given) {
    fs::path p(given);
    // An absolute path ignores the folder; without an initial folder the current directory is
    // used.
    if (p.is_relative()) p = (c.initial_dir.empty() ? fs::current_path() : fs::path(c.initial_dir)) / p;
    // Purely textual, without a look at the disk: "../a.txt" given in "/data/in" becomes
    // "/data/a.txt", whether or not it exists.
    return p.lexically_normal().string();
}

// Why the chooser would not have let the user pick `path`, or empty.
std::string refusal(const file_chooser& c, const std::string& path, bool open) {
    // With an error code the checks below do not throw; a path that cannot be examined simply
    // counts as not being a folder or a file.
    std::error_code ec;
    const fs::path p(path);
    // A path ending in a separator, such as "/data/", has no file name.
    if (p.filename().empty()) return "no file name in " + path;
    if ((c.flags & (FILE_CHOOSER_PATH_MUST_EXIST | FILE_CHOOSER_FILE_MUST_EXIST)) &&
        !fs::is_directory(p.parent_path(), ec))
        return "no folder " + p.parent_path().string();
    // Only opening demands the file itself. When saving, the same flag asks no more than that the
    // folder exists.
    if (open && (c.flags & FILE_CHOOSER_FILE_MUST_EXIST) && !fs::is_regular_file(p, ec))
        return "no file " + path;
    if (fs::is_directory(p, ec)) return path + " is a folder";
    return {};
}

bool file_on_screen(HWND owner, file_chooser& c, bool open, std::string* path) {
    QFileDialog dialog(window_widget(owner),
                       text_from_bytes(c.title.empty() ? (open ? "Open" : "Save As") : c.title),
                       text_from_bytes(c.initial_dir));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open && (c.flags & FILE_CHOOSER_FILE_MUST_EXIST) ? QFileDialog::ExistingFile
                                                                        : QFileDialog::AnyFile);
    // Qt asks before overwriting by default, so a chooser without the flag has to switch the
    // question off.
    if (!(c.flags & FILE_CHOOSER_OVERWRITE_PROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const file_filter& f : c.filters) filters << qt_filter(f);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filter_index counts from 1: 2 selects filters[1]. Zero or a number past the end leaves
        // the dialog's own first choice.
        if (c.filter_index >= 1 && c.filter_index <= filters.size())
            dialog.selectNameFilter(filters[c.filter_index - 1]);
    }
    if (!c.file.empty()) dialog.selectFile(text_from_bytes(c.file));
    if (!accepted_on_screen(dialog) || dialog.selectedFiles().isEmpty()) return false;
    *path = dialog.selectedFiles().front().toUtf8().toStdString();
    // Reported back counting from 1 again. indexOf() gives -1 when the selected filter is not in
    // the list, as with no filters at all, and filter_index then keeps its value.
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    if (index >= 0) c.filter_index = index + 1;
    return true;
}

bool run_file_chooser(HWND owner, file_chooser& c, bool open) {
    chooser_record record;
    record.kind = open ? "open" : "save";
    record.owner = owner;
    record.title = c.title;
    record.initial = c.file;
    // Checked before run_chooser(), so a bad initial name fails without showing a dialog or using
    // up a scripted answer.
    if (!name_usable(c)) {
        last_error = CHOOSER_ERROR_INVALID_FILE_NAME;
        return finish(std::move(record), false);
    }
    // Starts empty and is filled only on success; c.file and c.file_title are therefore changed
    // together or not at all.
    std::string path;
    const auto take = [&c, open](const std::string& answer, std::string* chosen, std::string* problem) {
        *chosen = whole_path(c, answer);
        *problem = refusal(c, *chosen, open);
        return problem->empty();
    };
    const auto show = [&c, owner, open](std::string* chosen) {
        return file_on_screen(owner, c, open, chosen);
    };
    // Applies to scripted and on-screen paths alike, as run_chooser() calls it after either.
    const auto fits = [&c](const std::string& chosen) {
        return chosen.size() < c.max_path ? CHOOSER_ERROR_NONE : CHOOSER_ERROR_BUFFER_TOO_SMALL;
    };
    if (!run_chooser(std::move(record), path, take, show, fits, [](const std::string& p) { return p; }))
        return false;
    c.file = path;
    c.file_title = fs::path(path).filename().string();
    return true;
}

// ---- Font ----

QFont qfont_of(const font_choice& c) {
    QFont font(QString::fromStdString(installed_face_for(c.font.face_name, c.font.pitch_and_family)));
    // Sizes are in tenths of a point: 105 means 10.5 pt. An explicit point size wins over the
    // height, and with neither the size is 12 pt.
    const int tenths = c.point_size > 0     ? c.point_size
                       : c.font.height != 0 ? font_size_of_height(c.font.height)
                                            : 120;
    font.setPointSizeF(tenths / 10.0);
    // A weight of 0 or less leaves the default of QFont; others are brought into 100 to 900.
    if (c.font.weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(c.font.weight, 100, 900)));
    font.setItalic(c.font.italic);
    font.setUnderline(c.font.underline);
    font.setStrikeOut(c.font.strike_out);
    return font;
}

void take_qfont(const QFont& font, font_choice& c) {
    const std::string face = font.family().toUtf8().toStdString();
    // Zeroed first and filled to one byte short of the end, so the name is always terminated; a
    // longer one is cut.
    std::memset(c.font.face_name, 0, LF_FACESIZE);
    face.copy(c.font.face_name, LF_FACESIZE - 1);
    c.point_size = static_cast<int>(std::lround(font.pointSizeF() * 10.0));
    // Derived from the new point size, so that the two descriptions of the size agree.
    c.font.height = font_height_of_size(c.point_size);
    c.font.width = 0;
    c.font.weight = static_cast<int>(font.weight());
    c.font.italic = font.italic();
    // Without effects, underline and strike-out keep the caller's values, whatever the dialog
    // returned.
    if (c.effects) {
        c.font.underline = font.underline();
        c.font.strike_out = font.strikeOut();
    }
}

// ---- Printer ----

bool printer_on_screen(HWND owner, printer_choice& c, bool setup_only) {
    const printer_module* printers = printer_functions();
    // Set here and kept by run_chooser(), so the caller can tell missing print support from a
    // cancel.
    if (!printers) {
        last_error = CHOOSER_ERROR_NO_PRINT_SUPPORT;
        return false;
    }
    printer_settings s;
    s.printer_name = text_from_bytes(c.printer_name);
    s.output_file = text_from_bytes(c.output_file);
    s.width_mm = c.page.width_mm;
    s.height_mm = c.page.height_mm;
    s.landscape = c.page.landscape;
    // accepted_on_screen is passed along so that the module's dialog runs in the same modal loop
    // as the others. Until it succeeds, only the local settings change, not `c`.
    if (!printers->choose(window_widget(owner), setup_only, accepted_on_screen, s)) return false;
    c.printer_name = s.printer_name.toUtf8().toStdString();
    c.output_file = s.output_file.toUtf8().toStdString();
    c.page.width_mm = s.width_mm;
    c.page.height_mm = s.height_mm;
    c.page.landscape = s.landscape;
    c.page.dpi = s.dpi;
    return true;
}

}  // namespace

bool run_open_file_chooser(HWND owner, file_chooser& chooser) {
    return run_file_chooser(owner, chooser, true);
}

bool run_save_file_chooser(HWND owner, file_chooser& chooser) {
    return run_file_chooser(owner, chooser, false);
}

int last_chooser_error() {
    return last_error;
}

// A null colour returns before anything is recorded and leaves the last error of the previous run.
bool run_color_chooser(HWND owner, COLORREF* color) {
    if (!color) return false;
    chooser_record record;
    record.kind = "color";
    record.owner = owner;
    record.initial = color_text(*color);
    const auto show = [owner](COLORREF* c) {
        QColorDialog dialog(to_qcolor(*c), window_widget(owner));
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        // Qt keeps the custom colours in one set for all colour dialogs, so ours are put in before
        // the dialog opens.
        for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, to_qcolor(custom_colors[i]));
        const bool ok = accepted_on_screen(dialog);
        // Read back even after a cancel: custom colours the user defined are kept though no colour
        // was chosen.
        for (int i = 0; i < 16; ++i) {
            const QColor k = QColorDialog::customColor(i);
            custom_colors[i] = RGB(k.red(), k.green(), k.blue());
        }
        const QColor k = dialog.currentColor();
        if (ok) *c = RGB(k.red(), k.green(), k.blue());
        return ok;
    };
    return run_chooser(std::move(record), *color, text_answer<COLORREF>(parse_color_text, "no colour"), show,
                       settled<COLORREF>, color_text);
}

COLORREF custom_color(int index) {
    return index >= 0 && index < 16 ? custom_colors[index] : RGB(255, 255, 255);
}

void set_custom_color(int index, COLORREF color) {
    // Keeps the low 24 bits, the three colour bytes: 0xFF0000FF is stored as 0x0000FF. An index
    // outside 0 to 15 is ignored.
    if (index >= 0 && index < 16) custom_colors[index] = color & 0xFFFFFF;
}

bool run_font_chooser(HWND owner, font_choice& choice) {
    chooser_record record;
    record.kind = "font";
    record.owner = owner;
    record.initial = font_text(choice);
    const font_choice start = choice;
    const auto take = [&start](const std::string& answer, font_choice* chosen, std::string* problem) {
        if (!parse_font_text(answer, chosen)) {
            *problem = "no font: " + answer;
            return false;
        }
        if (!start.effects) {  // what the chooser did not offer stays as it was
            chosen->color = start.color;
            chosen->font.underline = start.font.underline;
            chosen->font.strike_out = start.font.strike_out;
        }
        return true;
    };
    const auto show = [owner](font_choice* chosen) {
        QFontDialog dialog(qfont_of(*chosen), window_widget(owner));
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        if (!accepted_on_screen(dialog)) return false;
        take_qfont(dialog.selectedFont(), *chosen);  // the toolkit's chooser offers no colour
        return true;
    };
    return run_chooser(std::move(record), choice, take, show, settled<font_choice>, font_text);
}

bool run_print_chooser(HWND owner, printer_choice& choice, bool setup_only) {
    chooser_record record;
    record.kind = "print";
    record.owner = owner;
    record.title = setup_only ? "setup" : "";
    record.initial = print_text(choice);
    const auto show = [owner, setup_only](printer_choice* chosen) {
        return printer_on_screen(owner, *chosen, setup_only);
    };
    return run_chooser(std::move(record), choice, text_answer<printer_choice>(parse_print_text, "no printer"),
                       show, settled<printer_choice>, print_text);
}

// Refers to the live log: later runs add to it and clearing empties it, so copy whatever must
// outlast them.
const std::vector<chooser_record>& chooser_log() {
    return log_of_choosers;
}

void clear_chooser_log() {
    log_of_choosers.clear();
}

// Brings all the state kept between runs back to its starting values; clear_chooser_log() drops
// the records alone.
void reset_choosers() {
    log_of_choosers.clear();
    last_error = CHOOSER_ERROR_NONE;
    for (COLORREF& c : custom_colors) c = RGB(255, 255, 255);
}
