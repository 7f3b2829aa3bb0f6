#include "shell/startup.h"

#include <locale.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/numbered_forms.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/text_util.h"
#include "data/user_data_dir.h"
#include "display/axes.h"
#include "display/pens.h"
#include "display/shell_views.h"
#include "display/text_metrics.h"
#include "import/import_command.h"
#include "platform/dc.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "platform/process_memory.h"
#include "platform/statusbar.h"
#include "platform/system.h"
#include "platform/window.h"
#include "processing/digital_filter.h"
#include "processing/group_delay.h"
#include "processing/linear_prediction.h"
#include "resources/menus.h"
#include "shell/about.h"
#include "shell/acquisition_dialog.h"
#include "shell/config.h"
#include "shell/config_defaults.h"
#include "shell/csa.h"
#include "shell/df_dialog.h"
#include "shell/help.h"
#include "shell/links.h"
#include "shell/ln_parm_dialog.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/message_boxes.h"
#include "shell/rotation_dialog.h"
#include "shell/services.h"
#include "shell/statusbar.h"
#include "shell/toolbar.h"
#include "shell/window_view.h"

namespace {

// The browser that opens HTML reports until the configuration names one.
const char* const DEFAULT_BROWSER = "xdg-open";

std::string& executable_override() {  // made when first used: a start-up writes nothing here
    static std::string path;
    return path;
}
bool executable_overridden = false;
const accelerator_table* accelerators = nullptr;
const accelerator_table NO_ACCELERATORS{};

// Folders a build leaves the executable in; the program folder is the one above.
const char* const BUILD_FOLDERS[] = {"DEBUG", "RELEASE", "SHARE_DEBUG", "SHARE_REL"};

struct subroutine_menu {
    HMENU* handle;
    const char* name;
};
constexpr subroutine_menu SUBROUTINE_MENUS[] = {
    {&hMenu_AS, "AS_Menu"},         {&hMenu_Note, "Note_Menu"},
    {&hMenu_Insert, "Insert_Menu"}, {&hMenu_Mole, "Mole_Menu"},
    {&hMenu_DP, "DP_Menu"},         {&hMenu_FB, "FB_Menu"},
    {&hMenu_LF, "LF_Menu"},         {&hMenu_VW, "VW_Menu"},
    {&hMenu_NS, "NS_Menu"},         {&hMenu_DR, "DR_Menu"},
    {&hMenu_ID, "ID_Menu"},         {&hMenu_ZO, "ZO_Menu"},
    {&hMenu_MO, "MO_Menu"},         {&hMenu_SP, "SP_Menu"},
    {&hMenu_RE, "RE_Menu"},         {&hMenu_MT, "MT_Menu"},
    {&hMenu_BU, "BU_Menu"},         {&hMenu_IP, "IP_Menu"},
    {&hMenu_QEL, "QEL_Menu"},       {&hMenu_PPMLines, "PPMLines_Menu"},
};

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

bool is_build_folder(const std::string& name) {
    for (const char* folder : BUILD_FOLDERS)
        if (strcasecmp(name.c_str(), folder) == 0) return true;
    return false;
}

// The next token of text from pos: leading separators skipped, ended by the next separator,
// which is used up; pos then stands after it. False when only separators are left.
bool next_token(const std::string& text, size_t& pos, const char* separators, std::string& token) {
    const size_t start = text.find_first_not_of(separators, pos);
    if (start == std::string::npos) {
        pos = text.size();
        return false;
    }
    const size_t end = text.find_first_of(separators, start);
    token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    pos = end == std::string::npos ? text.size() : end + 1;
    return true;
}

const char* const FIRST_SEPARATORS = " \r\n";
const char* const VALUE_SEPARATORS = "\"'\r\n";
const char* const NEXT_SEPARATORS = " \"\r\n";
const char* const VALUE_END = " \"'\r\n";

// ---- WM_Create, step by step ------------------------------------------------------------------------

std::string executable() {
    return executable_overridden ? executable_override() : executable_path();
}

void set_temp_file_path() {
    std::string why;
    const std::string folder = run_temp_folder(&why);
    if (folder.empty()) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "No private folder for temporary files:\n%s",
                      why.c_str());
        warning_box(message_buffer);
        drop_deferred_path(temp_file_path);
        temp_file_path[0] = '\0';
        return;
    }
    defer_composed_path(temp_file_path, {folder.c_str(), "/", TEMP_FILE_NAME});
}

// The user's own data folder: $XDG_DATA_HOME/kavo/DATA/, else ~/.local/share/kavo/DATA/; empty
// when neither is known.
std::string user_data_folder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/kavo/DATA/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/kavo/DATA/";
    return {};
}

// Copies the shipped files of the program's DATA/ that `folder` lacks (tables, samples).
void seed_data_folder(const std::string& shipped, const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(shipped, ec)) {
        std::error_code each;
        if (!entry.is_regular_file(each)) continue;
        // The shipped copy an install left beside a table the site changed is not the user's.
        if (entry.path().extension() == ".shipped") continue;
        std::filesystem::copy_file(entry.path(), folder + entry.path().filename().string(),
                                   std::filesystem::copy_options::skip_existing, each);
    }
}

// Where the program folder's DATA/ cannot be written (a shared installation), the user's own data
// folder takes its place, made and seeded with the shipped files on first use, which is said.
void use_writable_data_folder() {
    if (is_dir_writable(data_dir)) return;
    const std::string own = user_data_folder();
    if (own.empty() || own.size() >= PATH_SIZE) return;
    std::error_code ec;
    const bool first_use = !std::filesystem::exists(own, ec);
    std::filesystem::create_directories(own, ec);
    if (!is_dir_writable(own.c_str())) return;
    if (first_use) {
        seed_data_folder(data_dir, own);
        const std::string text = std::string("The program folder's data folder ") + data_dir +
                                 " cannot be written: your data and imports go to " + own;
        if (headless::is_headless())
            headless::report_line(text);
        else
            message_box(nullptr, text.c_str(), caption, MB_OK_ONLY | MB_ICON_INFORMATION);
    }
    std::snprintf(data_dir, PATH_SIZE, "%s", own.c_str());
}

void set_program_paths() {
    char cwd[PATH_MAX] = "";
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
    if (!find_program_folder(executable().c_str(), cwd, root_path)) root_path[0] = '\0';
    defer_composed_path(macro_dir, {root_path, "MAC/"});
    if (compose_path(data_dir, {root_path, "DATA/"}) && !is_dir_writable(data_dir)) mkdir(data_dir, 0777);
    use_writable_data_folder();
    set_user_data_dir(data_dir);
    defer_path(import_dir, data_dir);
    defer_composed_path(help_file, {root_path, MANUAL_FOLDER, MANUAL_START_PAGE});
    // The program folder's KAVO.INI until -i names another (act_on_command_line).
    defer_composed_path(ini_path, {root_path, INI_FILE_NAME});
    set_temp_file_path();
    defer_path(browser_path, DEFAULT_BROWSER);
}

bool load_menus(HWND window) {
    hMainMenu = load_menu_resource(MAIN_MENU_ID);
    for (size_t place = 0; place < std::size(SUBROUTINE_MENUS); ++place) {
        const subroutine_menu m = row_at<SUBROUTINE_MENUS>(place);
        *m.handle = load_menu_resource(m.name);
    }
    if (hMainMenu && set_menu(window, hMainMenu)) return true;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Failed to load menu in WM_Create");
    warning_box(message_buffer);
    return false;
}

// Defaults and configuration for a device of the window's size.
void apply_defaults(HWND window, const DC& dc) {
    set_defaults(window, dc.get_device_caps(HORZRES), dc.get_device_caps(VERTRES));
}

void prepare_drawing(HWND window, const DC& dc) {
    store_text_metrics(dc);
    create_pens(is_display_mono() == 0 ? 1 : 0);
    init_file_dialog(window);
    init_macro_dialog(window);
}

// The data file of the command line, read as a macro reads (no questions). False when it failed;
// File A then has no name, so that nothing is later saved over a file that was never read.
bool open_startup_file(HWND window, const startup_request& request) {
    std::snprintf(fileA_name, PATH_SIZE, "%s", request.data_file);
    char folder[PATH_SIZE] = "";
    split_full_path(fileA_name, folder, nullptr, nullptr);
    std::snprintf(fileA_title, PATH_SIZE, "%s", fileA_name + std::strlen(folder));
    macro_running = 1;
    const outcome opened = open_data_file(window, fileA_name, fileA_title, 1);
    macro_running = 0;
    if (opened) return true;
    fileA_name[0] = fileA_title[0] = '\0';
    return false;
}

void check_main_menu_items() {
    check_menu_item(hMainMenu, IDM_AUTO_TAILER_READ, auto_tailer_read != 0);
    check_menu_item(hMainMenu, IDM_AUTO_TAILER_OVERWRITE, auto_tailer_overwrite != 0);
    check_menu_item(hMainMenu, IDM_HELPER_WINDOWS, helper_windows != 0);
}

// Exactly one: the macro of -m, the AutoExecMacro, or the About box. False when the macro of -m
// did not start.
bool startup_action(HWND window, const startup_request& request, bool file_failed) {
    if (request.macro[0]) return run_macro(window, request.macro) != 0;
    if (run_macro_slot(0) != 0 && !file_failed) {
        load_macro_file(window);
    } else {
        post_message(window, MSG_COMMAND, make_word_pair(IDM_ABOUT, COMMAND_FROM_MENU), 0);
    }
    return true;
}

// What the command line asks: another configuration, a data file, the macro of -m. The request
// (three paths, 12 KB) lives in this frame alone: beneath WM_Create it would lie under the deep calls
// that make the menus, fonts and bars, and bring that many more stack pages in at every start.
[[gnu::noinline]] bool act_on_command_line(HWND window, const char* command_line, std::unique_ptr<DC> dc) {
    startup_request request;
    parse_command_line(command_line, &request);
    if (request.ini_given) {
        std::snprintf(path_now(ini_path), PATH_SIZE, "%s", request.ini_file);
        apply_defaults(window, *dc);
        // A batch run does not go on without the settings it was started with; its box said why.
        if (request.macro[0] && headless::is_headless() && !ini_file_found()) return false;
    }
    bool file_failed = false;
    if (request.data_file_given) file_failed = !open_startup_file(window, request);
    check_main_menu_items();
    set_show_integrals(0);
    set_peak_labels_on(0);
    // Without a data file File A has no title yet: its buffer is left for the first file read.
    set_window_title(window, request.data_file_given ? fileA_title : "");
    dc.reset();
    return startup_action(window, request, file_failed);
}

void create_bars(HWND window) {
    hWndStatus = create_status_bar(window, STATUS_BAR_ID, "Ready");
    if (hWndStatus)
        init_status_bar(hWndStatus);
    else
        warning_box("Failed to create Status Bar");
    if (get_toolbar_shown() == 0) {
        toolbar_height = 0;
    } else if (!create_toolbar(window)) {
        warning_box("Failed to create Tool Bar");
        set_toolbar(0);
        toolbar_height = 0;
    }
}

void place_window(HWND window) {
    const int x = get_x0_start(), y = get_y0_start(), width = get_xw_start(), height = get_yw_start();
    if (x > 0 && y > 0 && width > 0 && height > 0) move_window(window, x, y, width, height);
}

}  // namespace

// ---- Entry ------------------------------------------------------------------------------------------

std::string program_command_line(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (!line.empty()) line += ' ';
        line += arg.find(' ') == std::string::npos ? arg : "\"" + arg + "\"";
    }
    return line;
}

int kavo_main(int argc, const char* const* argv) {
    headless::start_application();
    setlocale(LC_NUMERIC, "C");
    const std::string line = program_command_line(argc, argv);
    const int code = headless::is_headless() && !batch_request_usable(line.c_str())
                         ? BATCH_EXIT_USAGE
                         : WinMain(line.c_str(), 1);
    headless::stop_application();
    return code;
}

bool batch_request_usable(const char* command_line) {
    // A name refused here is told through the program's own boxes.
    install_shell_services();
    startup_request request;
    parse_command_line(command_line, &request);
    if (request.macro[0]) return true;
    // A value refused for its length has been reported already.
    if (!request.macro_given) headless::report_line(NO_DISPLAY_TEXT);
    return false;
}

int WinMain(const char* command_line, int show_state) {
    // Nobody is there to use an editor, a player or a help viewer that a headless run would open.
    // Nor to find an import's native file in the data folder: a batch run's imports stay its own.
    if (headless::is_headless()) {
        set_system_requests_recorded_only(true);
        set_import_output_kept(0);
    }
    if (!begin_program(command_line, show_state)) return 0;
    if (headless::is_headless()) start_batch_run(hWndMain);
    return run_program_loop();
}

int begin_program(const char* command_line, int show_state) {
    keep_freed_memory();
    install_shell_services();
    install_shell_view_painters({window_view_calc, window_view_paint, paint_CSA});
    if (!register_main_class()) return 0;
    if (!create_main_window(command_line, show_state)) return 0;
    accelerators = load_accelerator_resource(ACCELERATOR_TABLE_ID);
    if (!accelerators) {
        warning_box("Unable to load Keyboard Accelerators");
        return 0;
    }
    set_idle_hook(idle_step, hWndMain, [] { return is_macro_or_link_running() != 0; });
    return 1;
}

int run_program_loop() {
    return run_message_loop(program_accelerators());
}

const accelerator_table& program_accelerators() {
    return accelerators ? *accelerators : NO_ACCELERATORS;
}

int register_main_class() {
    return 1;
}

int create_main_window(const char* command_line, int show_state) {
    main_window_params params;
    params.title = caption;
    params.x = MAIN_WINDOW_X;
    params.y = MAIN_WINDOW_Y;
    params.proc = main_wnd_proc;
    params.create_text = command_line ? command_line : "";
    HWND window = create_frame_window(params);
    if (!window) return 0;
    if (show_state != 0) show_window(window);
    update_window(window);
    hWndMain = window;
    return 1;
}

void WM_Create(HWND window, const char* command_line) {
    set_program_paths();
    register_import_road();
    set_rotation_dialog(show_rotation_dialog);
    set_LN_dialog(show_LN_Parm);
    set_DF_dialog(show_DF_dialog);
    set_acquisition_dialog(acquisition_box_for_axis);
    os_version_code = get_os_version();
    helper_windows = 1;
    auto_tailer_read = 0;
    find_ini_file(window);
    if (!load_menus(window)) return;
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (!dc) dc = create_memory_dc(1, 1);
    apply_defaults(window, *dc);
    prepare_drawing(window, *dc);
    const bool macro_started = act_on_command_line(window, command_line, std::move(dc));
    create_bars(window);
    // A macro that stopped at its first line said why before the status bar was there.
    if (!macro_started && last_macro_end_text()[0]) to_status_bar(0, last_macro_end_text());
    redraw_after_command(window);
    place_window(window);
}

// ---- Pieces -----------------------------------------------------------------------------------------

int find_program_folder(const char* exe_path, const char* current_dir, char* folder) {
    const std::string exe = exe_path ? exe_path : "";
    size_t sep = std::string::npos;
    for (size_t i = exe.size(); i-- > 0;)
        if (is_separator(exe[i])) {
            sep = i;
            break;
        }
    if (sep == std::string::npos) return compose_path(folder, {current_dir, "/"});
    const std::string own = exe.substr(0, sep + 1);
    const std::string trimmed = exe.substr(0, sep);
    size_t up = std::string::npos;
    for (size_t i = trimmed.size(); i-- > 0;)
        if (is_separator(trimmed[i])) {
            up = i;
            break;
        }
    if (up != std::string::npos && is_build_folder(trimmed.substr(up + 1)))
        return compose_path(folder, {trimmed.substr(0, up + 1).c_str()});
    return compose_path(folder, {own.c_str()});
}

void set_executable_path_override(const char* exe_path) {
    executable_overridden = exe_path != nullptr;
    executable_override() = exe_path ? exe_path : "";
}

void parse_command_line(const char* command_line, startup_request* request) {
    *request = startup_request{};
    const std::string line = command_line ? command_line : "";
    size_t pos = 0;
    std::string token, value;
    bool plain_word = false;
    std::string words;  // the plain words, without their quotes, one blank between them
    for (bool more = next_token(line, pos, FIRST_SEPARATORS, token); more;
         more = next_token(line, pos, NEXT_SEPARATORS, token)) {
        if (token[0] != '-') {
            plain_word = true;
            if (!words.empty()) words += ' ';
            for (const char c : token)
                if (c != '\'' && c != '"') words += c;
            continue;
        }
        // A quoted value runs to its closing quote, any other to the next blank.
        const size_t start = line.find_first_not_of(' ', pos);
        const bool quoted = start != std::string::npos && (line[start] == '"' || line[start] == '\'');
        if (!next_token(line, pos, quoted ? VALUE_SEPARATORS : VALUE_END, value)) break;
        const char which = token.size() > 1 ? token[1] : '\0';
        if (which == 'i' && compose_path(request->ini_file, {value.c_str()})) request->ini_given = true;
        if (which == 'm') {
            request->macro_given = true;
            if (!compose_path(request->macro, {value.c_str()})) request->macro[0] = '\0';
        }
    }
    if (!plain_word) return;
    // At any length: a longer one is refused, not cut.
    const std::string& unquoted = words;
    if (compose_path(request->data_file, {unquoted.c_str()})) request->data_file_given = true;
}
