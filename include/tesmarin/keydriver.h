/* The Tesmarin version upgrader's key driver interface.

   A key driver is a shared library, written by a key's vendor, through which the program reads
   the key's data memory. The program loads it from the one path it is given (it never searches
   for it), calls tesmarin_key_driver_abi() before anything else and uses the driver only when
   that returns TESMARIN_KEY_DRIVER_ABI. All calls come from one thread, one at a time.

   What a driver must do:
   - tesmarin_key_read copies `count` bytes of key memory, starting at key address `address`,
     to `buffer`, and returns 0 when the read succeeded. It writes at most `count` bytes and
     leaves the rest of the buffer as it was: the program fills the buffer before each read
     (with blanks, and for the key number with four blanks and a NUL that ends it) and shows
     its own fill for every byte the key does not deliver. On a non-zero return the program
     keeps its fill, whatever the buffer holds.
   - Every function returns promptly. The program runs the driver in a key host, a helper
     process of its own (tesmarin-keyhost), never in the window's process, and gives it 5 s for
     loading and tesmarin_key_open, 2 s for each tesmarin_key_read and 0.5 s for
     tesmarin_key_close as the program ends. Past a limit, or when the driver crashes, exits or
     writes past `count` (the host keeps guard bytes after each buffer), the host is ended, the
     window says so once and naming the driver, and the next read starts a fresh host, which
     loads the driver and calls tesmarin_key_open again.
   - The driver's output to the standard output goes to the standard error; its standard input
     is empty.
   - A key that is not attached is not a failure of tesmarin_key_open. Report it from each
     tesmarin_key_read instead, so that a key plugged in after the start is read at the next
     read.
   There is no write function: the program never writes to the key. */
#ifndef TESMARIN_KEYDRIVER_H
#define TESMARIN_KEYDRIVER_H

#include <stdint.h>

/* The version of this interface. A change that an older driver or program would misread gets
   a new number. */
#define TESMARIN_KEY_DRIVER_ABI 1

#if defined(_WIN32)
#define TESMARIN_KEY_DRIVER_EXPORT __declspec(dllexport)
#elif defined(__GNUC__)
#define TESMARIN_KEY_DRIVER_EXPORT __attribute__((visibility("default")))
#else
#define TESMARIN_KEY_DRIVER_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Returns TESMARIN_KEY_DRIVER_ABI, the version the driver was built against. Required. */
TESMARIN_KEY_DRIVER_EXPORT int tesmarin_key_driver_abi(void);

/* Reads key memory as described above; 0 when the read succeeded. Required. */
TESMARIN_KEY_DRIVER_EXPORT int tesmarin_key_read(uint32_t address, uint32_t count, uint8_t* buffer);

/* Optional. Called once, after loading and before the first read. A non-zero return means the
   driver cannot work in this run (its vendor runtime is missing, say); the program then says
   so, names the driver, and runs with no key attached. */
TESMARIN_KEY_DRIVER_EXPORT int tesmarin_key_open(void);

/* Optional. Called once when the program ends, if tesmarin_key_open is absent or returned 0. */
TESMARIN_KEY_DRIVER_EXPORT void tesmarin_key_close(void);

#ifdef __cplusplus
}
#endif

#endif /* TESMARIN_KEYDRIVER_H */
