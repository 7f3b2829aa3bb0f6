/*
 * Exercises the allocators and their matching free routines for vectors, matrices, three- and
 * four-index arrays and vector pairs. The tests share two pieces of global state, the recorded
 * beep count and the allocation failure countdown, so the fixture resets one before each test and
 * the other after it. A zero count and a failed allocation both give null, and the beep count
 * tells them apart: 0 for the first, 1 for the second.
 */
#include <gtest/gtest.h>

#include "data/memory.h"
#include "support/recording_services.h"

using kavo_test::services;

class MemoryFamily : public ::testing::Test {
   protected:
    void SetUp() override { services().reset(); }
    // A test that stops early must not leave a failure armed for the allocations of the next one.
    void TearDown() override { set_alloc_failure_countdown(0); }
};

TEST_F(MemoryFamily, ZeroCountsGiveNullWithoutBeep) {
    EXPECT_EQ(alloc_cvmx(0, 256), nullptr);
    EXPECT_EQ(alloc_cvmx(4, 0), nullptr);
    EXPECT_EQ(alloc_cvector(0), nullptr);
    EXPECT_EQ(alloc_cvmx3(0, 2, 2), nullptr);
    EXPECT_EQ(alloc_cvmx4(1, 1, 0, 2), nullptr);
    EXPECT_EQ(alloc_cvpairs(3, 0), nullptr);
    EXPECT_EQ(alloc_mem(0), nullptr);
    EXPECT_EQ(services().beeps, 0);
}

TEST_F(MemoryFamily, TablesEndWithNullAndAreZeroed) {
    fcomplex** m = alloc_cvmx(4, 16);
    ASSERT_NE(m, nullptr);
    for (int r = 0; r < 4; ++r) {
        ASSERT_NE(m[r], nullptr);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(m[r][i], fcomplex(0, 0));
    }
    // The table has one entry more than the rows asked for: 4 rows sit at 0 to 3 and the null at
    // 4, so a walk can stop without knowing the count.
    EXPECT_EQ(m[4], nullptr);
    free_cvmx(m);

    fcomplex**** a = alloc_cvmx4(2, 3, 4, 5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[2], nullptr);
    EXPECT_EQ(a[1][3], nullptr);
    // Each pointer level ends with its own null, here at 2, 3 and 4; the last count, 5, is the
    // length of the vectors, which have none.
    EXPECT_EQ(a[1][2][4], nullptr);
    a[1][2][3][4] = fcomplex(1, 2);
    free_cvmx4(a);

    cvpair** p = alloc_cvpairs(3, 8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[3], nullptr);
    EXPECT_NE(p[2]->A, p[2]->B);
    free_cvpairs(p);
}

TEST_F(MemoryFamily, ShortHeapMidwayFreesEverythingAndBeepsOnce) {
    // Allocation 1 is the table; 4 is row 3 of a 6-row matrix.
    set_alloc_failure_countdown(4);
    EXPECT_EQ(alloc_cvmx(6, 100), nullptr);
    EXPECT_EQ(services().beeps, 1);

    // The count starts again from 0, so the 1 expected below belongs to this case alone.
    services().reset();
    set_alloc_failure_countdown(5);  // a plane's row inside a three-index array
    EXPECT_EQ(alloc_cvmx3(3, 2, 10), nullptr);
    EXPECT_EQ(services().beeps, 1);

    services().reset();
    set_alloc_failure_countdown(6);  // a vector of the second pair (table, 3 records, A0, B0, A1)
    EXPECT_EQ(alloc_cvpairs(3, 10), nullptr);
    EXPECT_EQ(services().beeps, 1);
}

TEST_F(MemoryFamily, FreeCvectorReportsAndClearsThePointer) {
    fcomplex* p = nullptr;
    EXPECT_EQ(free_cvector(&p), 0);
    p = alloc_cvector(8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(free_cvector(&p), 1);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(free_mem(nullptr), 0);
    EXPECT_EQ(free_mem(alloc_mem(3)), 1);
}

TEST_F(MemoryFamily, CopiesOwnTheirRows) {
    double** src = alloc_dmatrix(3, 4);
    src[2][3] = 7.5;
    double** copy = copy_dmatrix(src, 3, 4);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[2][3], 7.5);
    // Writing to the copy and reading the source again would reveal a shared row.
    copy[2][3] = -1.0;
    EXPECT_EQ(src[2][3], 7.5);
    EXPECT_NE(copy[0], src[0]);
    free_dmatrix(src);
    free_dmatrix(copy);

    float v[3] = {1, 2, 3};
    float* fv = copy_fvector(v, 3);
    EXPECT_EQ(fv[2], 3.0f);
    // Released with std::free, so copy_fvector has to take its memory from the malloc family, not
    // from new.
    std::free(fv);
    EXPECT_EQ(copy_fvector(nullptr, 3), nullptr);
}
