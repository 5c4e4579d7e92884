/*
 * Fixes the answer at compile time, from whether TARNWICK_DEVELOPER_BUILD is defined.
 */
#include "shell/DeveloperBuild.h"

bool IsDeveloperBuild() {
#ifdef TARNWICK_DEVELOPER_BUILD
    return true;
#else
    return false;
#endif
}
