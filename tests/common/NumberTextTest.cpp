/*
 * Checks that NumberText writes a leading space for non-negative values and a minus otherwise,
 * with no zero before the point and at most 15 significant digits; for example, 1/3 gives "
 * .333333333333333".
 */
#include "NumberText.h"

#include "CommaLocale.h"
#include <gtest/gtest.h>

using namespace rozo;

TEST(NumberText, WritesPlainDecimalWithSignSpace) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {51, " 51"},
        {51.5, " 51.5"},
        {0.25, " .25"},
        {0, " 0"},
        {-0.0, " 0"},
        {-1.5, "-1.5"},
        {-0.5, "-.5"},
        {0.5, " .5"},
        {1024, " 1024"},
        {65535, " 65535"},
        {4294967295.0 / 1024, " 4194303.99902344"},
        {1e15, " 1000000000000000"},
        {0.001, " .001"},
        {1.0 / 3, " .333333333333333"},
        {123456789012345678.0, " 123456789012346000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(NumberText, IgnoresTheLocale) {
    // Even with CommaLocale in effect, the text still uses a point.
    test::CommaLocale comma;
    ASSERT_TRUE(comma.active()) << comma.why();
    EXPECT_EQ(NumberText(51.5), " 51.5");
}
