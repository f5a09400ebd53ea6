#include "serial/DeviceSpeed.h"

#if defined(Q_OS_LINUX)
#include <asm/ioctls.h>
#include <sys/ioctl.h>

// The kernel's termios2, which carries the speed as a number; <termios.h>
// cannot be included beside it, so it is spelt here as the kernel has it.
struct termios2 {
    unsigned int c_iflag;
    unsigned int c_oflag;
    unsigned int c_cflag;
    unsigned int c_lflag;
    unsigned char c_line;
    unsigned char c_cc[19];
    unsigned int c_ispeed;
    unsigned int c_ospeed;
};
#endif

namespace DeviceSpeed {

qint32 read(qintptr handle) {
#if defined(Q_OS_LINUX) && defined(TCGETS2)
    termios2 tio{};
    if (::ioctl(int(handle), TCGETS2, &tio) != 0)
        return 0;
    return qint32(tio.c_ospeed);
#else
    Q_UNUSED(handle);
    return 0;
#endif
}

} // namespace DeviceSpeed
