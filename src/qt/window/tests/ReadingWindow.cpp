#include "CommandLine.h"
#include "KeyAttachment.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QPushButton>
#include <QTimer>
#include <variant>

// The program's window, started as the program starts it, that presses 读狗 once it shows: a
// window whose read is pending, for a test to kill from outside.
int main(int argc, char* argv[])
{
    const CommandLine commandLine = parseCommandLine({argv + 1, argv + argc});
    AttachedKey attached =
        attachKey(chooseKeySource(commandLine.key, processEnvironment, {}), KEY_HOST);
    TApplication application(argv[0]);
    std::visit([&application](auto& key) { application.createForm(Form1, *key); }, attached.key);
    QTimer::singleShot(0,
                       [] { Form1->findChild<QPushButton*>(QStringLiteral("Button1"))->click(); });
    return application.run();
}
