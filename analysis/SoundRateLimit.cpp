/*
 * Admits the first call, then only calls at least gapMs_ after the last admitted one.
 */
#include "analysis/SoundRateLimit.h"

bool SoundRateLimit::allow(qint64 nowMs) {
    if (played_ && nowMs - lastMs_ < gapMs_)
        return false;
    played_ = true;
    lastMs_ = nowMs;
    return true;
}
