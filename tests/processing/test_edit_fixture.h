// The fixture of the small data edits: the data set as made (B vectors of pairs included) kept to
// compare with, and commands run on a typed line with a fresh record of the shell services.
#pragma once

#include <string>
#include <vector>

#include "test_ft_dataset.h"

namespace kavo_test {

using data_rows = std::vector<row_values>;

class EditTest : public FtDataSetTest {
   protected:
    void make(int level, long n1, long n2 = 1, long n3 = 1, long n4 = 1, point_filler fill = distinct_point) {
        FtDataSetTest::make(level, n1, n2, n3, n4, fill);
        before_ = rows();
    }
    const data_rows& original() const { return before_; }

    int typed(command_handler handler, const char* line) {
        services().reset();
        return run(handler, line);
    }
    int typed(int (*operation)(HWND, const char*), const char* line) {
        services().reset();
        return run(operation, line);
    }
    static std::string reply() { return services().command_line; }

   private:
    data_rows before_;
};

}  // namespace kavo_test
