// The window over a key driver that breaks its promise to return normally: every read throws.
// Lets the tests see what the operator sees when an error escapes a handler.
#include "KeyMemory.h"
#include "TApplication.h"
#include "Unit1.h"

#include <stdexcept>

namespace {

class FaultyKey : public KeyMemory
{
public:
    bool read(std::int32_t, std::int32_t, char*) override
    {
        throw std::runtime_error("钥匙驱动出错 (the key driver failed)");
    }
};

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    TApplication application;
    FaultyKey key;
    TForm1 form(key);
    Form1 = &form;
    return application.run(form);
}
