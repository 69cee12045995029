#pragma once

#include "TForm.h"
#include "Unit1Form.h"

#include <memory>
#include <string>

class HostedKey;
class HostedKeyWorker;
class KeyMemory;
struct KeyRecord;

// The main window: shows the key record read from the attached key.
// The controls are members, as on Linux, declared from the form file at build time.
class TForm1 : public TForm, public Ui::TForm1
{
public:
    // Reads `key` at once, on the window's thread, as 读狗 is pressed.
    explicit TForm1(KeyMemory& key);
    // Opens `key` in its host once the window shows, and reads it in the background.
    explicit TForm1(HostedKey& key);
    ~TForm1() override;

    // Fills the controls from `record`.
    void showRecord(const KeyRecord& record);

    // Handlers, bound by name from the window's description.
    void Button1Click();
    void BitBtn1Click();
    void FormShow();
    void BitBtn2Click();
    void FormDestroy();
    void FormClose(TCloseAction& Action);
    void FlatComboBox1Change();

private:
    TForm1(KeyMemory& key, HostedKey* hosted);
    void showFault(const std::string& message) const;

    KeyMemory& m_key;
    std::unique_ptr<HostedKeyWorker> m_worker; // set when the key is a hosted one
};

extern TForm1* Form1;
