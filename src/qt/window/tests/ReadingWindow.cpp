#include "CommandLine.h"
#include "KeyAttachment.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QPushButton>
#include <QTimer>

// The program's window, started as the program starts it, that presses 读狗 once it shows: a
// window whose read is pending, for a test to kill from outside.
int main(int argc, char* argv[])
{
    const CommandLine commandLine = parseCommandLine({argv + 1, argv + argc});
    OpenedKey opened;
    TApplication application(argv[0]);
    opened = attachKey(chooseKeySource(commandLine.key, processEnvironment, {}), KEY_HOST);
    application.createForm(Form1, *opened.key);
    QTimer::singleShot(0,
                       [] { Form1->findChild<QPushButton*>(QStringLiteral("Button1"))->click(); });
    return application.run();
}
