/*
 * Defines a test macro that runs a statement and reports a gtest failure in two cases: the
 * statement returns normally, or the rozo::RunError it throws carries a different number.
 */
#pragma once
// Checks that a call fails with a RunError of a given number.

#include "RunError.h"

#include <gtest/gtest.h>

// The do/while(0) wrapper makes the macro a single statement, so it works after an unbraced if.
// Exceptions other than rozo::RunError are not caught and escape to the test.
#define EXPECT_RUN_ERROR(statement, expectedNumber)                                                \
    do {                                                                                           \
        try {                                                                                      \
            statement;                                                                             \
            ADD_FAILURE() << #statement " did not fail";                                           \
        } catch (const rozo::RunError& e) {                                                        \
            EXPECT_EQ(e.number(), (expectedNumber)) << e.what();                                   \
        }                                                                                          \
    } while (0)
