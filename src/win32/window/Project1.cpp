#include "CommandLine.h"
#include "InstalledFile.h"
#include "KeyAttachment.h"
#include "Message.h"
#include "ProgramArguments.h"
#include "StartupMessage.h"
#include "TApplication.h"
#include "Unit1.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>
#include <windows.h>

namespace {

constexpr std::string_view programName = "tesmarin-upgrader.exe";

// Answers --help and --version, and a command line that cannot be followed; nullopt means the
// window is to open. An answer that cannot be shown ends the program with 1.
std::optional<int> answer(const CommandLine& commandLine)
{
    const auto help = [] { return helpText(programName, installedDriver(), HelpLayout::Box); };
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        return showStartupMessage(help(), MB_ICONINFORMATION) ? 0 : 1;
    case CommandLine::Action::ShowVersion:
        return showStartupMessage(versionText(), MB_ICONINFORMATION) ? 0 : 1;
    case CommandLine::Action::Invalid:
        showStartupMessage(std::string(programName) + ": " + commandLine.error + "\n\n" + help(),
                           MB_ICONERROR);
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    return std::nullopt;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::vector<std::string> arguments = programArguments();
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    const CommandLine commandLine = parseCommandLine(argv);
    if (const std::optional<int> exitCode = answer(commandLine))
        return *exitCode;

    // A key driver runs in a key host beside the program, which loads it once the window shows
    // and reports then what keeps it from working.
    AttachedKey attached =
        attachKey(chooseKeySource(commandLine.key, processEnvironment, installedDriver()));
    if (attached.refusal)
        showStartupMessage(describe(*attached.refusal), MB_ICONWARNING);

    TApplication application;
    try {
        return std::visit(
            [&application](auto& key) {
                TForm1 form(*key);
                Form1 = &form;
                return application.run(form);
            },
            attached.key);
    } catch (const std::exception& error) {
        // Only building the window can fail here; the handlers' errors are shown while the
        // window goes on.
        showStartupMessage(error.what(), MB_ICONERROR);
        return 1;
    }
}
