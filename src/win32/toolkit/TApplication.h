#pragma once

class TForm;

// The program's message loop around its main window.
class TApplication
{
public:
    // Loads the common controls the forms use.
    TApplication();

    // Shows `mainForm` and dispatches messages until the program is told to end; then destroys
    // the form's window. Returns the exit code.
    int run(TForm& mainForm);

    // Ends the message loop with exit code 0, without asking.
    static void terminate();
};
