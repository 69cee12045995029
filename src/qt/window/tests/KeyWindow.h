#pragma once

#include "KeyImageFile.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QPushButton>
#include <filesystem>

// The control of `form` named `name`, of the kind the test expects; a missing or renamed
// control ends the test run at once and says which.
template <typename Control> Control* control(QWidget& form, const char* name)
{
    auto* found = form.findChild<Control*>(name);
    if (found == nullptr)
        qFatal("the window has no control named %s of the expected kind", name);
    return found;
}

// The real window on a virtual key whose image the test writes before each read.
struct KeyWindow
{
    KeyImageFile image;
    VirtualKey key{std::filesystem::path(image.path().toStdString())};
    TForm1 form{key};

    // Attaches `keyImage` and presses the read button.
    void read(const KeyImage& keyImage)
    {
        image.write(keyImage);
        control<QPushButton>(form, "Button1")->click();
    }
};
