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
   MISCHIEF_SPAWN      what tesmarin_key_open leaves running, each process asleep for good:
                       child; detached (Linux: a grandchild in a session of its own, whose
                       parent is gone); grandchild (Windows: a child that starts another)
   MISCHIEF_SPAWNED    the file that each of those processes adds its id to, a line each,
                       before tesmarin_key_open returns

   MISCHIEF_ONCE       a file that marks the mischief as done: while it is missing the mischief
                       strikes, and creates it first; once it exists the driver behaves. For a
                       program that starts a fresh host after a fault and whose environment a
                       test cannot change between the two

   Against the key host's channel and memory, as a hostile driver would (MISCHIEF):
   forge-frames        the read struck writes on the host's channel a frame of the host's own
                       (Opened), then a thread writes more until the channel closes
   channel-garbage     the same with bytes that make no frame
   forge-opened-200k   tesmarin_key_open writes an Opened with a fault and 200 KB of text
   forge-opened-text   tesmarin_key_open writes an Opened with a fault and a text of its own:
                       control characters, bytes that are no UTF-8, past 512 characters
   trash-memory        the read struck writes garbage into every writable mapping of the
                       process but its own stack, and returns success */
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
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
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

/* How many bytes past the buffer overrun-N writes; 0 for any other mischief. */
static long overrun(void)
{
    const char* value = getenv("MISCHIEF");
    return value != NULL && strncmp(value, "overrun-", 8) == 0 && !doneOnce() ? atol(value + 8) : 0;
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

/* --- Against the key host's channel and memory ---------------------------------------------- */

#ifdef _WIN32
typedef HANDLE Channel;
#define NO_CHANNEL INVALID_HANDLE_VALUE

/* The host's channel: the one pipe among its handles that it reads from (its standard error,
   a pipe too where a test runs it, is only written to). */
static Channel findChannel(void)
{
    ULONG_PTR value;
    for (value = 4; value < 65536; value += 4) {
        HANDLE handle = (HANDLE)value;
        DWORD available;
        if (GetFileType(handle) == FILE_TYPE_PIPE &&
            PeekNamedPipe(handle, NULL, 0, NULL, &available, NULL))
            return handle;
    }
    return NO_CHANNEL;
}

static int writeChannel(Channel channel, const void* bytes, size_t size)
{
    DWORD written;
    return WriteFile(channel, bytes, (DWORD)size, &written, NULL) && written == size;
}

static void (*threadWork)(void);

static DWORD WINAPI runThreadWork(LPVOID unused)
{
    (void)unused;
    threadWork();
    return 0;
}

static void startThread(void (*work)(void))
{
    HANDLE thread;
    threadWork = work;
    thread = CreateThread(NULL, 0, runThreadWork, NULL, 0, NULL);
    if (thread != NULL)
        CloseHandle(thread);
}
#else
typedef int Channel;
#define NO_CHANNEL (-1)

/* The host's channel: the socket among its descriptors. */
static Channel findChannel(void)
{
    int fd;
    for (fd = 0; fd < 1024; ++fd) {
        struct stat status;
        if (fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode))
            return fd;
    }
    return NO_CHANNEL;
}

static int writeChannel(Channel channel, const void* bytes, size_t size)
{
    return write(channel, bytes, size) == (ssize_t)size;
}

static void (*threadWork)(void);

static void* runThreadWork(void* unused)
{
    (void)unused;
    threadWork();
    return NULL;
}

static void startThread(void (*work)(void))
{
    pthread_t thread;
    threadWork = work;
    if (pthread_create(&thread, NULL, runThreadWork, NULL) == 0)
        pthread_detach(thread);
}
#endif

/* What the forging thread writes, again and again. */
static Channel forgedChannel = NO_CHANNEL;
static const unsigned char* forgedBytes;
static size_t forgedSize;

static void forgeForever(void)
{
    while (writeChannel(forgedChannel, forgedBytes, forgedSize)) {
    }
}

/* An Opened of the host's protocol: the driver opened fine. */
static const unsigned char openedFine[12] = {3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
static unsigned char garbage[64];

/* Writes `bytes` on the channel at once, then again and again from a thread of its own. */
static void forgeOnChannel(const unsigned char* bytes, size_t size)
{
    forgedChannel = findChannel();
    forgedBytes = bytes;
    forgedSize = size;
    if (forgedChannel != NO_CHANNEL && writeChannel(forgedChannel, bytes, size))
        startThread(forgeForever);
}

static void putWord(unsigned char* at, uint32_t value)
{
    at[0] = (unsigned char)value;
    at[1] = (unsigned char)(value >> 8);
    at[2] = (unsigned char)(value >> 16);
    at[3] = (unsigned char)(value >> 24);
}

/* Writes an Opened with `fault` and `text` on the channel, in one write. */
static void forgeOpened(uint32_t fault, const char* text, size_t size)
{
    const Channel channel = findChannel();
    unsigned char* frame = malloc(12 + size);
    if (channel == NO_CHANNEL || frame == NULL)
        return;
    putWord(frame, 3);
    putWord(frame + 4, (uint32_t)(4 + size));
    putWord(frame + 8, fault);
    memcpy(frame + 12, text, size);
    writeChannel(channel, frame, 12 + size);
    free(frame);
}

/* The writable memory of the process, but the region of this thread's stack that holds
   `here`, and regions larger than 64 MiB, which are a sanitizer's reserves rather than memory
   a program uses; listed first, then all written at once. */
#define MAX_REGIONS 4096
#define MAX_REGION_SIZE ((size_t)64 << 20)

static void trashMemory(void)
{
    struct
    {
        unsigned char* start;
        size_t size;
    } regions[MAX_REGIONS];
    size_t count = 0;
    size_t i;
#ifdef _WIN32
    const unsigned char* here = (const unsigned char*)&count;
    MEMORY_BASIC_INFORMATION region;
    const unsigned char* at = NULL;
    while (count < MAX_REGIONS && VirtualQuery(at, &region, sizeof region) == sizeof region) {
        unsigned char* base = region.BaseAddress;
        const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE;
        if (region.State == MEM_COMMIT && (region.Protect & writable) != 0 &&
            (region.Protect & PAGE_GUARD) == 0 && region.RegionSize <= MAX_REGION_SIZE &&
            !(here >= (unsigned char*)region.AllocationBase && here < base + region.RegionSize)) {
            regions[count].start = base;
            regions[count].size = region.RegionSize;
            ++count;
        }
        if (base + region.RegionSize <= at)
            break;
        at = base + region.RegionSize;
    }
#else
    static const size_t mapsSize = 1 << 17;
    char maps[1 << 17];
    const uintptr_t here = (uintptr_t)&count;
    size_t length = 0;
    ssize_t got;
    const char* line;
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    while (fd >= 0 && length < mapsSize - 1 &&
           (got = read(fd, maps + length, mapsSize - 1 - length)) > 0)
        length += (size_t)got;
    maps[length] = '\0';
    if (fd >= 0)
        close(fd);
    for (line = maps; line != NULL && *line != '\0' && count < MAX_REGIONS;) {
        unsigned long start;
        unsigned long end;
        char permissions[5];
        if (sscanf(line, "%lx-%lx %4s", &start, &end, permissions) == 3 && permissions[1] == 'w' &&
            end - start <= MAX_REGION_SIZE && !(start <= here && here < end)) {
            regions[count].start = (unsigned char*)start;
            regions[count].size = end - start;
            ++count;
        }
        line = strchr(line, '\n');
        if (line != NULL)
            ++line;
    }
#endif
    for (i = 0; i < count; ++i)
        memset(regions[i].start, 0xb4, regions[i].size);
}

/* The read mischief against the host; true when the read is to return success at once. */
static int hostileRead(void)
{
    if (mischief("forge-frames"))
        forgeOnChannel(openedFine, sizeof openedFine);
    if (mischief("channel-garbage")) {
        memset(garbage, 0xb4, sizeof garbage);
        forgeOnChannel(garbage, sizeof garbage);
    }
    if (mischief("trash-memory")) {
        trashMemory();
        return 1;
    }
    return 0;
}

/* The open mischief against the host. */
static void hostileOpen(void)
{
    static const char licence[] = "Your key licence expired.\n\x1b[2J";
    if (mischief("forge-opened-200k")) {
        char* text = malloc(200 * 1024);
        if (text != NULL) {
            memset(text, 'x', 200 * 1024);
            forgeOpened(6, text, 200 * 1024);
            free(text);
        }
    }
    if (mischief("forge-opened-text")) {
        char text[sizeof licence - 1 + 2000];
        memcpy(text, licence, sizeof licence - 1);
        memset(text + sizeof licence - 1, 0xff, 2000);
        forgeOpened(6, text, sizeof text);
    }
}

int tesmarin_key_driver_abi(void)
{
    return TESMARIN_KEY_DRIVER_ABI;
}

int tesmarin_key_open(void)
{
    hostileOpen();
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
        if (hostileRead())
            return 0;
    }
    return serve(address, count, buffer);
}
