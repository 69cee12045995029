#pragma once

#include "TButton.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TDateTimePicker.h"
#include "TEdit.h"
#include "TFlatComboBox.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class HostedReader;
class KeyMemory;
struct KeyRecord;

// The main window: shows the key record read from the attached key.
class TForm1 : public TForm
{
public:
    // A key served by a key host (HostedKey) is opened once the window shows and read in the
    // background; any other key is read at once.
    explicit TForm1(KeyMemory& key);
    ~TForm1() override;

    // Handlers, bound by name from the window's description.
    void Button1Click();
    void BitBtn1Click();
    void FormShow();
    void BitBtn2Click();
    void FormDestroy();
    void FormClose(TCloseAction& Action);
    void FlatComboBox1Change();

private:
    void showRecord(const KeyRecord& record);
    void showRecordDate(std::optional<std::chrono::year_month_day> date);
    void showFault(const std::string& message) const;

    KeyMemory& m_key;
    std::unique_ptr<HostedReader> m_hostedReader; // set when the key is a hosted one

public:
    TPanel& Panel1;
    TButton& Button1;
    TButton& BitBtn2;
    TButton& BitBtn1;
    TGroupBox& GroupBox1;
    TLabel& Label3;
    TEdit& Edit2;
    TGroupBox& GroupBox2;
    TLabel& Label5;
    TLabel& Label8;
    TLabel& Label2;
    TLabel& Label9;
    TLabel& Label10;
    TDateTimePicker& datatime;
    TComboBox& FlatComboBox1;
    TComboBox& FlatComboBox2;
    TFlatComboBox& FlatComboBox3;
    TFlatComboBox& FlatComboBox4;
    TCheckBox& CheckBox1;
    TCheckBox& CheckBox2;
    TCheckBox& CheckBox3;
    TGroupBox& GroupBox4;
    TLabel& Label11;
    TEdit& Edit10;
    TFlatComboBox& FlatComboBox5;
    TLabel& Label12;
    TGroupBox& GroupBox5;
    TCheckBox& CheckBox4;
    TCheckBox& CheckBox5;
    TCheckBox& CheckBox6;
    TCheckBox& CheckBox7;
    TCheckBox& CheckBox8;
    TCheckBox& CheckBox9;
    TCheckBox& CheckBox10;
    TCheckBox& CheckBox11;
    TCheckBox& CheckBox12;
    TCheckBox& CheckBox13;
};

extern TForm1* Form1;
