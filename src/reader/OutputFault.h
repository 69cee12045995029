#pragma once

// Why standard output did not take all that the command line printed.
struct OutputFault
{
    enum class Kind
    {
        Full,       // the disk or device is full
        Closed,     // the program has no standard output
        ReaderGone, // a pipe whose reader has ended
        Refused,    // the system refused for another reason: `code` is its error number
    };

    Kind kind = Kind::Refused;
    long code = 0;
};
