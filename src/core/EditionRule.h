#pragma once

// What the window offers depends on the edition it shows: the GSP option only for the base
// editions, and the SMS pack not as a choice for the SMS edition, which includes it.

enum class Visibility
{
    Unchanged,
    Shown,
    Hidden,
};

// What to do to the controls the edition decides on, in the order given: tick the SMS pack first
// (the rule never unticks it), then set the visibility of the GSP label, the GSP box and the SMS
// pack.
struct EditionControls
{
    bool tickSmsPack = false;
    Visibility gspLabel = Visibility::Unchanged;
    Visibility gspBox = Visibility::Unchanged;
    Visibility smsPack = Visibility::Unchanged;

    bool operator==(const EditionControls&) const = default;
};

// The decision for the edition at `itemPosition` in the edition list, -1 when the edition box
// shows no item of its list.
EditionControls editionControls(int itemPosition);
