#pragma once

#include "TForm.h"
#include "ui_Unit1.h"

class KeyMemory;
struct KeyRecord;

// The main window: shows the key record read from the attached key.
class TForm1 : public TForm, private Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(KeyMemory& key, QWidget* parent = nullptr);

    // Fills the controls from `record`.
    void showRecord(const KeyRecord& record);

    // Handlers, bound by name in Unit1.ui.
private slots:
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
