// The token readers of the text formats.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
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
    // The whole value that follows the last token (a key): `leading` characters before it and
    // blanks and line ends after it left out. A number is read from it whole, before the line is
    // split further, so "300,13" is no number rather than 300.
    std::string whole_value(const char* leading) const {
        const size_t start = std::min(text_.find_first_not_of(leading, pos_), text_.size());
        const size_t last = text_.find_last_not_of(" \t\r\n");
        return last == std::string::npos || last < start ? std::string()
                                                         : text_.substr(start, last + 1 - start);
    }

   private:
    std::string text_;
    size_t pos_ = 0;
};

// The first four words of a line of at most LINE_LIMIT characters, split at `separators` (the
// line is left as it was).
class line_words {
   public:
    static constexpr int LINE_LIMIT = 150;

    line_words(const char* line, const char* separators) {
        std::snprintf(text_, sizeof text_, "%s", line);
        std::snprintf(split_, sizeof split_, "%s", line);
        char* save = nullptr;
        for (char* w = strtok_r(split_, separators, &save); w && count_ < MAX;
             w = strtok_r(nullptr, separators, &save)) {
            word_[count_] = w;
            end_[count_++] = static_cast<size_t>(w - split_) + std::strlen(w);
        }
    }
    int count() const { return count_; }
    const char* operator[](int i) const { return i < count_ ? word_[i] : nullptr; }
    // The line from the character after the separator that ended word i.
    const char* rest_after(int i) const {
        const size_t length = std::strlen(text_);
        return text_ + (end_[i] < length ? end_[i] + 1 : length);
    }

   private:
    static constexpr int MAX = 4;
    char text_[LINE_LIMIT + 1];
    char split_[LINE_LIMIT + 1];
    const char* word_[MAX] = {};
    size_t end_[MAX] = {};
    int count_ = 0;
};
