#pragma once

#include <array>
#include <ostream>
#include <string_view>

// Short-date settings and the separator they give. Every platform's reading of its settings must
// give exactly this; a platform that keeps no separator setting apart from the format meets the
// cases whose setting is empty.
struct ShortDateSettingsCase
{
    const char* name;
    std::u16string_view format;
    std::u16string_view separatorSetting;
    char16_t separator;

    friend std::ostream& operator<<(std::ostream& out, const ShortDateSettingsCase& c)
    {
        return out << c.name;
    }
};

inline constexpr std::array shortDateSettingsCases{
    ShortDateSettingsCase{"slash", u"yyyy/M/d", u"/", u'/'},
    ShortDateSettingsCase{"dot", u"dd.MM.yyyy", u".", u'.'},
    ShortDateSettingsCase{"first character of a longer setting", u"yyyy. MM. dd.", u". ", u'.'},
    // The setting wins over the format: users change one without the other.
    ShortDateSettingsCase{"setting differs from the format", u"yyyy/M/d", u"-", u'-'},
    ShortDateSettingsCase{"direction mark before the setting", u"d\u200f/M\u200f/yyyy", u"\u200f/",
                          u'/'},
    ShortDateSettingsCase{"no setting: slash", u"yyyy/M/d", u"", u'/'},
    ShortDateSettingsCase{"no setting: dot", u"dd.MM.yy", u"", u'.'},
    ShortDateSettingsCase{"no setting: dash", u"dd-MM-yyyy", u"", u'-'},
    ShortDateSettingsCase{"no setting: blank", u"d MMM yyyy", u"", u' '},
    ShortDateSettingsCase{"no setting: first of several", u"dd/MM yyyy", u"", u'/'},
    ShortDateSettingsCase{"no setting: blank after dot", u"yy. M. d.", u"", u'.'},
    ShortDateSettingsCase{"no setting: quoted text passed over", u"'d'd.M.yy", u"", u'.'},
    ShortDateSettingsCase{"no setting: direction marks passed over", u"d\u200f/M\u200f/yyyy", u"",
                          u'/'},
    // What Windows reports as the date separator of a short date set to this format.
    ShortDateSettingsCase{"no setting: Chinese year mark", u"yyyy年M月d日", u"", u'年'},
    ShortDateSettingsCase{"no setting, no separator", u"yyyyMMdd", u"", u'/'},
    ShortDateSettingsCase{"nothing at all", u"", u"", u'/'},
};
