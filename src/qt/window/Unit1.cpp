/*
 * Reads a key record and spreads it over the window's controls. With a plain key, Button1Click
 * reads and shows the record in one go on the window's thread. With a hosted key, a worker is
 * opened after the window shows, Button1Click only asks for a read, and the delivered reads come
 * back through the event queue to the same showRecord. While the worker is busy, an event filter
 * holds back input to the window's other controls.
 */
#include "Unit1.h"

#include "CodePage936Decoder.h"
#include "EditionRule.h"
#include "FittedMessageBox.h"
#include "HostedKey.h"
#include "HostedKeyWorker.h"
#include "KeyRecord.h"
#include "QtText.h"
#include "RecordDisplay.h"
#include "RecordReads.h"
#include "TApplication.h"
#include "UserDateFormat.h"

#include <QTimer>
#include <array>
#include <iostream>

TForm1* Form1 = nullptr;

// The form file's resources (the window icon) sit in this static library, which the linker
// would leave out unless something refers to them. Q_INIT_RESOURCE declares a function of its
// own, so this cannot sit in a namespace.
static void registerFormResources()
{
    Q_INIT_RESOURCE(Unit1);
}

namespace {

void setVisibility(QWidget* control, Visibility visibility)
{
    // Unchanged leaves the control as the previous edition left it.
    if (visibility != Visibility::Unchanged)
        control->setVisible(visibility == Visibility::Shown);
}

RecordContext recordContext(const TextDecoder& decoder)
{
    // The date format and the current day are fetched anew for each record shown.
    return {decoder, userShortDateFormat(), toYearMonthDay(QDate::currentDate())};
}

// Close events are not in this list, so the window's close box still acts while input is held
// back.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

} // namespace

TForm1::TForm1(KeyMemory& key, QWidget* parent) : TForm1(key, nullptr, parent) {}

TForm1::TForm1(HostedKey& key, QWidget* parent) : TForm1(key, &key, parent) {}

// Both public constructors end here. For a hosted key, `key` and `hosted` are the same object; for
// a plain one `hosted` is null and no worker is made.
TForm1::TForm1(KeyMemory& key, HostedKey* hosted, QWidget* parent) : TForm(parent), m_key(key)
{
    // Must come before setupUi, which loads the window icon from these resources.
    registerFormResources();
    setupUi(this);
    if (hosted != nullptr) {
        m_worker = std::make_unique<HostedKeyWorker>(
            *hosted,
            [this](std::function<void()> call) {
                // Queuing makes the call run on the window's thread, where widgets may be touched,
                // whichever thread hands it over. Qt drops calls still queued when the form is
                // destroyed.
                QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
            },
            [this](const HostedKeyWorker::Delivered& delivered) {
                const CodePage936Decoder decoder;
                // Stands in for the key, so that readKeyRecord decodes delivered reads just as it
                // does those of a plain key.
                DeliveredReads recorded(delivered);
                showRecord(readKeyRecord(recorded, recordContext(decoder)));
            },
            [this](const std::string& message) {
                std::cerr << message << std::endl;
                FittedMessageBox::warning(this, windowTitle(), QString::fromStdString(message));
            });
        // Installed on the application, the filter sees the events of every object, which is why
        // eventFilter checks which window a widget belongs to.
        QApplication::instance()->installEventFilter(this);
    }
}

// Defined here because the header only declares HostedKeyWorker, and unique_ptr needs the full
// type to delete it.
TForm1::~TForm1() = default;

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (m_worker && m_worker->busy() && isInput(event->type())) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Widgets of other windows, such as a message box, keep their input, as do BitBtn1 and its
        // children. Returning true stops the event before it reaches its target.
        if (widget != nullptr && widget->window() == this && widget != BitBtn1 &&
            !BitBtn1->isAncestorOf(widget))
            return true;
    }
    return TForm::eventFilter(watched, event);
}

void TForm1::Button1Click()
{
    if (m_worker) {
        // Returns without a record; the callback given to the worker in the constructor shows it
        // later.
        m_worker->read();
        return;
    }
    const CodePage936Decoder decoder;
    showRecord(readKeyRecord(m_key, recordContext(decoder)));
}

void TForm1::showRecord(const KeyRecord& record)
{
    // The order matters: pack number i sets the box at place i, so pack 0 is CheckBox4 and pack 9
    // is CheckBox13.
    const std::array packs{CheckBox4, CheckBox5,  CheckBox6,  CheckBox7,  CheckBox8,
                           CheckBox9, CheckBox10, CheckBox11, CheckBox12, CheckBox13};
    ::showRecord(record,
                 {
                     .keyNumber = [this](auto text) { Edit2->setText(toQString(text)); },
                     .edition = [this](auto text) { FlatComboBox1->setText(toQString(text)); },
                     .recordDate = [this](auto date) { datatime->assignDate(toQDate(date)); },
                     .usage = [this](auto text) { FlatComboBox2->setText(toQString(text)); },
                     .member = [this](int item) { FlatComboBox3->setItemIndex(item); },
                     .gsp = [this](int item) { FlatComboBox4->setItemIndex(item); },
                     .trial = [this](bool on) { CheckBox1->setChecked(on); },
                     .supervised = [this](bool on) { CheckBox2->setChecked(on); },
                     .remote = [this](bool on) { CheckBox3->setChecked(on); },
                     .projectNumber = [this](auto text) { Edit10->setText(toQString(text)); },
                     .payment = [this](int item) { FlatComboBox5->setItemIndex(item); },
                     .pack = [packs](std::size_t i, bool on) { packs[i]->setChecked(on); },
                 });
}

void TForm1::BitBtn1Click()
{
    TApplication::instance()->terminate();
}

void TForm1::FormShow()
{
    Edit2->setFocus();
    // After the window is on screen, so that a driver that takes its time opening never keeps
    // it from appearing.
    if (m_worker)
        QTimer::singleShot(0, this, [this] { m_worker->open(); });
}

void TForm1::BitBtn2Click()
{
    Edit2->setText(QString());
}

void TForm1::FormDestroy()
{
    // Keeps the global pointer from referring to a destroyed form.
    Form1 = nullptr;
}

void TForm1::FormClose(TCloseAction& Action)
{
    // As the application's main form, the window is not deleted at once: closing it ends the run,
    // and it lives until the application shuts down.
    Action = TCloseAction::caFree;
}

void TForm1::FlatComboBox1Change()
{
    const EditionControls controls = editionControls(FlatComboBox1->itemIndex());
    // Tick and visibility are decided separately, so the pack can be ticked while its box is
    // hidden.
    if (controls.tickSmsPack)
        CheckBox10->setChecked(true);
    setVisibility(Label10, controls.gspLabel);
    setVisibility(FlatComboBox4, controls.gspBox);
    setVisibility(CheckBox10, controls.smsPack);
}
