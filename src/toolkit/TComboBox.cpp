/*
 * Makes an editable combo box that reports typing, picking and a setText() that alters the shown
 * text through one changed() signal, while setItemIndex() stays silent.
 */
#include "TComboBox.h"

#include "QtText.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), m_height(height)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

} // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::changed);
    connect(this, &QComboBox::activated, this, &TComboBox::changed);
}

void TComboBox::setText(const QString& text)
{
    const QString shown = visibleText(text);
    if (shown == currentText())
        return;
    {
        // Blocked so that listeners hear of the two steps below once, through changed(), and not
        // in a half-finished state.
        const QSignalBlocker blocker(this);
        // A text that is not in the list gives index -1, which clears the edit line, so
        // setEditText() has to come second.
        setCurrentIndex(findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
        setEditText(shown);
    }
    emit changed();
}

void TComboBox::setItemIndex(int index)
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

void TComboBox::setItemHeight(int height)
{
    m_itemHeight = height;
    view()->setItemDelegate(new FixedHeightDelegate(height, view()));
}
