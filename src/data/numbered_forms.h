// Tables without pointers. A pointer in a table of a position-independent program is written by the
// loader at every start, and so is the whole page it lies in. A table written with pointers (names,
// functions) is therefore kept as made from it when the program is compiled: names in place in
// arrays sized by a constant (a longer name does not compile), functions by their number in the
// list of the table's functions, which the program calls through (call_form) without keeping it.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

// A form (function) as a written row gives it, or none. Whether it is given is kept beside it: a
// function's address is not compared with null while the program is compiled (the checked builds
// do not take that comparison as constant).
template <class Form>
struct form_ref {
    Form form{};
    bool given = false;

    constexpr form_ref() = default;
    constexpr form_ref(std::nullptr_t) {}
    // A function, or a lambda without captures.
    template <class F>
    requires(std::is_convertible_v<F, Form> && !std::is_same_v<F, std::nullptr_t>) constexpr form_ref(F f)
        : form(f), given(true) {}
};

// The list the program keeps: the given forms `member` of the rows of `tables`, taken one table after
// another (`Count` of them, count_given). A row holds its own by number (form_number).
template <class Row, class Form, size_t... N>
consteval size_t count_given(form_ref<Form> Row::*member, const Row (&... tables)[N]) {
    size_t count = 0;
    (
        [&] {
            for (const Row& row : tables) count += (row.*member).given ? 1 : 0;
        }(),
        ...);
    return count;
}

template <size_t Count, class Row, class Form, size_t... N>
consteval std::array<Form, Count> given_forms(form_ref<Form> Row::*member, const Row (&... tables)[N]) {
    std::array<Form, Count> forms{};
    size_t count = 0;
    (
        [&] {
            for (const Row& row : tables)
                if ((row.*member).given) forms[count++] = (row.*member).form;
        }(),
        ...);
    return forms;
}

// The number (from 1; 0 for none) of the form of row `i` of `table` in the list, where the rows of
// the tables before it gave `before` forms.
template <class Row, size_t N, class Form>
constexpr unsigned short form_number(const Row (&table)[N], form_ref<Form> Row::*member, size_t i,
                                     size_t before = 0) {
    if (!(table[i].*member).given) return 0;
    size_t number = before + 1;
    for (size_t k = 0; k < i; ++k) number += (table[k].*member).given ? 1 : 0;
    return static_cast<unsigned short>(number);
}

// Calls the form at `index` (from 0) of `Forms`, a list made when the program is compiled, without
// the program keeping the list: a search by halves over the places down to a direct call, so no
// table of pointers is left for the loader to write.
template <const auto& Forms, size_t Low = 0,
          size_t High = std::tuple_size_v<std::remove_cvref_t<decltype(Forms)>>, class... Args>
decltype(auto) call_form(size_t index, Args&&... args) {
    if constexpr (High - Low == 1) {
        constexpr auto form = Forms[Low];
        return form(std::forward<Args>(args)...);
    } else {
        constexpr size_t middle = (Low + High) / 2;
        if (index < middle) return call_form<Forms, Low, middle>(index, std::forward<Args>(args)...);
        return call_form<Forms, middle, High>(index, std::forward<Args>(args)...);
    }
}

// A row's form by its number (from 1; none is 0), as a row of a table made from its written rows
// holds it: `Kind` derives from it and calls the form.
template <class Kind>
class numbered_form {
   public:
    constexpr numbered_form() = default;
    constexpr numbered_form(std::nullptr_t) {}
    static constexpr Kind numbered(unsigned short number) {
        Kind form;
        form.number_ = number;
        return form;
    }

    explicit constexpr operator bool() const { return number_ != 0; }

   protected:
    unsigned short number_ = 0;
};

// Copies a written name into its place in a row ("" for a null name); one that does not fit does not
// compile.
template <size_t S>
constexpr void copy_name(char (&to)[S], const char* from) {
    if (!from) return;
    size_t n = 0;
    for (; from[n]; ++n) {
        if (n + 1 >= S) throw "a name is longer than its row holds";
        to[n] = from[n];
    }
    to[n] = '\0';
}

// The row at `place` of `Table`, a table made when the program is compiled, taken from the code: a
// search by halves over the places down to the row as a constant, so that the program keeps no copy
// of the table, no pointers for the loader to write.
template <const auto& Table, size_t Low = 0, size_t High = std::size(Table)>
[[gnu::always_inline]] inline auto row_at(size_t place) {
    if constexpr (High - Low == 1) {
        constexpr auto row = Table[Low];
        return row;
    } else {
        constexpr size_t middle = (Low + High) / 2;
        if (place < middle) return row_at<Table, Low, middle>(place);
        return row_at<Table, middle, High>(place);
    }
}

// The rows of `Table` for a range-for, each taken by row_at: `for (const row& r : rows_of<TABLE>())`.
template <const auto& Table>
struct table_rows {
    struct iterator {
        size_t place;
        auto operator*() const { return row_at<Table>(place); }
        iterator& operator++() {
            ++place;
            return *this;
        }
        bool operator!=(const iterator& other) const { return place != other.place; }
    };
    iterator begin() const { return {0}; }
    iterator end() const { return {std::size(Table)}; }
};
template <const auto& Table>
constexpr table_rows<Table> rows_of() {
    return {};
}

// The rows of `Table` copied, when first asked for, into memory the program writes then, each taken
// by row_at: a table that holds pointers and is not needed at every start is neither kept by the
// program nor written by the loader at every start. The copy stays for the rest of the run.
template <const auto& Table>
auto kept_rows() -> std::span<const std::remove_cvref_t<decltype(Table[0])>> {
    using row = std::remove_cvref_t<decltype(Table[0])>;
    static const std::vector<row> rows = [] {
        std::vector<row> copy;
        copy.reserve(std::size(Table));
        for (size_t place = 0; place < std::size(Table); ++place) copy.push_back(row_at<Table>(place));
        return copy;
    }();
    return rows;
}
