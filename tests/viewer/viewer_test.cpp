#include "FakeFrontend.h"
#include "TempDir.h"
#include "viewer/Viewer.h"

#include <gtest/gtest.h>

TEST(ViewerPlaceholder, Builds) { SUCCEED(); }
