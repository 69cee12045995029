/*
 * Takes the language from the Windows interface language on the first call and keeps it; the
 * primary language alone decides, so each Chinese variant counts.
 */
#include "Language.h"

#include <windows.h>

Language userLanguage()
{
    static const Language language = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE
                                         ? Language::Chinese
                                         : Language::English;
    return language;
}
