#include "viewer/WheelModifiers.h"


namespace viewer {

std::int32_t wheelStep(const WheelModifiers& m)
{
    if (m.button)
        return 0x10;
    const int set = (m.shift ? 1 : 0) | (m.ctrl ? 2 : 0) | (m.alt ? 4 : 0);
    //                                  -     S     C     SC     A      SA      CA      SCA
    static const std::int32_t steps[8] = {0x10, 0x20, 0x80, 0x200, 0x100, 0x400, 0x800, 0x1000};
    return steps[set];
}

} // namespace viewer
