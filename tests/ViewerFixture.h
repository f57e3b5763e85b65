#pragma once

#include "FakeFrontend.h"
#include "TempDir.h"
#include "viewer/Viewer.h"

namespace testing_support {

/// A viewer over a fake window laid out as the real one (rows 20 pixels
/// apart), with a folder for the test's files.
struct ViewerFixture {
    TempDir dir;
    FakeFrontend ui;
    viewer::Viewer v{ui};

    ViewerFixture()
    {
        v.state().lineHeight = 20;
        v.state().panelHeight = 360;
    }
};

} // namespace testing_support
