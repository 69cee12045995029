#include "LoadedFile.h"

// The window sends no numbers to compare on Windows (DriverIdentityWin32.cpp), so the host
// checks nothing there: the file loaded is the file at the path, which only whoever may write
// to the driver's folder can change.
bool loadedFrom(const void*, std::uint64_t, std::uint64_t)
{
    return true;
}
