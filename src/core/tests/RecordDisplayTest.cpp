#include "RecordDisplay.h"

#include "EditionTable.h"
#include "KeyRecord.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using std::chrono::year_month_day;

constexpr year_month_day date(int y, unsigned m, unsigned d)
{
    return {std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

// Setters that write down every call, in order, as "control=value".
class Recorder
{
public:
    RecordSetters setters()
    {
        return {
            .keyNumber = text(u"keyNumber"),
            .edition = text(u"edition"),
            .recordDate =
                [this](year_month_day d) {
                    if (refuseDates)
                        throw std::out_of_range("the picker cannot show this date");
                    log.push_back(u"recordDate=" + number(int(d.year())) + u"-" +
                                  number(int(unsigned(d.month()))) + u"-" +
                                  number(int(unsigned(d.day()))));
                },
            .usage = text(u"usage"),
            .member = item(u"member"),
            .gsp = item(u"gsp"),
            .trial = flag(u"trial"),
            .supervised = flag(u"supervised"),
            .remote = flag(u"remote"),
            .projectNumber = text(u"projectNumber"),
            .payment = item(u"payment"),
            .pack = [this](std::size_t i,
                           bool on) { log.push_back(u"pack" + number(int(i)) + u"=" + yesNo(on)); },
        };
    }

    std::vector<std::u16string> log;
    bool refuseDates = false;

private:
    static std::u16string number(int n)
    {
        const std::string digits = std::to_string(n);
        return {digits.begin(), digits.end()};
    }
    static std::u16string yesNo(bool on) { return on ? u"yes" : u"no"; }

    std::function<void(std::u16string_view)> text(std::u16string name)
    {
        return [this, name](std::u16string_view value) {
            log.push_back(name + u"=" + std::u16string(value));
        };
    }
    std::function<void(int)> item(std::u16string name)
    {
        return [this, name](int position) { log.push_back(name + u"=" + number(position)); };
    }
    std::function<void(bool)> flag(std::u16string name)
    {
        return [this, name](bool on) { log.push_back(name + u"=" + yesNo(on)); };
    }
};

KeyRecord everyFieldSet()
{
    KeyRecord r;
    r.keyNumber = u" K0042";
    r.edition = &editionTable[2];
    r.recordDate = date(2024, 3, 15);
    r.usage = UsageType::NetworkServer;
    r.member = r.gsp = r.trial = r.supervised = r.remote = r.leased = true;
    r.projectNumber = u"P12345";
    // Uneven, so that packs shown in another order or shifted by one show other values.
    r.packs = {true, true, false, true, false, false, false, true, true, false};
    return r;
}

std::vector<std::u16string> packsOf(const KeyRecord& record)
{
    std::vector<std::u16string> log;
    for (std::size_t i = 0; i < record.packs.size(); ++i)
        log.push_back(u"pack" + std::u16string(1, char16_t(u'0' + i)) + u"=" +
                      (record.packs[i] ? u"yes" : u"no"));
    return log;
}

std::vector<std::u16string> concat(std::vector<std::u16string> a,
                                   const std::vector<std::u16string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RecordDisplay, showsEveryFieldInTheOrderTheKeyIsRead)
{
    Recorder recorder;
    const KeyRecord record = everyFieldSet();

    showRecord(record, recorder.setters());

    const std::u16string edition(editionTable[2].text);
    EXPECT_EQ(recorder.log,
              concat({u"keyNumber= K0042", u"edition=" + edition, u"recordDate=2024-3-15",
                      u"usage=" + std::u16string(usageText(UsageType::NetworkServer)), u"member=1",
                      u"gsp=1", u"trial=yes", u"supervised=yes", u"remote=yes",
                      u"projectNumber=P12345", u"payment=1"},
                     packsOf(record)));
}

TEST(RecordDisplay, anEmptyRecordSelectsTheNoItemsAndKeepsTheDate)
{
    Recorder recorder;
    KeyRecord record;
    record.keyNumber = u"     ";

    showRecord(record, recorder.setters());

    EXPECT_EQ(recorder.log,
              concat({u"keyNumber=     ", u"edition=", u"usage=", u"member=0", u"gsp=0",
                      u"trial=no", u"supervised=no", u"remote=no", u"projectNumber=", u"payment=0"},
                     packsOf(record)));
}

TEST(RecordDisplay, aDateThePickerRefusesLeavesTheRestShown)
{
    Recorder recorder;
    recorder.refuseDates = true;
    const KeyRecord record = everyFieldSet();

    showRecord(record, recorder.setters());

    ASSERT_EQ(recorder.log.size(), 20u);
    EXPECT_EQ(recorder.log[1], u"edition=" + std::u16string(editionTable[2].text));
    EXPECT_EQ(recorder.log[2], u"usage=" + std::u16string(usageText(UsageType::NetworkServer)));
    EXPECT_EQ(recorder.log.back(), u"pack9=no");
}

} // namespace
