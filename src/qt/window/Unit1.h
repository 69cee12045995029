#pragma once

#include "TForm.h"
#include "ui_Unit1.h"

#include <chrono>
#include <memory>
#include <optional>

class HostedReader;
class KeyMemory;
struct KeyRecord;

// The main window: shows the key record read from the attached key.
class TForm1 : public TForm, private Ui::TForm1
{
    Q_OBJECT

public:
    // A key served by a key host (HostedKey) is opened once the window shows and read in the
    // background; any other key is read at once.
    explicit TForm1(KeyMemory& key, QWidget* parent = nullptr);
    ~TForm1() override;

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
    void showRecord(const KeyRecord& record);
    void showRecordDate(std::optional<std::chrono::year_month_day> date);

    KeyMemory& m_key;
    std::unique_ptr<HostedReader> m_hostedReader; // set when the key is a hosted one
};

extern TForm1* Form1;
