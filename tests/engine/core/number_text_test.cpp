/*
 * Checks the two conversions between floats and decimals: parseFloat against a table of texts to
 * accept or refuse, and shortestDecimal against known decimals and by casting its double back to
 * float.
 */
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

TEST(NumberText, ParseFloatReadsWholeDecimalsOnly) {
    // An empty optional in want means the whole text must be refused: 1e39 lies above the largest
    // float, about 3.4e38, and 1e-60 below the smallest.
    struct Case {
        const char* text;
        std::optional<float> want;
    } cases[] = {
        {"0", 0.0f},         {"-1.5", -1.5f},   {"2.", 2.0f},        {".25", 0.25f},
        {"1e3", 1000.0f},    {"-2.5E-1", -0.25f}, {"3.4e38", 3.4e38f}, {"", std::nullopt},
        {"-", std::nullopt}, {"+1", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
        {"1.5x", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"1e39", std::nullopt}, {"1e-60", std::nullopt}, {"1,5", std::nullopt}, {"e5", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<float> got = engine::parseFloat(c.text);
        EXPECT_EQ(got, c.want) << "'" << c.text << "'";
    }
}

TEST(NumberText, ShortestDecimalIsShortAndReadsBackExactly) {
    struct Case {
        float f;
        double want;
    } cases[] = {
        {0.1f, 0.1}, {1.0f, 1.0}, {-2.5f, -2.5}, {1e-7f, 1e-7}, {3.14159274f, 3.1415927},
        {16777216.0f, 16777216.0}, {FLT_MAX, 3.4028235e38}, {FLT_MIN, 1.1754944e-38}, {0.0f, 0.0},
    };
    // Plain widening would fail here: 0.1f as a double is about 0.100000001, not 0.1.
    for (const Case& c : cases) EXPECT_EQ(engine::shortestDecimal(c.f), c.want) << c.f;
    // Every float of a spread reads back as itself.
    for (float f = 1e-30f; f < 1e30f; f *= 1.37f) {
        ASSERT_EQ(static_cast<float>(engine::shortestDecimal(f)), f);
        ASSERT_EQ(static_cast<float>(engine::shortestDecimal(-f)), -f);
    }
    // -0.0f == 0.0f holds, so comparing values would miss a lost sign; signbit sees it.
    const float negativeZero = engine::shortestDecimal(-0.0f);
    EXPECT_TRUE(std::signbit(negativeZero));
}

}  // namespace
