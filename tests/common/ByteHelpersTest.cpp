/*
 * Checks that JoinBytes32 and JoinBytes16 build unsigned little-endian values as doubles, and that
 * LowByte and HighByte split an int32.
 */
#include "ByteHelpers.h"

#include <gtest/gtest.h>

using namespace rozo;

TEST(ByteHelpers, JoinBytesBuildsUnsignedLittleEndianValues) {
    struct Case {
        std::uint8_t b0, b1, b2, b3;
        double join32;
        double join16;
    };
    // The first byte is the lowest, so 52 and 18 give 52 + 18*256 = 4660; four bytes of 255 give
    // 4294967295, which is never negative.
    const Case cases[] = {
        {120, 86, 52, 18, 305419896.0, 22136.0},
        {255, 255, 255, 255, 4294967295.0, 65535.0},
        {52, 18, 0, 0, 4660.0, 4660.0},
        {0, 0, 0, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinBytes32(c.b0, c.b1, c.b2, c.b3), c.join32) << int(c.b0);
        EXPECT_EQ(JoinBytes16(c.b0, c.b1), c.join16) << int(c.b0);
    }
}

TEST(ByteHelpers, LowAndHighByteSplitCountsAndLeaveSmallValuesAlone) {
    struct Case {
        std::int32_t x;
        std::int32_t low;
        std::int32_t high;
    };
    // A negative value comes back whole as the low byte, with a high byte of 0. The high byte is
    // not cut to 8 bits: 65536 gives 0 and 256, and 300 gives 44 and 1.
    const Case cases[] = {
        {65535, 255, 255}, {256, 0, 1},     {255, 255, 0},   {0, 0, 0},
        {-1, -1, 0},       {-300, -300, 0}, {65536, 0, 256}, {300, 44, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LowByte(c.x), c.low) << c.x;
        EXPECT_EQ(HighByte(c.x), c.high) << c.x;
    }
}
