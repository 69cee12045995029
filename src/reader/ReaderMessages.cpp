#include "ReaderMessages.h"

namespace ReaderMessages {

std::string helpText(std::string_view program, std::string_view installedDriver)
{
    std::string text = "Usage: " + std::string(program) + " [OPTION]...\n";
    text += "Reads the record stored on a Tesmarin hardware key once and prints it.\n"
            "\n"
            "  --json             print the record as one JSON object\n"
            "  --key-driver PATH  read the key through the key driver library at PATH\n"
            "  --key-image PATH   read a virtual key: the key image file at PATH\n"
            "  --help             show this help and exit\n"
            "  --version          show the version and exit\n"
            "\n"
            "Without an option, the variables TESMARIN_KEY_DRIVER and TESMARIN_KEY_IMAGE name a\n"
            "driver or an image. An option wins over a variable, and a driver over an image.\n"
            "When nothing names a key, the key driver installed beside the program is used";
    if (!installedDriver.empty())
        text += ", if\nthere is one:\n  " + std::string(installedDriver);
    text += "\n"
            "\n"
            "Exit status:\n"
            "  0  every read succeeded\n"
            "  1  some reads failed; the record shows what the key delivered\n"
            "  2  usage error\n"
            "  3  no read succeeded: no key is attached\n"
            "  4  the key driver cannot be used\n";
    return text;
}

std::string versionText()
{
    return "tesmarin-read " TESMARIN_VERSION "\n";
}

std::string usageError(std::string_view program, std::string_view error)
{
    return std::string(program) + ": " + std::string(error) + "\nTry '" + std::string(program) +
           " --help' for more information.\n";
}

std::string driverFault(std::string_view fault)
{
    return std::string(fault) + " Nothing was read.\n";
}

std::string noKey(std::string_view source)
{
    return "No key answered: " + std::string(source) + " delivered nothing.\n";
}

std::string noKeyNamed()
{
    return "No key answered: nothing names a key, and no key driver is installed.\n";
}

std::string noImage(std::string_view path)
{
    return "No key answered: there is no key image at " + std::string(path) + ".\n";
}

std::string someReadsFailed(int failed, int total)
{
    return std::to_string(failed) + " of " + std::to_string(total) +
           " reads of the key failed; the fields they fill show what the window shows for them.\n";
}

} // namespace ReaderMessages
