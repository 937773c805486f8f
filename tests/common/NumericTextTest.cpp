/*
 * Checks LeadingNumber, which, unlike ScanNumber, skips whitespace anywhere in the number, and
 * RoundToInt32, which rounds halves to even and refuses values that do not fit.
 */
#include "NumericText.h"

#include "CommaLocale.h"
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace rozo;

TEST(NumericText, LeadingNumberReadsTheLongestNumericPrefix) {
    struct Case {
        const char* text;
        double value;
    };
    // Whitespace is skipped everywhere: "1 2 3" gives 123, "& H1" gives 1, and "- 3" gives -3.
    const Case cases[] = {
        {"12", 12},       {"abc", 0},     {"", 0},           {"  42", 42},  {"1 2 3", 123},
        {"4\t5\n6", 456}, {"12abc", 12},  {"-7", -7},        {"+8", 8},     {"2.5", 2.5},
        {".5", 0.5},      {"1.2.3", 1.2}, {"1e3", 1000},     {"1E+2", 100}, {"25e-1", 2.5},
        {"1d2", 100},     {"1e", 1},      {"1e+", 1},        {"-", 0},      {".", 0},
        {"&H10", 16},     {"&hff", 255},  {"&HFFFF", 65535}, {"&O17", 15},  {"&o8", 0},
        {"&HG", 0},       {"& H1", 1},    {"- 3", -3},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(LeadingNumber("1e999")));
    EXPECT_EQ(LeadingNumber("1e-999"), 0.0);
}

TEST(NumericText, ReadsAPointWhateverTheLocale) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.active()) << comma.why();
    EXPECT_EQ(LeadingNumber("2.5"), 2.5);
    // The comma is not a decimal separator, so reading stops there and gives 2.
    EXPECT_EQ(LeadingNumber("2,5"), 2);
}

TEST(NumericText, RoundToInt32GoesToEvenAndRefusesWhatDoesNotFit) {
    struct Case {
        double value;
        std::optional<std::int32_t> rounded;
    };
    // -2147483648.5 rounds to the even -2147483648, which fits, while 2147483647.5 rounds to
    // 2147483648, which does not; NaN and infinity give no value.
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {0.4999, 0},
        {2147483647.0, 2147483647},
        {2147483647.5, std::nullopt},
        {-2147483648.0, -2147483648},
        {-2147483648.5, -2147483648},
        {-2147483649.0, std::nullopt},
        {1e300, std::nullopt},
        {INFINITY, std::nullopt},
        {NAN, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToInt32(c.value), c.rounded) << c.value;
}
