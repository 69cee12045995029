#pragma once

#include <QComboBox>

// A drop-down combo box with an edit field. Its text can be set to any string, also one that
// is no item of its list; its item position is the selected item, or -1 when there is none.
//
// `changed()` is raised when the shown text or the selection changes: when the user edits
// the text or picks an item, and when setText() puts up a text the box does not already show.
// setItemIndex() raises nothing, as programmatic selection never does.
class TComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit TComboBox(QWidget* parent = nullptr);

    QString text() const { return currentText(); }
    // Shows `text` up to its first NUL character. The item position becomes that of the list
    // item with exactly that text, or -1 when no item has it.
    void setText(const QString& text);

    int itemIndex() const { return currentIndex(); }
    void setItemIndex(int index);

    // The height in pixels of one line of the drop-down list.
    int itemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

signals:
    void changed();

private:
    int m_itemHeight = 0;
};
