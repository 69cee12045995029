#include "CommandLine.h"
#include "DriverLibrary.h"
#include "KeyAttachment.h"
#include "TApplication.h"
#include "Unit1.h"

#include <iostream>

int main(int argc, char* argv[])
{
    const CommandLine commandLine = parseCommandLine({argv + 1, argv + argc});
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        std::cout << helpText(argv[0], DriverLibrary::installedPath());
        return 0;
    case CommandLine::Action::ShowVersion:
        std::cout << versionText();
        return 0;
    case CommandLine::Action::Invalid:
        std::cerr << argv[0] << ": " << commandLine.error << "\n\n"
                  << helpText(argv[0], DriverLibrary::installedPath());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    const KeySource source =
        chooseKeySource(commandLine.key, processEnvironment, DriverLibrary::installedPath());

    // Declared before the application so that the window, which reads it, is gone before the
    // key is closed.
    std::unique_ptr<KeyMemory> key;
    TApplication application(argv[0]);
    QGuiApplication::setDesktopFileName(QStringLiteral(TESMARIN_APP_ID));
    key = attachKey(source);
    application.createForm(Form1, *key);
    return application.run();
}
