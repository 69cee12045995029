/*
 * Connects the main window's controls to the key. A read takes one of two paths: a plain key is
 * read directly inside the button's handler, while a hosted one is handed to a worker whose
 * results come back through callbacks. Both paths end in the same record reader and the same
 * filling of the controls. The presence of the worker decides the path, and it is settled once, in
 * the constructor. For a hosted key, showing the window is what starts the opening.
 */
#include "Unit1.h"

#include "CodePage936Decoder.h"
#include "EditionRule.h"
#include "FittedMessageBox.h"
#include "HostedKey.h"
#include "HostedKeyWorker.h"
#include "KeyRecord.h"
#include "RecordDisplay.h"
#include "RecordReads.h"
#include "TApplication.h"
#include "UserDateFormat.h"
#include "Utf8Win32.h"

#include <array>
#include <functional>
#include <string>

TForm1* Form1 = nullptr;

namespace {

// wchar_t is 16 bits wide on Windows, so each UTF-16 unit carries over unchanged, surrogate pairs
// included.
std::wstring wide(std::u16string_view text)
{
    return {text.begin(), text.end()};
}

void setVisibility(Control& control, Visibility visibility)
{
    if (visibility != Visibility::Unchanged)
        control.setVisible(visibility == Visibility::Shown);
}

// Built anew for each reading, so a window left open past midnight does not keep yesterday's date.
RecordContext recordContext(const TextDecoder& decoder)
{
    return {decoder, userShortDateFormat(), today()};
}

} // namespace

TForm1::TForm1(KeyMemory& key) : TForm1(key, nullptr) {}

TForm1::TForm1(HostedKey& key) : TForm1(key, &key) {}

// TForm is the first base and so is complete when Ui::TForm1 is constructed from it. Keep that
// order in the class declaration.
TForm1::TForm1(KeyMemory& key, HostedKey* hosted)
    : TForm(Unit1Form), Ui::TForm1(static_cast<const TForm&>(*this)), m_key(key)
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

    if (hosted != nullptr) {
        m_worker = std::make_unique<HostedKeyWorker>(
            *hosted, [this](std::function<void()> call) { post(std::move(call)); },
            [this](const HostedKeyWorker::Delivered& delivered) {
                const CodePage936Decoder decoder;
                // The delivered reads stand in for the key here, so the record is decoded by the
                // same code as a direct read.
                DeliveredReads recorded(delivered);
                showRecord(readKeyRecord(recorded, recordContext(decoder)));
            },
            [this](const std::string& message) { showFault(message); });
        // BitBtn1 is exempt so that the program can still be ended while a read hangs.
        holdInputWhile([this] { return m_worker->busy(); }, BitBtn1);
    }
}

TForm1::~TForm1() = default;

void TForm1::Button1Click()
{
    // This only asks for the read and returns; the controls are filled later, by the callback
    // given to the worker.
    if (m_worker) {
        m_worker->read();
        return;
    }
    const CodePage936Decoder decoder;
    showRecord(readKeyRecord(m_key, recordContext(decoder)));
}

void TForm1::showRecord(const KeyRecord& record)
{
    // Position is the pack's index: 0 is CheckBox4, 6 is CheckBox10 and 9 is CheckBox13. Nothing
    // checks the index below, so it must stay under 10.
    const std::array packs{&CheckBox4, &CheckBox5,  &CheckBox6,  &CheckBox7,  &CheckBox8,
                           &CheckBox9, &CheckBox10, &CheckBox11, &CheckBox12, &CheckBox13};
    ::showRecord(record, {
                             .keyNumber = [this](auto text) { Edit2.setText(wide(text)); },
                             .edition = [this](auto text) { FlatComboBox1.setText(wide(text)); },
                             .recordDate = [this](auto date) { datatime.setDate(date); },
                             .usage = [this](auto text) { FlatComboBox2.setText(wide(text)); },
                             .member = [this](int item) { FlatComboBox3.setItemIndex(item); },
                             .gsp = [this](int item) { FlatComboBox4.setItemIndex(item); },
                             .trial = [this](bool on) { CheckBox1.setChecked(on); },
                             .supervised = [this](bool on) { CheckBox2.setChecked(on); },
                             .remote = [this](bool on) { CheckBox3.setChecked(on); },
                             .projectNumber = [this](auto text) { Edit10.setText(wide(text)); },
                             .payment = [this](int item) { FlatComboBox5.setItemIndex(item); },
                             .pack = [packs](std::size_t i, bool on) { packs[i]->setChecked(on); },
                         });
}

void TForm1::showFault(const std::string& message) const
{
    fittedMessageBox(handle(), fromUtf8(message), Unit1Form.caption, MB_OK | MB_ICONWARNING);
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
    if (m_worker)
        m_worker->open();
}

void TForm1::BitBtn2Click()
{
    Edit2.setText(L"");
}

// Form1 points at a form it does not own, so it is cleared before it can dangle.
void TForm1::FormDestroy()
{
    Form1 = nullptr;
}

void TForm1::FormClose(TCloseAction& Action)
{
    Action = TCloseAction::caFree;
}

// The edition can tick CheckBox10 but never unticks it: when tickSmsPack is false, the box keeps
// its state. A visibility of Unchanged likewise leaves a control as the previous edition set it.
void TForm1::FlatComboBox1Change()
{
    const EditionControls controls = editionControls(FlatComboBox1.itemIndex());
    if (controls.tickSmsPack)
        CheckBox10.setChecked(true);
    setVisibility(Label10, controls.gspLabel);
    setVisibility(FlatComboBox4, controls.gspBox);
    setVisibility(CheckBox10, controls.smsPack);
}
