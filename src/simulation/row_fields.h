// Fields of a table row as the shift tables are written: each field is the next run of
// characters that holds none of the separators given, runs of separators between fields being
// passed over, so that a doubled tab makes no empty field.
#pragma once

#include <cstring>
#include <optional>
#include <string_view>

class row_fields {
   public:
    explicit row_fields(std::string_view row) : row_(row) {}
    // The next field, or nothing when only separators are left.
    std::optional<std::string_view> next(const char* separators) {
        while (at_ < row_.size() && std::strchr(separators, row_[at_])) ++at_;
        if (at_ >= row_.size()) return std::nullopt;
        const size_t start = at_;
        while (at_ < row_.size() && !std::strchr(separators, row_[at_])) ++at_;
        const std::string_view field = row_.substr(start, at_ - start);
        if (at_ < row_.size()) ++at_;  // the separator that ended the field
        return field;
    }

   private:
    std::string_view row_;
    size_t at_ = 0;
};
