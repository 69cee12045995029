#include "Unit1.h"

#include "CodePage936Decoder.h"
#include "EditionRule.h"
#include "EditionTable.h"
#include "HostedKey.h"
#include "HostedReader.h"
#include "KeyRecord.h"
#include "RecordReads.h"
#include "TApplication.h"
#include "Unit1Form.h"
#include "UserDateFormat.h"
#include "Utf8Win32.h"

#include <array>
#include <functional>
#include <string>

TForm1* Form1 = nullptr;

namespace {

std::wstring wide(std::u16string_view text)
{
    return {text.begin(), text.end()};
}

void setVisibility(Control& control, Visibility visibility)
{
    if (visibility != Visibility::Unchanged)
        control.setVisible(visibility == Visibility::Shown);
}

RecordContext recordContext(const TextDecoder& decoder)
{
    return {decoder, userShortDateFormat(), today()};
}

} // namespace

// Controls are looked up by the names the description gives them; a name that does not resolve
// stops the window from being built, and says which.
TForm1::TForm1(KeyMemory& key)
    : TForm(Unit1Form), m_key(key), Panel1(control<TPanel>(L"Panel1")),
      Button1(control<TButton>(L"Button1")), BitBtn2(control<TButton>(L"BitBtn2")),
      BitBtn1(control<TButton>(L"BitBtn1")), GroupBox1(control<TGroupBox>(L"GroupBox1")),
      Label3(control<TLabel>(L"Label3")), Edit2(control<TEdit>(L"Edit2")),
      GroupBox2(control<TGroupBox>(L"GroupBox2")), Label5(control<TLabel>(L"Label5")),
      Label8(control<TLabel>(L"Label8")), Label2(control<TLabel>(L"Label2")),
      Label9(control<TLabel>(L"Label9")), Label10(control<TLabel>(L"Label10")),
      datatime(control<TDateTimePicker>(L"datatime")),
      FlatComboBox1(control<TComboBox>(L"FlatComboBox1")),
      FlatComboBox2(control<TComboBox>(L"FlatComboBox2")),
      FlatComboBox3(control<TFlatComboBox>(L"FlatComboBox3")),
      FlatComboBox4(control<TFlatComboBox>(L"FlatComboBox4")),
      CheckBox1(control<TCheckBox>(L"CheckBox1")), CheckBox2(control<TCheckBox>(L"CheckBox2")),
      CheckBox3(control<TCheckBox>(L"CheckBox3")), GroupBox4(control<TGroupBox>(L"GroupBox4")),
      Label11(control<TLabel>(L"Label11")), Edit10(control<TEdit>(L"Edit10")),
      FlatComboBox5(control<TFlatComboBox>(L"FlatComboBox5")), Label12(control<TLabel>(L"Label12")),
      GroupBox5(control<TGroupBox>(L"GroupBox5")), CheckBox4(control<TCheckBox>(L"CheckBox4")),
      CheckBox5(control<TCheckBox>(L"CheckBox5")), CheckBox6(control<TCheckBox>(L"CheckBox6")),
      CheckBox7(control<TCheckBox>(L"CheckBox7")), CheckBox8(control<TCheckBox>(L"CheckBox8")),
      CheckBox9(control<TCheckBox>(L"CheckBox9")), CheckBox10(control<TCheckBox>(L"CheckBox10")),
      CheckBox11(control<TCheckBox>(L"CheckBox11")), CheckBox12(control<TCheckBox>(L"CheckBox12")),
      CheckBox13(control<TCheckBox>(L"CheckBox13"))
{
    using std::bind_front;
    const NamedHandler handlers[] = {
        {L"Button1Click", Handler(bind_front(&TForm1::Button1Click, this))},
        {L"BitBtn1Click", Handler(bind_front(&TForm1::BitBtn1Click, this))},
        {L"FormShow", Handler(bind_front(&TForm1::FormShow, this))},
        {L"BitBtn2Click", Handler(bind_front(&TForm1::BitBtn2Click, this))},
        {L"FormDestroy", Handler(bind_front(&TForm1::FormDestroy, this))},
        {L"FormClose", CloseHandler(bind_front(&TForm1::FormClose, this))},
        {L"FlatComboBox1Change", Handler(bind_front(&TForm1::FlatComboBox1Change, this))},
    };
    bind(handlers);

    if (auto* hosted = dynamic_cast<HostedKey*>(&key)) {
        m_hostedReader = std::make_unique<HostedReader>(
            *hosted, [this](std::function<void()> call) { post(std::move(call)); },
            [this](const HostedReader::Delivered& delivered) {
                const CodePage936Decoder decoder;
                RecordedReads recorded(delivered);
                showRecord(readKeyRecord(recorded, recordContext(decoder)));
            },
            [this](const std::string& message) { showFault(message); });
        holdInputWhile([this] { return m_hostedReader->busy(); }, BitBtn1);
    }
}

TForm1::~TForm1() = default;

void TForm1::Button1Click()
{
    if (m_hostedReader) {
        m_hostedReader->read();
        return;
    }
    const CodePage936Decoder decoder;
    showRecord(readKeyRecord(m_key, recordContext(decoder)));
}

void TForm1::showRecord(const KeyRecord& record)
{
    // Filled in the order the key record is read, so the edition box has had its say on the
    // SMS pack by the time the packs are set from the key.
    Edit2.setText(wide(record.keyNumber));
    FlatComboBox1.setText(record.edition ? wide(record.edition->text) : std::wstring());
    showRecordDate(record.recordDate);
    FlatComboBox2.setText(wide(usageText(record.usage)));
    FlatComboBox3.setItemIndex(record.member ? 1 : 0);
    FlatComboBox4.setItemIndex(record.gsp ? 1 : 0);
    CheckBox1.setChecked(record.trial);
    CheckBox2.setChecked(record.supervised);
    CheckBox3.setChecked(record.remote);
    Edit10.setText(wide(record.projectNumber));
    FlatComboBox5.setItemIndex(record.leased ? 1 : 0);
    const std::array packs{&CheckBox4, &CheckBox5,  &CheckBox6,  &CheckBox7,  &CheckBox8,
                           &CheckBox9, &CheckBox10, &CheckBox11, &CheckBox12, &CheckBox13};
    for (std::size_t i = 0; i < packs.size(); ++i)
        packs[i]->setChecked(record.packs[i]);
}

void TForm1::showRecordDate(std::optional<std::chrono::year_month_day> date)
{
    // A record date that is no date, or one the picker refuses, leaves the date shown before.
    if (!date)
        return;
    try {
        datatime.setDate(*date);
    } catch (...) {
    }
}

void TForm1::showFault(const std::string& message) const
{
    MessageBoxW(handle(), fromUtf8(message).c_str(), Unit1Form.caption, MB_OK | MB_ICONWARNING);
}

void TForm1::BitBtn1Click()
{
    TApplication::terminate();
}

void TForm1::FormShow()
{
    SetFocus(Edit2.handle());
    // In the background, and after the window is on screen, so that a driver that takes its
    // time opening never keeps it from appearing.
    if (m_hostedReader)
        m_hostedReader->open();
}

void TForm1::BitBtn2Click()
{
    Edit2.setText(L"");
}

void TForm1::FormDestroy()
{
    Form1 = nullptr;
}

void TForm1::FormClose(TCloseAction& Action)
{
    Action = TCloseAction::caFree;
}

void TForm1::FlatComboBox1Change()
{
    const EditionControls controls = editionControls(FlatComboBox1.itemIndex());
    if (controls.tickSmsPack)
        CheckBox10.setChecked(true);
    setVisibility(Label10, controls.gspLabel);
    setVisibility(FlatComboBox4, controls.gspBox);
    setVisibility(CheckBox10, controls.smsPack);
}
