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
    // Qt's edit keeps two pixels clear on either side of its text, more than the edit field
    // these boxes were laid out for: at that, "网络服务器" would lose its first pixels in an
    // 85-pixel box. One pixel is given back on each side.
    lineEdit()->setTextMargins(-1, 0, -1, 0);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::changed);
    connect(this, &QComboBox::activated, this, &TComboBox::changed);
}

void TComboBox::setText(const QString& text)
{
    const QString shown = visibleText(text);
    if (shown == currentText())
        return;
    {
        const QSignalBlocker blocker(this);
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
