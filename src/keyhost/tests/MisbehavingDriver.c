/* A key driver that serves a key image, and misbehaves on request, as a faulty or hostile
   vendor's driver would. Settings:
   MISCHIEF_KEY_IMAGE  the image file: byte n of the file is key address n
   MISCHIEF            what goes wrong: open-hangs, read-hangs, slow-reads, crash, abort, exit,
                       overrun-16, overrun-64, overrun-4096, close-hangs; unset: nothing
   MISCHIEF_ADDRESS    read mischief strikes only the read at this key address (every read
                       when unset)
   MISCHIEF_DELAY_MS   how long each read takes for slow-reads (default 1000)
   MISCHIEF_HANG_MARK  a file that a call about to hang writes its process id into, so that a
                       test knows the driver is stuck, and in which process
   MISCHIEF_SPAWN      what tesmarin_key_open leaves running, each process asleep for good:
                       child; detached (Linux: a grandchild in a session of its own, whose
                       parent is gone); grandchild (Windows: a child that starts another)
   MISCHIEF_SPAWNED    the file that each of those processes adds its id to, a line each,
                       before tesmarin_key_open returns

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
#include <wchar.h>
#include <windows.h>
#else
#include <errno.h>
#include <sys/wait.h>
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

/* The process's id as a test outside the key host's namespace knows it: /proc, mounted outside,
   names it so, where getpid() gives its number inside. */
static long processId(void)
{
#ifdef _WIN32
    return (long)GetCurrentProcessId();
#else
    char self[32];
    ssize_t length = readlink("/proc/self", self, sizeof self - 1);
    if (length <= 0)
        return (long)getpid();
    self[length] = '\0';
    return atol(self);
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

static void noteSpawned(void)
{
    const char* spawned = getenv("MISCHIEF_SPAWNED");
    FILE* file = spawned != NULL ? fopen(spawned, "a") : NULL;
    if (file != NULL) {
        fprintf(file, "%ld\n", processId());
        fclose(file);
    }
}

#ifdef _WIN32
/* Starts rundll32 on `entry` of this very library, with an event to set once the process, and
   what it starts, have noted themselves, and waits for that. Like a careless driver's child, it
   inherits the host's handles, its channel among them. */
static void startSleeper(const wchar_t* entry)
{
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, NULL, TRUE};
    HANDLE noted = CreateEventW(&inheritable, TRUE, FALSE, NULL);
    HMODULE self = NULL;
    wchar_t library[MAX_PATH];
    wchar_t command[MAX_PATH + 80];
    STARTUPINFOW startup;
    PROCESS_INFORMATION started;
    if (noted == NULL)
        return;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           (LPCWSTR)(void*)startSleeper, &self) &&
        GetModuleFileNameW(self, library, MAX_PATH) != 0) {
        swprintf(command, sizeof command / sizeof command[0], L"rundll32.exe \"%ls\",%ls %lu",
                 library, entry, (unsigned long)(uintptr_t)noted);
        if (CreateProcessW(NULL, command, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &started)) {
            WaitForSingleObject(noted, 30000);
            CloseHandle(started.hThread);
            CloseHandle(started.hProcess);
        }
    }
    CloseHandle(noted);
}

/* rundll32's entry points for what startSleeper starts: the command line is the event to set. */
static void sleepNoted(const char* commandLine)
{
    SetEvent((HANDLE)(uintptr_t)strtoul(commandLine, NULL, 10));
    for (;;)
        Sleep(1000);
}

TESMARIN_KEY_DRIVER_EXPORT void CALLBACK mischief_sleep(HWND window, HINSTANCE instance,
                                                        LPSTR commandLine, int show)
{
    (void)window;
    (void)instance;
    (void)show;
    noteSpawned();
    sleepNoted(commandLine);
}

TESMARIN_KEY_DRIVER_EXPORT void CALLBACK mischief_grandchild(HWND window, HINSTANCE instance,
                                                             LPSTR commandLine, int show)
{
    (void)window;
    (void)instance;
    (void)show;
    noteSpawned();
    startSleeper(L"mischief_sleep");
    sleepNoted(commandLine);
}
#else
/* Forks a process that sleeps for good, holding whatever the host holds, its channel among
   them, and waits until it has noted itself. */
static void startSleeper(int detached)
{
    int noted[2];
    pid_t child;
    char byte;
    if (pipe(noted) != 0)
        return;
    child = fork();
    if (child == 0) {
        close(noted[0]);
        /* What a daemon does to get away: a session of its own, and a parent that is gone. */
        if (detached && (setsid() < 0 || fork() != 0))
            _exit(0);
        noteSpawned();
        close(noted[1]);
        for (;;)
            sleepMilliseconds(1000);
    }
    close(noted[1]);
    /* The pipe reads as closed once the process that stays has noted itself. */
    while (read(noted[0], &byte, 1) < 0 && errno == EINTR) {
    }
    close(noted[0]);
    if (child > 0 && detached)
        waitpid(child, NULL, 0);
}
#endif

static void spawn(void)
{
    const char* how = getenv("MISCHIEF_SPAWN");
    if (how == NULL)
        return;
#ifdef _WIN32
    startSleeper(strcmp(how, "grandchild") == 0 ? L"mischief_grandchild" : L"mischief_sleep");
#else
    startSleeper(strcmp(how, "detached") == 0);
#endif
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
    spawn();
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
        if (mischief("overrun-16"))
            memset(buffer, 'o', count + 16);
        if (mischief("overrun-64"))
            memset(buffer, 'o', count + 64);
        if (mischief("overrun-4096"))
            memset(buffer, 'o', count + 4096);
    }
    return serve(address, count, buffer);
}
