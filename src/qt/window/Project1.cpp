#include "CommandLine.h"
#include "InstalledFile.h"
#include "KeyAttachment.h"
#include "Message.h"
#include "RefusedKey.h"
#include "StandardDescriptors.h"
#include "TApplication.h"
#include "Unit1.h"

#include <iostream>
#include <variant>

namespace {

// Prints an answer of the command line; false when it cannot be written (a full disk, a closed
// pipe), which the caller reports in the exit status.
bool print(const std::string& text)
{
    std::cout << text << std::flush;
    return static_cast<bool>(std::cout);
}

int answered(bool printed, const char* program)
{
    if (printed)
        return 0;
    std::cerr << message(MessageId::WriteFailed, {program}) << std::endl;
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    claimStandardDescriptors();
    const CommandLine commandLine = parseCommandLine({argv + 1, argv + argc});
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        return answered(print(helpText(argv[0], installedDriver(), HelpLayout::Terminal)), argv[0]);
    case CommandLine::Action::ShowVersion:
        return answered(print(versionText()), argv[0]);
    case CommandLine::Action::Invalid:
        std::cerr << argv[0] << ": " << commandLine.error << "\n\n"
                  << helpText(argv[0], installedDriver(), HelpLayout::Terminal);
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    const KeySource source =
        chooseKeySource(commandLine.key, processEnvironment, installedDriver());

    // Declared before the application so that the window, which reads it, is gone before the
    // key is closed.
    AttachedKey attached = attachKey(source);
    TApplication application(argv[0]);
    QGuiApplication::setDesktopFileName(QStringLiteral(TESMARIN_APP_ID));
    std::visit([&application](auto& key) { application.createForm(Form1, *key); }, attached.key);
    // Reported once the window exists, so that the box carries its title, and before it opens.
    if (attached.refusal)
        reportRefusedKey(*attached.refusal, *Form1);
    return application.run();
}
