/* Test-only preload library: gives pseudo-terminal slaves modem lines.
 * The lines live in the file named by VARNOLT_MODEM_STATE as one decimal
 * TIOCM_* bit mask. The test sets CTS, DSR and CD there; TIOCMGET returns the
 * file's bits, TIOCMSET/TIOCMBIS/TIOCMBIC change its RTS and DTR bits.
 * Every other call, and every descriptor that is no pty slave, goes to the
 * real ioctl. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

/* Tests look this up to know the library is loaded. */
int varnolt_modemshim_loaded = 1;

typedef int (*ioctl_fn)(int, unsigned long, ...);

static int is_pty_slave(int fd) {
    struct stat st;
    /* Unix98 pty slaves have majors 136 to 143. */
    return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 &&
           major(st.st_rdev) <= 143;
}

/* Reads the mask and, when change is given, writes it changed, under a lock
 * so that the test's writes are never half seen. */
static int update_state(const char* path, int* bits, int clear, int set, int change) {
    FILE* f = fopen(path, change ? "r+" : "r");
    if (!f)
        return -1;
    flock(fileno(f), change ? LOCK_EX : LOCK_SH);
    int value = 0;
    if (fscanf(f, "%d", &value) != 1)
        value = 0;
    if (change) {
        value = (value & ~clear) | set;
        rewind(f);
        if (ftruncate(fileno(f), 0) == 0)
            fprintf(f, "%d\n", value);
        fflush(f);
    }
    flock(fileno(f), LOCK_UN);
    fclose(f);
    *bits = value;
    return 0;
}

int ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);

    static ioctl_fn real;
    if (!real)
        real = (ioctl_fn)dlsym(RTLD_NEXT, "ioctl");

    const char* path = getenv("VARNOLT_MODEM_STATE");
    const int handled =
        request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS || request == TIOCMBIC;
    if (!path || !handled || !is_pty_slave(fd))
        return real(fd, request, arg);

    const int outputs = TIOCM_RTS | TIOCM_DTR;
    int* value = (int*)arg;
    int bits = 0;
    int failed;
    if (request == TIOCMGET) {
        failed = update_state(path, &bits, 0, 0, 0);
        if (!failed)
            *value = bits;
    } else if (request == TIOCMSET) {
        failed = update_state(path, &bits, outputs, *value & outputs, 1);
    } else if (request == TIOCMBIS) {
        failed = update_state(path, &bits, 0, *value & outputs, 1);
    } else {
        failed = update_state(path, &bits, *value & outputs, 0, 1);
    }
    return failed ? real(fd, request, arg) : 0;
}
