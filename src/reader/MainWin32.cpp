#include "ConsoleStreamsWin32.h"
#include "ReadCommand.h"
#include "Utf8Win32.h"

#include <string>
#include <vector>

int wmain(int argc, wchar_t* argv[])
{
    // The command line in UTF-16, so that any path comes through; the program speaks UTF-8.
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(toUtf8(argv[i]));
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());

    const Streams streams{
        [](std::string_view text) { return writeStandard(STD_OUTPUT_HANDLE, text); },
        [](std::string_view text) { writeStandard(STD_ERROR_HANDLE, text); }};
    return runReadCommand(
        pointers.empty() ? "tesmarin-read" : pointers[0],
        {pointers.data() + (pointers.empty() ? 0 : 1), pointers.data() + pointers.size()}, streams);
}
