// The token reader of the text parameter formats.
#pragma once

#include <algorithm>
#include <string>

// A line taken apart the way the parameter readers of the text formats take it: one token after another, each
// ended by one of the separators given for it, which is passed over.
class line_cursor {
   public:
    explicit line_cursor(const char* line) : text_(line) {}

    // The next token: separators before it skipped, up to the next separator or the line end.
    bool next(const char* separators, std::string& token) {
        const size_t start = text_.find_first_not_of(separators, pos_);
        if (start == std::string::npos) {
            pos_ = text_.size();
            return false;
        }
        size_t end = text_.find_first_of(separators, start);
        if (end == std::string::npos) end = text_.size();
        token = text_.substr(start, end - start);
        pos_ = std::min(end + 1, text_.size());
        return true;
    }
    std::string next(const char* separators) {
        std::string token;
        next(separators, token);
        return token;
    }
    // What follows the last token and the separator that ended it.
    std::string rest() const { return text_.substr(pos_); }

   private:
    std::string text_;
    size_t pos_ = 0;
};
