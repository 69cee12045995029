/* A key driver for the loader's tests. Each build leaves out or changes one part of the
   interface (WITHOUT_ABI, WITHOUT_READ, WITHOUT_OPEN_AND_CLOSE, DRIVER_ABI), and every call is
   appended to a log, so that a test sees which functions the program called and in what order.
   Built WITH_HELPER, it needs a helper library and reads what the helper gives.
   TEST_DRIVER_LOG   the log file, one call's name a line
   TEST_DRIVER_OPEN  what tesmarin_key_open returns (0 when unset)
   TEST_DRIVER_READ  what tesmarin_key_read returns (0 when unset); it fills the whole buffer
                     with 'd' (or the helper's mark) first, whatever it returns
   TEST_DRIVER_READ_MS how long each tesmarin_key_read keeps the processor busy first, in
                     milliseconds (0 when unset), as a read of a USB key takes; busy rather than
                     asleep, as a sleep can last 15.6 ms on Windows */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tesmarin/keydriver.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

#ifndef DRIVER_ABI
#define DRIVER_ABI TESMARIN_KEY_DRIVER_ABI
#endif

#ifdef WITH_HELPER
char test_helper_mark(void);
#define FILL_BYTE test_helper_mark()
#else
#define FILL_BYTE 'd'
#endif

static void logCall(const char* name)
{
    const char* path = getenv("TEST_DRIVER_LOG");
    FILE* log = path != NULL ? fopen(path, "a") : NULL;
    if (log != NULL) {
        fprintf(log, "%s\n", name);
        fclose(log);
    }
}

static int setting(const char* name)
{
    const char* value = getenv(name);
    return value != NULL ? atoi(value) : 0;
}

#ifndef WITHOUT_READ
/* A steady clock's nanoseconds. */
static long long nanoseconds(void)
{
#ifdef _WIN32
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return (long long)((double)count.QuadPart * 1e9 / (double)frequency.QuadPart);
#else
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
#endif
}

static void busyFor(int milliseconds)
{
    const long long until = nanoseconds() + milliseconds * 1000000LL;
    while (nanoseconds() < until) {
    }
}
#endif

#ifndef WITHOUT_ABI
int tesmarin_key_driver_abi(void)
{
    logCall("abi");
    return DRIVER_ABI;
}
#endif

#ifndef WITHOUT_READ
int tesmarin_key_read(uint32_t address, uint32_t count, uint8_t* buffer)
{
    (void)address;
    logCall("read");
    busyFor(setting("TEST_DRIVER_READ_MS"));
    memset(buffer, FILL_BYTE, count);
    return setting("TEST_DRIVER_READ");
}
#endif

#ifndef WITHOUT_OPEN_AND_CLOSE
int tesmarin_key_open(void)
{
    logCall("open");
    return setting("TEST_DRIVER_OPEN");
}

void tesmarin_key_close(void)
{
    logCall("close");
}
#endif
