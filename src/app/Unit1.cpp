#include "Unit1.h"

#include "AnsiText.h"
#include "DateConversion.h"
#include "EditionTable.h"
#include "KeyMemory.h"
#include "TApplication.h"

#include <array>

TForm1* Form1 = nullptr;

// The form file's resources (the window icon) sit in this static library, which the linker
// would leave out unless something refers to them. Q_INIT_RESOURCE declares a function of its
// own, so this cannot sit in a namespace.
static void registerFormResources()
{
    Q_INIT_RESOURCE(Unit1);
}

namespace {

// Fills `buffer` with blanks, then lets the key deliver `count` bytes from `address` into it.
// A byte the key does not deliver therefore reads as a blank.
template <std::size_t Size>
void readGroup(KeyMemory& key, std::array<char, Size>& buffer, std::int32_t address,
               std::int32_t count)
{
    buffer.fill(' ');
    key.read(address, count, buffer.data());
}

// A flag is set by "1" and by nothing else.
bool isSet(char flag)
{
    return flag == '1';
}

QString usageText(char usage)
{
    switch (usage) {
    case 'I':
        return QStringLiteral("网络客户端");
    case 'S':
        return QStringLiteral("网络服务器");
    default:
        return {};
    }
}

} // namespace

TForm1::TForm1(KeyMemory& key, QWidget* parent) : TForm(parent), m_key(key)
{
    registerFormResources();
    setupUi(this);
}

void TForm1::Button1Click()
{
    // The key number goes in after a leading blank, and a NUL ends it early.
    std::array<char, 6> keyNumber{' ', ' ', ' ', ' ', ' ', '\0'};
    m_key.read(10, 5, keyNumber.data() + 1);
    Edit2->setText(fromAnsi(keyNumber));

    std::array<char, 12> code;
    std::array<char, 2> shortBuffer;
    std::array<char, 10> longBuffer;

    readGroup(m_key, code, 15, 12);
    readGroup(m_key, shortBuffer, 27, 2);
    QByteArray productCode(code.data(), code.size());
    productCode.append(shortBuffer.data(), shortBuffer.size());
    FlatComboBox1->setText(editionFor(productCode));

    readGroup(m_key, longBuffer, 29, 10);
    showRecordDate(QByteArrayView(longBuffer.data(), longBuffer.size()));

    readGroup(m_key, shortBuffer, 42, 2);
    FlatComboBox2->setText(usageText(shortBuffer[0]));
    FlatComboBox3->setItemIndex(shortBuffer[1] == 'H' ? 1 : 0);

    readGroup(m_key, shortBuffer, 44, 2);
    FlatComboBox4->setItemIndex(isSet(shortBuffer[0]) ? 1 : 0);
    CheckBox1->setChecked(isSet(shortBuffer[1]));

    readGroup(m_key, shortBuffer, 46, 2);
    CheckBox2->setChecked(isSet(shortBuffer[0]));
    CheckBox3->setChecked(isSet(shortBuffer[1]));

    // Only the first six of the ten bytes are the project number.
    readGroup(m_key, longBuffer, 48, 10);
    Edit10->setText(fromAnsi(QByteArrayView(longBuffer.data(), 6)));

    readGroup(m_key, shortBuffer, 54, 1);
    FlatComboBox5->setItemIndex(isSet(shortBuffer[0]) ? 1 : 0);

    // The packs come last, after the edition box has had its say on the SMS pack.
    readGroup(m_key, longBuffer, 55, 10);
    const std::array packs{CheckBox4, CheckBox5,  CheckBox6,  CheckBox7,  CheckBox8,
                           CheckBox9, CheckBox10, CheckBox11, CheckBox12, CheckBox13};
    for (std::size_t i = 0; i < packs.size(); ++i)
        packs[i]->setChecked(isSet(longBuffer[i]));
}

void TForm1::showRecordDate(QByteArrayView text)
{
    // A record date that is no date, or one the picker refuses, leaves the date shown before.
    try {
        const auto date = strToDate(fromAnsi(text), ShortDateFormat::fromLocale(QLocale::system()),
                                    QDate::currentDate());
        if (date)
            datatime->assignDate(*date);
    } catch (...) {
    }
}

void TForm1::BitBtn1Click()
{
    TApplication::instance()->terminate();
}

void TForm1::FormShow()
{
    Edit2->setFocus();
}

void TForm1::BitBtn2Click()
{
    Edit2->setText(QString());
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
    const int edition = FlatComboBox1->itemIndex();
    if (edition >= firstBaseEdition && edition <= lastBaseEdition) {
        Label10->show();
        FlatComboBox4->show();
        CheckBox10->show();
    } else if (edition == smsEdition) {
        // The SMS pack comes with this edition: ticked, and not offered as a choice.
        CheckBox10->setChecked(true);
        CheckBox10->hide();
    } else {
        Label10->hide();
        FlatComboBox4->hide();
        CheckBox10->show();
    }
}
