/*
 * Checks ScanNumber, which returns how many characters of the number at the start of the text it
 * read, and that number's value. It reads a signed decimal with a point and an exponent marked e,
 * E, d or D, and &H hex or &O octal digits.
 */
#include "NumberScan.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace rozo;

TEST(NumberScan, ReadsTheLongestNumberAtTheStart) {
    struct Case {
        std::string text;
        std::size_t length;
        double value;
    };
    // A trailing exponent marker with no digits is not read ("1e" reads 1 character), and nothing
    // is read after a leading space or a sign before &H. Size decides overflow: "1" with 400 zeros
    // and "e-50" is 1e350 and gives infinity, while "e-390" gives 1e10. &H20000000000001 is 2^53+1
    // and rounds to 2^53; &H…03 is a tie that goes to the even 2^53+4.
    const Case cases[] = {
        {"", 0, 0},
        {"12", 2, 12},
        {"12abc", 2, 12},
        {"-7", 2, -7},
        {"+8", 2, 8},
        {"2.5", 3, 2.5},
        {".5", 2, 0.5},
        {"1.", 2, 1},
        {"1.2.3", 3, 1.2},
        {"1e3", 3, 1000},
        {"1E+2", 4, 100},
        {"25e-1x", 5, 2.5},
        {"1d2", 3, 100},
        {"1D-1", 4, 0.1},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"-", 0, 0},
        {".", 0, 0},
        {"+.e1", 0, 0},
        {" 1", 0, 0},
        {"&H10", 4, 16},
        {"&hff", 4, 255},
        {"&HfFg", 4, 255},
        {"&O17", 4, 15},
        {"&o178", 4, 15},
        {"&o8", 0, 0},
        {"&HG", 0, 0},
        {"&H", 0, 0},
        {"&X1", 0, 0},
        {"& H1", 0, 0},
        {"-&H1", 0, 0},
        {"0e99999", 7, 0},
        {"0.1000000000000000055511151231257827", 36, 0.1},
        // Beyond a double's range: by the size of the number, not the sign of its exponent.
        {"1e-999", 6, 0},
        {"." + std::string(400, '0') + "1", 402, 0},
        {"1" + std::string(400, '0') + "e-50", 405, INFINITY},
        {"1" + std::string(400, '0') + "e-390", 406, 1e10},
        {"1e999", 5, INFINITY},
        {"-1e99999999999999999999", 23, -INFINITY},
        {"&H" + std::string(300, 'F'), 302, INFINITY},
        // Long digit strings round once, to the nearest double.
        {"&H20000000000001", 16, 9007199254740992.0},
        {"&H20000000000003", 16, 9007199254740996.0},
        {"&o1000000000000000000001", 24, 9223372036854775808.0},
        {"&O" + std::string(200, '7'), 202, std::ldexp(1.0, 600)},
    };
    for (const Case& c : cases) {
        const NumberScan scan = ScanNumber(c.text);
        EXPECT_EQ(scan.length, c.length) << c.text;
        EXPECT_EQ(scan.value, c.value) << c.text;
    }
}
