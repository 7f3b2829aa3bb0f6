// The program's typed vocabulary: the word table (337 entries of one to three synonyms; the first
// entry holding a word wins, found through a sorted index of the words) and the two-character
// commands tried when no word matched. Each entry names the operation it runs and how the entry's result is
// formed; an entry whose operation is not built yet answers that the command is not available yet.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <type_traits>

#include "data/numbered_forms.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// What an entry adds to its action's success (a refusal or failure stands as the action gave it).
// Only pass and acquisition keep a reply standing on the command line.
enum class entry_rule : unsigned char {
    pass,              // the action's outcome unchanged
    redraw,            // redraw
    modified,          // data modified, redraw
    checked,           // redraw
    checked_modified,  // data modified, redraw
    flag,              // no redraw
    plain,             // no redraw
    acquisition,       // a field of the acquisition dialog, which then opens: its outcome
    processing,        // a field of the processing dialog, which then opens; redraw
    link,              // the link dialog on link string `argument`, then that link runs; no redraw
};

// The action of a built entry: the main window, the command word as typed and the entry's fixed
// argument; it reads further words from the shared tokenizer position and gives its outcome
// (data/outcome.h), to which the entry's rule adds the redraw or the modified mark on success.
// An entry holds its action by its number among the tables' actions (command_table_words.cpp), so
// the tables hold no pointer the loader would have to write at each start.
class entry_action : public numbered_form<entry_action> {
   public:
    using outcome_form = outcome (*)(HWND window, const char* word, int argument);
    using numbered_form::numbered_form;

    // Runs the action (which must be there).
    outcome run(HWND window, const char* word, int argument) const;
};

// The sub-words an entry's action dispatches from (data/sub_words.h), when it reads one after the
// word: its number among the tables' sub-word lists, none for an action that reads none.
class entry_sub_words : public numbered_form<entry_sub_words> {
   public:
    using list_form = std::span<const sub_word> (*)();
    using numbered_form::numbered_form;

    std::span<const sub_word> operator()() const;
};

// Whether an entry's command reads words after its own. One that takes none refuses a further word
// ("<word>: one word too many") before its action runs, so nothing changes.
enum class entry_words : unsigned char {
    read_by_action,  // the action reads (and checks) what follows
    no_words,        // nothing may follow the command word
};

// What a command word needs before it runs, and what it may change: each entry of the table says it,
// and the families below are made from it when the program is compiled. One guard serves each need
// and one check each change (run_command_entry): a word that needs a data set is refused without
// one; a word that changes points fails when it leaves a point that is not a finite number where the
// set held none.
enum entry_need : unsigned char {
    need_data = 1,      // a data set
    need_spectrum = 2,  // a spectrum (frequency domain)
    need_fid = 4,       // a FID (time domain)
    need_2d = 8,        // a set of slices
    need_region = 16,   // a stored zoom region
};
enum entry_change : unsigned char {
    change_points = 1,     // the points of the set
    change_domain = 2,     // time to frequency or back
    change_header = 4,     // header fields (sizes, widths, references)
    change_registers = 8,  // the calculator's registers
    change_lists = 16,     // peak, integral or line lists
};
// Who makes sure that a word which changes points leaves no more points that are not finite numbers
// than the set held. By default the check of the changes counts them over the whole set before the
// word runs and again after it. A word whose own road refuses every set and argument that would
// leave such a point, with the set as it was, is left to that road (the transforms refuse a set that
// holds one or whose sums would leave the float range; the windows refuse weights that are not
// finite or that would carry a point beyond it; the zero fill only adds zeros): two more reads of
// the whole set, each costing about as much as the word's own work, would find nothing.
enum class finite_check : unsigned char {
    whole_set,  // counted before and after the word
    by_word,    // the word's own refusal
};
struct entry_effects {
    unsigned char needs = 0;                       // entry_need bits
    unsigned char changes = 0;                     // entry_change bits
    finite_check check = finite_check::whole_set;  // for a word that changes points
};

// The longest command word and the longest operation name an entry holds (in place: the tables hold
// no pointers, and a longer name does not compile).
inline constexpr size_t ENTRY_WORD_SIZE = 20;
inline constexpr size_t ENTRY_OPERATION_SIZE = 52;

struct command_entry {
    char words[3][ENTRY_WORD_SIZE];  // one to three synonyms ("" for none), compared whole, without regard to
                                     // case
    entry_rule rule;
    char operation[ENTRY_OPERATION_SIZE];  // the operation it calls (for an Acq/Proc/Link entry its field
                                           // selector)
    int argument;                          // the fixed argument (a digit, a link number, ...), else 0
    entry_action action;                   // null while the operation is not built
    // The sub-words its action dispatches from (data/sub_words.h), when it reads one after the word.
    entry_sub_words sub_words = nullptr;
    // The program's tables take it from the manual's description of the words (docs/manual/words.txt).
    entry_words further = entry_words::read_by_action;
    // What the word needs and may change.
    entry_effects effects{};
};

// The word table in its order, and the words the menus type that the table lacks ("DE").
std::span<const command_entry> command_words();
std::span<const command_entry> added_command_words();
// The two-character commands (first letter U, V, X, Y or Z).
std::span<const command_entry> command_pairs();

// The families of the table: commands that do one kind of work and share the guard and the ending
// of that work through one function of their layer (named beside each family in
// command_table_words.cpp). A member is named by a word of its entry. The transforms and the windows
// are made from the entries' effects: a transform changes the domain, a window needs a FID and
// changes its points and not its domain.
enum class command_family : unsigned char { transform, window, baseline, reduction, cut, export_data };
struct family_list {
    command_family family;
    const char* name;  // "transforms", "windows", ...
    std::span<const char* const> words;
};
std::span<const family_list> command_families();
// The words of one family; empty for none.
std::span<const char* const> family_words(command_family family);

// The first entry that holds `word` (whole, without regard to ASCII case), searching the word
// table and then the added words; null when none does.
const command_entry* find_command_word(const char* word);
// The same search in the tables alone, through their sorted index (the test probe words aside).
const command_entry* find_table_word(const char* word);
// The two-character command `text` begins with; null when its first two characters are none.
const command_entry* find_command_pair(const char* text);

// Runs an entry and gives its outcome: a word after a command that takes none refused, an action's
// refusal or failure as it is, its success with the rule's redraw or modified mark. An entry that is
// not built (or a built one that reaches an operation that is not) fails with "<word> is not
// available yet"; the test hook's outcome for it is taken as the action's.
outcome run_command_entry(HWND window, const command_entry& entry, const char* word);

// Called where an entry reaches an operation that is not built yet: fails with "<word> is not
// available yet". A test hook, when set, answers
// instead, as the operation would.
outcome unbuilt_operation(HWND window, const char* operation, int argument);
using unbuilt_hook = std::function<outcome(const char* operation, int argument)>;
void set_unbuilt_operation_hook(unbuilt_hook hook);
// Words searched before the table, for tests: an entry without an action stands for a command
// whose operation is not built, so a test can watch what a link or macro reached through the hook.
// An empty span removes them.
void set_probe_command_words(std::span<const command_entry> words);
// The word an entry reached from outside the table (a two-character form, an inline command) is
// reported under.
void set_running_command_word(const char* word);
