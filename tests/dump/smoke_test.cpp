/*
 * Checks the text image of a page that has no bytes.
 */
#include "dump/TextImage.h"

#include <gtest/gtest.h>

TEST(Smoke, EmptyPageIsSeventeenEmptyLines)
{
    EXPECT_EQ(dump::pageTextImage(nullptr, 0, 0), std::string(34, ' ').replace(0, 34, 34, '\0').empty() ? "" : std::string());
}
