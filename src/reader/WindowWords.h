#pragma once

#include "KeyRecord.h"
#include "RecordDisplay.h"
#include "Unit1Words.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>

// The window's words, which the record is labelled with, taken from its form file by the names
// of its controls when the program is compiled: a name the form does not have, or a list without
// the item asked for, stops the build. The captions never change language, as the window's never
// do.
namespace WindowWords {

namespace lookUp {

consteval const Unit1Words::Control& control(std::string_view name)
{
    for (const Unit1Words::Control& control : Unit1Words::controls) {
        if (control.name == name)
            return control;
    }
    throw "the form has no control of this name";
}

// A caption without the ideographic spaces after it, which line its field up with the others.
consteval std::string_view caption(std::string_view name)
{
    constexpr std::string_view padding = "\u3000";
    std::string_view text = control(name).caption;
    while (text.ends_with(padding))
        text.remove_suffix(padding.size());
    return text;
}

consteval std::string_view item(std::string_view name, int position)
{
    return control(name).items[static_cast<std::size_t>(position)];
}

// The captions of the `count` controls in `container`, in the form's order.
template <std::size_t count>
consteval std::array<std::string_view, count> captionsIn(std::string_view container)
{
    std::array<std::string_view, count> captions{};
    std::size_t found = 0;
    for (const Unit1Words::Control& control : Unit1Words::controls) {
        if (control.container != container)
            continue;
        if (found == count)
            throw "the container holds more controls than asked for";
        captions[found++] = control.caption;
    }
    if (found != count)
        throw "the container holds fewer controls than asked for";
    return captions;
}

// Where `name` is among the controls in its container, in the form's order.
consteval std::size_t positionOf(std::string_view name)
{
    const std::string_view container = control(name).container;
    std::size_t position = 0;
    for (const Unit1Words::Control& control : Unit1Words::controls) {
        if (control.name == name)
            break;
        if (control.container == container)
            ++position;
    }
    return position;
}

} // namespace lookUp

inline constexpr std::string_view keyNumber = lookUp::caption("Label3");
inline constexpr std::string_view edition = lookUp::caption("Label5");
inline constexpr std::string_view recordDate = lookUp::caption("Label8");
inline constexpr std::string_view membership = lookUp::caption("Label9");
inline constexpr std::string_view gsp = lookUp::caption("Label10");
inline constexpr std::string_view usage = lookUp::caption("Label2");
inline constexpr std::string_view remote = lookUp::caption("CheckBox3");
inline constexpr std::string_view trial = lookUp::caption("CheckBox1");
inline constexpr std::string_view supervised = lookUp::caption("CheckBox2");
inline constexpr std::string_view paymentMode = lookUp::caption("Label12");
inline constexpr std::string_view projectNumber = lookUp::caption("Label11");

// The items of the yes/no boxes.
inline constexpr std::string_view member = lookUp::item("FlatComboBox3", yesItem);
inline constexpr std::string_view nonMember = lookUp::item("FlatComboBox3", noItem);
inline constexpr std::string_view gspOn = lookUp::item("FlatComboBox4", yesItem);
inline constexpr std::string_view gspOff = lookUp::item("FlatComboBox4", noItem);
inline constexpr std::string_view leased = lookUp::item("FlatComboBox5", yesItem);
inline constexpr std::string_view boughtOutright = lookUp::item("FlatComboBox5", noItem);

// The packs: their box's caption, and each pack's caption in the order the key holds them,
// which is the form's order in the box.
inline constexpr std::string_view packs = lookUp::caption("GroupBox5");
inline constexpr std::array packNames =
    lookUp::captionsIn<std::tuple_size_v<decltype(KeyRecord::packs)>>("GroupBox5");
// The SMS pack, which the edition decides on.
inline constexpr std::size_t smsPack = lookUp::positionOf("CheckBox10");

} // namespace WindowWords
