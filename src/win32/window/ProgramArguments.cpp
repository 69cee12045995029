/*
 * Splits the process's wide command line and converts what follows the program name to UTF-8; a
 * failed split gives an empty list.
 */
#include "ProgramArguments.h"

#include "Utf8Win32.h"

#include <shellapi.h>

std::vector<std::string> programArguments()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    if (arguments == nullptr)
        return result;
    for (int i = 1; i < count; ++i)
        result.push_back(toUtf8(arguments[i]));
    // CommandLineToArgvW hands over one block holding array and strings, so one LocalFree releases
    // both.
    LocalFree(arguments);
    return result;
}
