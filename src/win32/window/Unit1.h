#pragma once

#include "TForm.h"
#include "Unit1Form.h"

class KeyMemory;
struct KeyRecord;

// The main window: shows the key record read from the attached key.
// The controls are members, as on Linux, declared from the form file at build time.
class TForm1 : public TForm, public Ui::TForm1
{
public:
    explicit TForm1(KeyMemory& key);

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
    KeyMemory& m_key;
};

extern TForm1* Form1;
