// Writes the seed corpus of ReadCommandFuzzer into the folder given: key records built field
// group by field group, each behind the fuzzer's two-byte header.

#include "EditionTable.h"
#include "KeyImage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace std::string_literals;

// Entries count from 1 here, so codeOf(45) is editionTable[44]. Entry 0 wraps round to the largest
// index, which at() refuses by throwing, as it does any number past the table's end.
std::string codeOf(std::size_t entry)
{
    return std::string(editionTable.at(entry - 1).code);
}

// The folder must exist already: main creates it once before the first call.
void write(const std::filesystem::path& folder, const char* name, const std::string& header,
           const KeyImage& image)
{
    std::ofstream(folder / name, std::ios::binary) << header << image.bytes();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // The s suffix keeps both NULs. Without it the string would end at the first one, the header
    // would be empty, and the fuzzer would take the first two bytes of key memory as its header.
    const std::string allDelivered = "\0\0"s;

    write(folder, "full-record", allDelivered, fullKeyImage());
    write(folder, "no-key", allDelivered, KeyImage());
    // The cut keeps everything before the date and the date's first five bytes.
    const auto cutInsideDate = static_cast<std::size_t>(readOf(FieldGroup::RecordDate).address + 5);
    write(folder, "cut-inside-date", allDelivered,
          KeyImage().put(0, fullKeyImage().bytes().substr(0, cutInsideDate)));
    // The fuzzer reads the low byte first, so the header is 0x0255: bits 0, 2, 4, 6 and 9 are set,
    // and those five groups are not delivered.
    write(folder, "groups-undelivered", "\x55\x02"s, fullKeyImage());
    write(folder, "sms-edition", allDelivered,
          fullKeyImage()
              .put(FieldGroup::ProductCode, codeOf(45))
              .put(FieldGroup::Packs, "0000001000"));
    // In "1x" only the first flag is set, as x is not 1.
    write(folder, "shortened-edition", allDelivered,
          fullKeyImage()
              .put(FieldGroup::ProductCode, codeOf(20))
              .put(FieldGroup::UsageAndMembership, "I ")
              .put(FieldGroup::GspAndTrial, "1x"));
    // The literals are split after \0 because an octal escape takes up to three digits: "\01"
    // would be one byte instead of a NUL and a 1.
    write(folder, "nuls", allDelivered,
          fullKeyImage()
              .put(FieldGroup::KeyNumber, "\0\0\0\0\0"s)
              .put(FieldGroup::ProductCode, "JKKDFYWRWTVW\0"s
                                            "1")
              .put(FieldGroup::RecordDate, "202\0/03/15"s)
              .put(FieldGroup::UsageAndMembership, "\0H"s)
              .put(FieldGroup::ProjectNumber, "AB\0\0\0\0"s)
              .put(FieldGroup::Packs, "1\0"
                                      "1\0"
                                      "1\0"
                                      "1\0"
                                      "1\0"s));
    // The split literals end each hex escape, which would otherwise take the digit 1 after it as a
    // further hex digit.
    write(folder, "malformed-gb2312", allDelivered,
          fullKeyImage()
              .put(FieldGroup::KeyNumber, "\xcf\xee\xc4\xbf\xff")
              .put(FieldGroup::RecordDate, "\x80\x81\xfe\xfe\x81\x30\xcf\xee\xc4\xbf")
              .put(FieldGroup::ProjectNumber, "\xa1\xa1\xff"
                                              "1\x81"
                                              "1"));
    return 0;
}
