/* Test-only preload library: records the line format a program sets on a
 * pseudo-terminal slave, and can make the slave behave like a UART.
 *
 * VARNOLT_TERMIOS_LOG   file that gets one line per set, "cflag iflag speed",
 *                       the format in force after it (flags in decimal, speed
 *                       in baud). Sets through tcsetattr() and through
 *                       ioctl(TCSETS*, TCSETS2*) are both recorded.
 * VARNOLT_TERMIOS_KEEP  when "1", reading the format back gives the data bits,
 *                       parity and stop bits set, which a pty itself drops.
 * VARNOLT_TERMIOS_MAXSPEED  when set, reading the speed back through TCGETS2
 *                       gives at most this many baud: an adapter that cannot
 *                       go faster.
 * Every other call and descriptor goes to the real functions. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

/* The kernel's layouts; glibc's struct termios differs from them. */
struct kernel_termios {
    unsigned int c_iflag, c_oflag, c_cflag, c_lflag;
    unsigned char c_line;
    unsigned char c_cc[19];
};
struct kernel_termios2 {
    unsigned int c_iflag, c_oflag, c_cflag, c_lflag;
    unsigned char c_line;
    unsigned char c_cc[19];
    unsigned int c_ispeed, c_ospeed;
};

#define K_TCGETS 0x5401
#define K_TCSETS 0x5402
#define K_TCSETSW 0x5403
#define K_TCSETSF 0x5404
#define K_TCGETS2 _IOR('T', 0x2A, struct kernel_termios2)
#define K_TCSETS2 _IOW('T', 0x2B, struct kernel_termios2)
#define K_TCSETSW2 _IOW('T', 0x2C, struct kernel_termios2)
#define K_TCSETSF2 _IOW('T', 0x2D, struct kernel_termios2)
#define K_BOTHER 0010000

#define FORMAT_BITS (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB)
#define MAX_FD 1024

/* Tests look this up to know the library is loaded. */
int varnolt_termiosshim_loaded = 1;

struct fd_state {
    int known;
    unsigned int cflag;
    unsigned int speed;
};
static struct fd_state states[MAX_FD];

static int is_pty_slave(int fd) {
    struct stat st;
    return fd >= 0 && fd < MAX_FD && fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) &&
           major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
}

static const struct {
    unsigned int code;
    unsigned int baud;
} speeds[] = {
    {B50, 50},           {B75, 75},           {B110, 110},         {B134, 134},
    {B150, 150},         {B200, 200},         {B300, 300},         {B600, 600},
    {B1200, 1200},       {B1800, 1800},       {B2400, 2400},       {B4800, 4800},
    {B9600, 9600},       {B19200, 19200},     {B38400, 38400},     {B57600, 57600},
    {B115200, 115200},   {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
    {B576000, 576000},   {B921600, 921600},   {B1000000, 1000000}, {B1152000, 1152000},
    {B1500000, 1500000}, {B2000000, 2000000}, {B2500000, 2500000}, {B3000000, 3000000},
    {B3500000, 3500000}, {B4000000, 4000000},
};

static unsigned int baud_of(unsigned int cflag, unsigned int given, unsigned int before) {
    const unsigned int code = cflag & CBAUD;
    if (code == K_BOTHER)
        return given ? given : before;
    for (size_t i = 0; i < sizeof speeds / sizeof speeds[0]; ++i) {
        if (speeds[i].code == code)
            return speeds[i].baud;
    }
    return 0;
}

static void record(int fd, unsigned int cflag, unsigned int iflag, unsigned int given) {
    struct fd_state* s = &states[fd];
    s->speed = baud_of(cflag, given, s->known ? s->speed : 0);
    s->cflag = cflag;
    s->known = 1;
    const char* path = getenv("VARNOLT_TERMIOS_LOG");
    if (!path)
        return;
    FILE* f = fopen(path, "a");
    if (!f)
        return;
    fprintf(f, "%u %u %u\n", cflag, iflag, s->speed);
    fclose(f);
}

static int keeps_format(int fd) {
    const char* keep = getenv("VARNOLT_TERMIOS_KEEP");
    return keep && strcmp(keep, "1") == 0 && states[fd].known;
}

static unsigned int kept(int fd, unsigned int cflag) {
    return (cflag & ~(unsigned int)FORMAT_BITS) | (states[fd].cflag & FORMAT_BITS);
}

int tcsetattr(int fd, int when, const struct termios* t) {
    static int (*real)(int, int, const struct termios*);
    if (!real)
        real = (int (*)(int, int, const struct termios*))dlsym(RTLD_NEXT, "tcsetattr");
    const int result = real(fd, when, t);
    if (result == 0 && is_pty_slave(fd))
        record(fd, (unsigned int)t->c_cflag, (unsigned int)t->c_iflag, 0);
    return result;
}

int tcgetattr(int fd, struct termios* t) {
    static int (*real)(int, struct termios*);
    if (!real)
        real = (int (*)(int, struct termios*))dlsym(RTLD_NEXT, "tcgetattr");
    const int result = real(fd, t);
    if (result == 0 && is_pty_slave(fd) && keeps_format(fd))
        t->c_cflag = kept(fd, (unsigned int)t->c_cflag);
    return result;
}

int ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);

    static int (*real)(int, unsigned long, ...);
    if (!real)
        real = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
    const int result = real(fd, request, arg);
    if (result != 0 || !is_pty_slave(fd))
        return result;

    if (request == K_TCSETS || request == K_TCSETSW || request == K_TCSETSF) {
        const struct kernel_termios* t = arg;
        record(fd, t->c_cflag, t->c_iflag, 0);
    } else if (request == K_TCSETS2 || request == K_TCSETSW2 || request == K_TCSETSF2) {
        const struct kernel_termios2* t = arg;
        record(fd, t->c_cflag, t->c_iflag, t->c_ospeed);
    } else if (request == K_TCGETS) {
        struct kernel_termios* t = arg;
        if (keeps_format(fd))
            t->c_cflag = kept(fd, t->c_cflag);
    } else if (request == K_TCGETS2) {
        struct kernel_termios2* t = arg;
        if (keeps_format(fd))
            t->c_cflag = kept(fd, t->c_cflag);
        const char* max = getenv("VARNOLT_TERMIOS_MAXSPEED");
        if (max) {
            const unsigned int cap = (unsigned int)strtoul(max, NULL, 10);
            if (cap && t->c_ospeed > cap)
                t->c_ospeed = cap;
        }
    }
    return result;
}
