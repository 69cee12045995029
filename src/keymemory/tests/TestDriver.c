/* A key driver for the loader's tests. Each build leaves out or changes one part of the
   interface (WITHOUT_ABI, WITHOUT_READ, WITHOUT_OPEN_AND_CLOSE, DRIVER_ABI), and every call is
   appended to a log, so that a test sees which functions the program called and in what order.
   TEST_DRIVER_LOG   the log file, one call's name a line
   TEST_DRIVER_OPEN  what tesmarin_key_open returns (0 when unset)
   TEST_DRIVER_READ  what tesmarin_key_read returns (0 when unset); it fills the whole buffer
                     with 'd' first, whatever it returns */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tesmarin/keydriver.h>

#ifndef DRIVER_ABI
#define DRIVER_ABI TESMARIN_KEY_DRIVER_ABI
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
    memset(buffer, 'd', count);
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
