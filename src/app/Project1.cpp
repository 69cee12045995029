/*
 * Opens the main window on a key chosen by the environment and returns the event loop's result.
 */
#include "TApplication.h"
#include "Unit1.h"
#include "VirtualKey.h"

int main(int, char* argv[])
{
    TApplication application(argv[0]);
    QGuiApplication::setDesktopFileName(QStringLiteral(TESMARIN_APP_ID));
    VirtualKey key = VirtualKey::fromEnvironment();
    application.createForm(Form1, key);
    return application.run();
}
