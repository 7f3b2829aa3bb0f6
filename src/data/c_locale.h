// Numbers in data files are written and read with "." as the decimal point whatever locale the
// program runs in: hold a `c_numeric_scope` while formatting or parsing them.
#pragma once

#include <locale.h>

class c_numeric_scope {
   public:
    c_numeric_scope() {
        static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (c_locale) previous_ = uselocale(c_locale);
    }
    ~c_numeric_scope() {
        if (previous_) uselocale(previous_);
    }
    c_numeric_scope(const c_numeric_scope&) = delete;
    c_numeric_scope& operator=(const c_numeric_scope&) = delete;

   private:
    locale_t previous_ = static_cast<locale_t>(0);
};
