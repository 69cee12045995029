// The whole read command on an arbitrary key and an arbitrary earlier window state, checked
// against the field rules that hold whatever the key holds.
//
// Input layout:
//   byte 0      what happens before the checked read: bit 0 an earlier read, bit 1 the cancel
//               command after it, bit 2 the operator toggles the packs in the next two bytes
//   bytes 1-2   pack toggles, bit k for pack k + 1 (byte 1 holds packs 1-8)
//   bytes 3-4   field groups the key leaves undelivered in the checked read, bit g for the
//               g-th group in read order (byte 3 holds groups 1-8)
//   byte 5      length of the earlier key's memory
//   then        the earlier key's memory from address 10, then the checked key's memory from
//               address 10; a key delivers only the addresses it has, so a short one is a
//               key cut short

#include "EditionTable.h"
#include "KeyMemory.h"
#include "TApplication.h"
#include "TComboBox.h"
#include "TDateTimePicker.h"
#include "TEdit.h"
#include "Unit1.h"

#include <QCheckBox>
#include <QPushButton>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

constexpr std::int32_t recordStart = 10;

// The field groups in read order: the address each starts at and the bytes it reads.
constexpr std::array<std::int32_t, 10> groupAddresses{10, 15, 27, 29, 42, 44, 46, 48, 54, 55};
constexpr std::array<std::int32_t, 10> groupCounts{5, 12, 2, 10, 2, 2, 2, 10, 1, 10};

[[noreturn]] void fail(const char* rule, const QString& detail)
{
    std::fprintf(stderr, "read command broke a rule: %s\n  %s\n", rule, qPrintable(detail));
    std::abort();
}

void check(bool holds, const char* rule, const QString& detail = QString())
{
    if (!holds)
        fail(rule, detail);
}

// Key memory made of fuzz bytes. It also checks how the read command calls it: only at a field
// group's address and for that group's count, which keeps every read inside the record and off
// addresses 0-9 and 39-41.
class FuzzedKey : public KeyMemory
{
public:
    void attach(std::span<const std::uint8_t> memory, unsigned undeliveredGroups)
    {
        m_memory = memory;
        m_undelivered = undeliveredGroups;
    }

    // The byte a field reads at `address` of the group starting at `group`: the key's byte,
    // or the blank pre-fill where the key delivers nothing.
    char fieldByte(std::int32_t group, std::int32_t address) const
    {
        if (!delivers(group))
            return ' ';
        const auto offset = static_cast<std::size_t>(address - recordStart);
        return offset < m_memory.size() ? static_cast<char>(m_memory[offset]) : ' ';
    }

    void read(std::int32_t address, std::int32_t count, char* buffer) override
    {
        check(isFieldGroup(address, count), "reads are the field groups of the record",
              QStringLiteral("read(%1, %2)").arg(address).arg(count));
        if (!delivers(address))
            return;
        for (std::int32_t i = 0; i < count; ++i) {
            const auto offset = static_cast<std::size_t>(address + i - recordStart);
            if (offset >= m_memory.size())
                return;
            buffer[i] = static_cast<char>(m_memory[offset]);
        }
    }

private:
    static bool isFieldGroup(std::int32_t address, std::int32_t count)
    {
        for (std::size_t g = 0; g < groupAddresses.size(); ++g) {
            if (groupAddresses[g] == address)
                return groupCounts[g] == count;
        }
        return false;
    }

    bool delivers(std::int32_t group) const
    {
        for (std::size_t g = 0; g < groupAddresses.size(); ++g) {
            if (groupAddresses[g] == group)
                return (m_undelivered & (1u << g)) == 0;
        }
        return true;
    }

    std::span<const std::uint8_t> m_memory;
    unsigned m_undelivered = 0;
};

struct Window
{
    FuzzedKey key;
    TForm1* form = nullptr;
    QPushButton* read = nullptr;
    QPushButton* cancel = nullptr;
    TEdit* keyNumber = nullptr;
    TComboBox* edition = nullptr;
    TDateTimePicker* date = nullptr;
    TComboBox* usage = nullptr;
    TComboBox* membership = nullptr;
    TComboBox* gsp = nullptr;
    QCheckBox* trial = nullptr;
    QCheckBox* supervised = nullptr;
    QCheckBox* remote = nullptr;
    TEdit* project = nullptr;
    TComboBox* payment = nullptr;
    std::array<QCheckBox*, 10> packs{};
};

template <typename Control> Control* control(TForm1& form, const QString& name)
{
    auto* found = form.findChild<Control*>(name);
    if (found == nullptr) {
        std::fprintf(stderr, "the window has no control %s of the expected kind\n",
                     qPrintable(name));
        std::abort();
    }
    return found;
}

Window& window()
{
    static Window* w = [] {
        auto* made = new Window;
        made->form = new TForm1(made->key);
        TForm1& form = *made->form;
        made->read = control<QPushButton>(form, QStringLiteral("Button1"));
        made->cancel = control<QPushButton>(form, QStringLiteral("BitBtn2"));
        made->keyNumber = control<TEdit>(form, QStringLiteral("Edit2"));
        made->edition = control<TComboBox>(form, QStringLiteral("FlatComboBox1"));
        made->date = control<TDateTimePicker>(form, QStringLiteral("datatime"));
        made->usage = control<TComboBox>(form, QStringLiteral("FlatComboBox2"));
        made->membership = control<TComboBox>(form, QStringLiteral("FlatComboBox3"));
        made->gsp = control<TComboBox>(form, QStringLiteral("FlatComboBox4"));
        made->trial = control<QCheckBox>(form, QStringLiteral("CheckBox1"));
        made->supervised = control<QCheckBox>(form, QStringLiteral("CheckBox2"));
        made->remote = control<QCheckBox>(form, QStringLiteral("CheckBox3"));
        made->project = control<TEdit>(form, QStringLiteral("Edit10"));
        made->payment = control<TComboBox>(form, QStringLiteral("FlatComboBox5"));
        for (std::size_t k = 0; k < made->packs.size(); ++k)
            made->packs[k] = control<QCheckBox>(form, QStringLiteral("CheckBox%1").arg(k + 4));
        return made;
    }();
    return *w;
}

QString hex(char byte)
{
    return QStringLiteral("0x%1").arg(static_cast<unsigned char>(byte), 2, 16, QChar(u'0'));
}

bool isFlag(char byte)
{
    return byte == '1';
}

void checkRecord(const Window& w, QDate dateBefore)
{
    const FuzzedKey& key = w.key;

    const QString keyNumber = w.keyNumber->text();
    check(keyNumber.startsWith(u' ') && keyNumber.size() <= 6 && !keyNumber.contains(QChar::Null),
          "Edit2 shows a blank, then at most five key-number characters, and no NUL", keyNumber);

    QByteArray productCode;
    for (std::int32_t a = 15; a < 27; ++a)
        productCode.append(key.fieldByte(15, a));
    for (std::int32_t a = 27; a < 29; ++a)
        productCode.append(key.fieldByte(27, a));
    QString expectedEdition;
    for (const EditionEntry& entry : editionTable) {
        if (QByteArrayView(entry.code.data(), static_cast<qsizetype>(entry.code.size())) ==
            productCode) {
            expectedEdition = entry.text.toString();
            break;
        }
    }
    check(w.edition->text() == expectedEdition,
          "the edition box shows an edition's text only for a code in the table, else nothing",
          QStringLiteral("shows \"%1\", expected \"%2\"").arg(w.edition->text(), expectedEdition));

    const QDate dateAfter = w.date->date();
    if (dateAfter != dateBefore) {
        check(dateAfter.isValid() && dateAfter.year() >= 1601 && dateAfter.year() <= 9999,
              "a changed record date is a calendar date the picker can show",
              dateAfter.toString(Qt::ISODate));
        // Under the year/month/day format with '/', a date is digits, '/' and blanks only.
        for (std::int32_t a = 29; a < 39; ++a) {
            const char byte = key.fieldByte(29, a);
            check((byte >= '0' && byte <= '9') || byte == '/' || byte == ' ',
                  "a record date with any other byte leaves the date as it was",
                  QStringLiteral("byte %1 at address %2 gave %3")
                      .arg(hex(byte))
                      .arg(a)
                      .arg(dateAfter.toString(Qt::ISODate)));
        }
    }

    const char usage = key.fieldByte(42, 42);
    const QString expectedUsage = usage == 'I'   ? QStringLiteral("网络客户端")
                                  : usage == 'S' ? QStringLiteral("网络服务器")
                                                 : QString();
    check(w.usage->text() == expectedUsage, "usage type: I, S or nothing", hex(usage));
    check(w.membership->itemIndex() == (key.fieldByte(42, 43) == 'H' ? 1 : 0),
          "membership is item 1 exactly for H", hex(key.fieldByte(42, 43)));
    check(w.gsp->itemIndex() == (isFlag(key.fieldByte(44, 44)) ? 1 : 0),
          "GSP option is item 1 exactly for 1", hex(key.fieldByte(44, 44)));
    check(w.trial->isChecked() == isFlag(key.fieldByte(44, 45)),
          "CheckBox1 is checked exactly for 1", hex(key.fieldByte(44, 45)));
    check(w.supervised->isChecked() == isFlag(key.fieldByte(46, 46)),
          "CheckBox2 is checked exactly for 1", hex(key.fieldByte(46, 46)));
    check(w.remote->isChecked() == isFlag(key.fieldByte(46, 47)),
          "CheckBox3 is checked exactly for 1", hex(key.fieldByte(46, 47)));

    const QString project = w.project->text();
    check(project.size() <= 6 && !project.contains(QChar::Null),
          "Edit10 never shows more than six characters, nor a NUL", project);

    check(w.payment->itemIndex() == (isFlag(key.fieldByte(54, 54)) ? 1 : 0),
          "payment mode is item 1 exactly for 1", hex(key.fieldByte(54, 54)));

    for (std::size_t k = 0; k < w.packs.size(); ++k) {
        const char flag = key.fieldByte(55, 55 + static_cast<std::int32_t>(k));
        check(w.packs[k]->isChecked() == isFlag(flag),
              "each pack box is checked exactly when its byte is 1",
              QStringLiteral("pack %1, byte %2").arg(k + 1).arg(hex(flag)));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    // The window needs no screen, and record dates are written year/month/day with '/'.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("LC_ALL");
    ::setenv("LC_TIME", "zh_CN.UTF-8", 1);
    static TApplication* application = new TApplication((*argv)[0]);
    (void)application;
    window();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    const auto header = [&](std::size_t i) -> unsigned { return i < size ? input[i] : 0; };
    constexpr std::size_t headerSize = 6;

    const unsigned before = header(0);
    const unsigned toggles = header(1) | (header(2) << 8);
    const unsigned undelivered = header(3) | (header(4) << 8);
    const std::span<const std::uint8_t> memories = input.subspan(std::min(size, headerSize));
    const std::size_t earlierSize = std::min<std::size_t>(header(5), memories.size());

    Window& w = window();
    if (before & 1u) {
        w.key.attach(memories.first(earlierSize), 0);
        w.read->click();
    }
    if (before & 2u)
        w.cancel->click();
    if (before & 4u) {
        for (std::size_t k = 0; k < w.packs.size(); ++k) {
            if (toggles & (1u << k))
                w.packs[k]->click();
        }
    }

    const QDate dateBefore = w.date->date();
    w.key.attach(memories.subspan(earlierSize), undelivered);
    w.read->click();
    checkRecord(w, dateBefore);
    return 0;
}
