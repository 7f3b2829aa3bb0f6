// What a sub-routine does with a typed key. It takes the key and ends as an outcome says (done, or
// refused or failed with the reason the key could not act), it takes a key that is not one of its
// own (a refusal), or it passes the key on to the next mode in the key order and finally to the
// command line. The key road names the sub-routine and the key in the reason and hands the outcome
// to the shell's reporter, as a command line's outcome is.
#pragma once

#include "data/outcome.h"

class [[nodiscard]] key_outcome {
   public:
    // Taken, ending as `o` says. A reason need not name the sub-routine or the key.
    key_outcome(const outcome& o) : taken_(true), outcome_(o) {}  // NOLINT: a key's outcome is its outcome

    static key_outcome passes() {
        key_outcome k{outcome::done()};
        k.taken_ = false;
        return k;
    }
    // Taken and refused: the key is none of the sub-routine's. `shown` is what the window has shown
    // for it already (a box), else nothing is shown but the reason.
    static key_outcome not_its_key(const outcome& shown = outcome::refused("", told_by::status)) {
        key_outcome k{shown};
        k.not_its_key_ = true;
        return k;
    }

    bool taken() const { return taken_; }
    bool is_not_its_key() const { return not_its_key_; }
    const outcome& result() const { return outcome_; }

    bool operator==(const key_outcome&) const = default;

   private:
    bool taken_ = true;
    bool not_its_key_ = false;
    outcome outcome_;
};

// The two plain answers: taken and done; passed on.
inline const key_outcome KEY_TAKEN{outcome::done()};
inline const key_outcome KEY_PASSES = key_outcome::passes();
