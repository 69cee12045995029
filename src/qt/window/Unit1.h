#pragma once

#include "TForm.h"
#include "ui_Unit1.h"

#include <memory>

class HostedKey;
class HostedKeyWorker;
class KeyMemory;
struct KeyRecord;

// The main window: shows the key record read from the attached key.
class TForm1 : public TForm, private Ui::TForm1
{
    Q_OBJECT

public:
    // Reads `key` at once, on the window's thread, as 读狗 is pressed.
    explicit TForm1(KeyMemory& key, QWidget* parent = nullptr);
    // Opens `key` in its host once the window shows, and reads it in the background.
    explicit TForm1(HostedKey& key, QWidget* parent = nullptr);
    ~TForm1() override;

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

protected:
    // While a hosted read is pending, only 退出 and the close box act.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1(KeyMemory& key, HostedKey* hosted, QWidget* parent);

    KeyMemory& m_key;
    std::unique_ptr<HostedKeyWorker> m_worker; // set when the key is a hosted one
};

extern TForm1* Form1;
