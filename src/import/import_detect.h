// The format detection chain: one test on the input path, tests on the names of the input and its
// neighbours, and, once the input is open, the ordered content tests. Each stage runs the steps
// that the formats' records give, by their places; the order decides every file that more than one
// test would accept.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/cdff_header.h"
#include "import/import_probe.h"
#include "platform/window_handle.h"

// Result of a step that ends the import (it has reported why).
constexpr int16_t DETECT_FAILED = -1;
// Results of a step that the chain turns into a refusal or a question:
// the native key word where a foreign file was expected;
constexpr int16_t DETECT_NATIVE_KEY = -2;
// a Nicolet NT header whose file size fits neither NT form.
constexpr int16_t DETECT_ASK_NT_FORM = -3;

struct detect_context {
    HWND owner = nullptr;
    std::string path;               // the input path (as given for the path test, full afterwards)
    std::string folder;             // with its trailing separator
    std::string name;               // without extension
    std::string ext;                // with its dot
    import_probe* probe = nullptr;  // the open input: content steps only
    cdff_header* header = nullptr;
    char* message = nullptr;  // the caller's message buffer
    std::string companion;    // a header companion that the dispatch is to use
    int16_t code = 0;         // the running code, 0 until a step sets it
};

// One step of a stage: a code, 0 for "not this one", DETECT_FAILED, or one of the results the
// chain acts on. A step without `run` belongs to a format this build cannot translate yet.
struct detect_step {
    const char* reason;
    bool only_while_unset;  // skipped once a code is set
    bool ends_chain;        // a code from it is final; otherwise later steps may replace it
    int16_t (*run)(detect_context& context);
};

// Runs the steps of one stage in order over `context.code`: a step marked `only_while_unset` is
// skipped once a code is set, a code from a step marked `ends_chain` ends the stage. A step's code
// is turned into the chain's own by `chain_code` when given (the import library's numbers). The
// native key word refuses the import with a warning; an NT header of an unexpected size asks which
// form it is, when this build can import either. A code for which `available` says no counts as "not this
// one". Returns the code (0 when none) or DETECT_FAILED.
int16_t walk_detect_steps(std::span<const detect_step> chain, detect_context& context,
                          bool (*available)(int code), int16_t (*chain_code)(int code) = nullptr);

// The three stages, and the steps of each stage in the order they run: the detection steps of
// every registered format (import/format_list.h) by their places, those of the program's chain or
// of the import library's. The steps answer in import codes.
enum class detect_stage { path, names, content };
enum class detect_chain { program, library };
std::vector<detect_step> detect_steps(detect_stage stage, detect_chain chain);
std::vector<detect_step> program_detect_steps(detect_stage stage);

// Each returns the code found (0 when none) or DETECT_FAILED, and leaves it in `context.code`.
// A code that this build cannot import is not given: the chain goes on as if the step said no.
int16_t detect_by_path_test(detect_context& context);
int16_t detect_by_names(detect_context& context);
// Ends with a code or fails: no format at all writes "Unknown data source ..." into the message.
int16_t detect_by_content(detect_context& context);
