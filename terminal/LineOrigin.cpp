/*
 * Reads the system clock as whole microseconds since its epoch, truncated.
 */
#include "terminal/LineOrigin.h"

#include <chrono>

qint64 LineOrigin::nowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
