#include "EditionRule.h"

#include "EditionTable.h"

EditionControls editionControls(int itemPosition)
{
    if (itemPosition >= firstBaseEdition && itemPosition <= lastBaseEdition)
        return {false, Visibility::Shown, Visibility::Shown, Visibility::Shown};
    // The GSP controls keep whatever an earlier edition left them.
    if (itemPosition == smsEdition)
        return {true, Visibility::Unchanged, Visibility::Unchanged, Visibility::Hidden};
    return {false, Visibility::Hidden, Visibility::Hidden, Visibility::Shown};
}
