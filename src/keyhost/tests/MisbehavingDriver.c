/* A key driver that serves a key image, and misbehaves on request, as a faulty or hostile
   vendor's driver would. Settings:
   MISCHIEF_KEY_IMAGE  the image file: byte n of the file is key address n
   MISCHIEF            what goes wrong: open-hangs, read-hangs, slow-reads, crash, abort, exit,
                       overrun-N (writes N bytes past the buffer), close-hangs; unset: nothing
   MISCHIEF_ADDRESS    read mischief strikes only the read at this key address (every read
                       when unset)
   MISCHIEF_DELAY_MS   how long each read takes for slow-reads (default 1000)
   MISCHIEF_HANG_MARK  a file that a call about to hang writes its process id into, so that a
                       test knows the driver is stuck, and in which process

   MISCHIEF_ONCE       a file that marks the mischief as done: while it is missing the mischief
                       strikes, and creates it first; once it exists the driver behaves. For a
                       program that starts a fresh host after a fault and whose environment a
                       test cannot change between the two */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tesmarin/keydriver.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#include <unistd.h>
#endif

static int doneOnce(void)
{
    const char* marker = getenv("MISCHIEF_ONCE");
    FILE* file;
    if (marker == NULL)
        return 0;
    file = fopen(marker, "r");
    if (file != NULL) {
        fclose(file);
        return 1;
    }
    file = fopen(marker, "w");
    if (file != NULL)
        fclose(file);
    return 0;
}

static int mischief(const char* name)
{
    const char* value = getenv("MISCHIEF");
    return value != NULL && strcmp(value, name) == 0 && !doneOnce();
}

static void sleepMilliseconds(long milliseconds)
{
#ifdef _WIN32
    Sleep((DWORD)milliseconds);
#else
    struct timespec delay = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&delay, &delay) != 0) {
    }
#endif
}

static long processId(void)
{
#ifdef _WIN32
    return (long)GetCurrentProcessId();
#else
    return (long)getpid();
#endif
}

static void hang(void)
{
    const char* mark = getenv("MISCHIEF_HANG_MARK");
    FILE* file = mark != NULL ? fopen(mark, "w") : NULL;
    if (file != NULL) {
        fprintf(file, "%ld\n", processId());
        fclose(file);
    }
    for (;;)
        sleepMilliseconds(1000);
}

/* How many bytes past the buffer overrun-N writes; 0 for any other mischief. */
static long overrun(void)
{
    const char* value = getenv("MISCHIEF");
    return value != NULL && strncmp(value, "overrun-", 8) == 0 && !doneOnce() ? atol(value + 8) : 0;
}

static int strikes(uint32_t address)
{
    const char* at = getenv("MISCHIEF_ADDRESS");
    return at == NULL || strtoul(at, NULL, 10) == address;
}

int tesmarin_key_driver_abi(void)
{
    return TESMARIN_KEY_DRIVER_ABI;
}

int tesmarin_key_open(void)
{
    if (mischief("open-hangs"))
        hang();
    return 0;
}

void tesmarin_key_close(void)
{
    if (mischief("close-hangs"))
        hang();
}

static int serve(uint32_t address, uint32_t count, uint8_t* buffer)
{
    const char* image = getenv("MISCHIEF_KEY_IMAGE");
    FILE* file = image != NULL ? fopen(image, "rb") : NULL;
    int failed = file == NULL || fseek(file, (long)address, SEEK_SET) != 0 ||
                 fread(buffer, 1, count, file) == 0;
    if (file != NULL)
        fclose(file);
    return failed;
}

int tesmarin_key_read(uint32_t address, uint32_t count, uint8_t* buffer)
{
    const char* delay = getenv("MISCHIEF_DELAY_MS");
    long past;
    if (strikes(address)) {
        if (mischief("read-hangs"))
            hang();
        if (mischief("slow-reads"))
            sleepMilliseconds(delay != NULL ? atol(delay) : 1000);
        if (mischief("crash"))
#ifdef _WIN32
            /* What a stray pointer gives on Windows, without relying on the compiler to keep a
               write that the language leaves undefined. */
            RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, NULL);
#else
            raise(SIGSEGV);
#endif
        if (mischief("abort"))
            abort();
        if (mischief("exit"))
            exit(0);
        past = overrun();
        if (past > 0)
            memset(buffer, 'o', count + (size_t)past);
    }
    return serve(address, count, buffer);
}
