/* Preloaded into the programs that scripts/package.sh --arch ARCH runs under qemu-user.
 *
 * qemu 7.2 (Debian 12) hands waitid(P_PIDFD) to the kernel, so Qt's forkfd finds pidfds supported,
 * but it refuses clone(CLONE_PIDFD) (qemu learnt that flag in 8.0): every QProcess then fails to
 * start. Answering Qt's probe (waitid on the closed descriptor INT_MAX) as a kernel before 5.4
 * does makes Qt fall back on fork() and SIGCHLD. Every other system call goes through unchanged.
 * Once loaded it leaves LD_PRELOAD, so that the native programs a suite starts never see it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/syscall.h>

#define VELMORA_P_PIDFD 3

long syscall(long number, ...)
{
    static long (*real)(long, ...) = 0;
    long a[6];
    va_list ap;
    va_start(ap, number);
    for (int i = 0; i < 6; ++i)
        a[i] = va_arg(ap, long);
    va_end(ap);
    if (number == SYS_waitid && a[0] == VELMORA_P_PIDFD && a[1] == INT_MAX) {
        errno = EINVAL;
        return -1;
    }
    if (!real)
        real = (long (*)(long, ...))dlsym(RTLD_NEXT, "syscall");
    return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

__attribute__((constructor)) static void leave_the_environment(void)
{
    unsetenv("LD_PRELOAD");
}
