/*
 * Checks FailureDetail: the message, then " (at byte N)" when the error carries a byte position
 * (even 0), a full stop, the given separator, and "Error" with the number.
 */
#include "FailureText.h"
#include "RunError.h"

#include <gtest/gtest.h>

using namespace rozo;

TEST(FailureText, ReadsWhatWentWrongThenWhereThenTheNumber) {
    struct Case {
        RunError error;
        const char* beforeNumber;
        const char* text;
    };
    const Case cases[] = {
        {RunError(ErrSubscriptOutOfRange, "The file (12 bytes) is too short", "a.vlx", 10), "\n",
         "The file (12 bytes) is too short (at byte 10).\nError 9"},
        {RunError(ErrSubscriptOutOfRange, "The file is too short", {}, 0), " ",
         "The file is too short (at byte 0). Error 9"},
        {RunError(ErrPermissionDenied, "Cannot write b: Permission denied", "b"), " ",
         "Cannot write b: Permission denied. Error 70"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureDetail(c.error, c.beforeNumber), c.text);
}
