#pragma once

// What the command line's exit status says; --help and the manual page list the same.
enum class ExitStatus
{
    Complete = 0,        // every read succeeded
    SomeReadsFailed = 1, // the record is printed, with what the window shows for the rest
    Usage = 2,           // the command line is wrong; the same status as the window's
    NoKey = 3,           // no read succeeded
    DriverFault = 4,     // the key driver cannot be used, or failed during the reads
    OutputLost = 5,      // standard output took not all the command had to print, or the key
                         // image was not written
    Differs = 6,         // the record differs from the one --expect names
};
