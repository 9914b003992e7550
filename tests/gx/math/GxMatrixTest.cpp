#include "gx/math/GxMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Six
{
    double a, b, c, d, tx, ty;
};

void expectMatrix(const GxMatrix& m, const Six& e, const char* what)
{
    EXPECT_EQ(m.a, e.a) << what;
    EXPECT_EQ(m.b, e.b) << what;
    EXPECT_EQ(m.c, e.c) << what;
    EXPECT_EQ(m.d, e.d) << what;
    EXPECT_EQ(m.tx, e.tx) << what;
    EXPECT_EQ(m.ty, e.ty) << what;
}
} // namespace

TEST(GxMatrix, ExactTurnsOfTheIdentity)
{
    GxMatrix plus;
    plus.rotateByPositive90();
    expectMatrix(plus, {0, 1, -1, 0, 0, 0}, "+90");
    EXPECT_TRUE(std::signbit(plus.a)) << "a negated zero stays negative";

    GxMatrix minus;
    minus.rotateByNegative90();
    expectMatrix(minus, {0, -1, 1, 0, 0, 0}, "-90");
    EXPECT_TRUE(std::signbit(minus.d));

    GxMatrix half;
    half.rotateBy180();
    expectMatrix(half, {-1, 0, 0, -1, 0, 0}, "180");
    EXPECT_TRUE(std::signbit(half.b));
}

TEST(GxMatrix, TurnsCompose)
{
    GxMatrix twice(1, 2, 3, 4, 5, 6);
    twice.rotateByPositive90().rotateByPositive90();
    GxMatrix half(1, 2, 3, 4, 5, 6);
    half.rotateBy180();
    expectMatrix(twice, {half.a, half.b, half.c, half.d, half.tx, half.ty}, "+90 twice");

    GxMatrix back(1, 2, 3, 4, 5, 6);
    back.rotateByPositive90().rotateByNegative90();
    expectMatrix(back, {1, 2, 3, 4, 5, 6}, "+90 then -90");
}

TEST(GxMatrix, TranslationTurnsToo)
{
    GxMatrix m(1, 0, 0, 1, 10, 0);
    m.rotateByPositive90();
    EXPECT_EQ(m.tx, 0);
    EXPECT_TRUE(std::signbit(m.tx));
    EXPECT_EQ(m.ty, 10);
}

TEST(GxMatrix, RotateWithTrigTurnsEachPairFromItsOldValues)
{
    GxMatrix same(1, 2, 3, 4, 5, 6);
    same.rotateWithTrig(1, 0);
    expectMatrix(same, {1, 2, 3, 4, 5, 6}, "cos 1, sin 0");

    // cos 0, sin 1 is the quarter turn: (a, b) = (1, 2) becomes (-2, 1), and so on.
    GxMatrix quarter(1, 2, 3, 4, 5, 6);
    quarter.rotateWithTrig(0, 1);
    expectMatrix(quarter, {-2, 1, -4, 3, -6, 5}, "cos 0, sin 1");
}
