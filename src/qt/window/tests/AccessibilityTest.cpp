#include "EditionTable.h"
#include "KeyImageFile.h"
#include "TestMain.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QAccessible>
#include <QHash>
#include <QPushButton>
#include <QStringList>

namespace {

// What a screen reader should find for each control of the window. `label` is the caption of
// the label that names a field, announced through the field's labelled-by relation.
//
// Qt on Unix desktops names a combo box by the text it shows and leaves its label to the
// labelled-by relation, which is what screen readers there announce with it; an empty box falls
// back to its label. The combo box names below are therefore their initial texts or labels.
//
// The button bar has no caption: it is a plain container, which screen readers pass over, and
// the only control without a name.
struct ExpectedControl
{
    const char* control;
    QAccessible::Role role;
    const char16_t* name;
    const char16_t* label;
};

const ExpectedControl expectedControls[] = {
    {"Panel1", QAccessible::Border, u"", u""},
    {"Button1", QAccessible::PushButton, u"读狗", u""},
    {"BitBtn2", QAccessible::PushButton, u"取消", u""},
    {"BitBtn1", QAccessible::PushButton, u"退出", u""},
    {"GroupBox1", QAccessible::Grouping, u"狗号区：", u""},
    {"Label3", QAccessible::StaticText, u"狗号：", u""},
    {"Edit2", QAccessible::EditableText, u"狗号：", u"狗号："},
    {"GroupBox2", QAccessible::Grouping, u"版本区", u""},
    {"Label5", QAccessible::StaticText, u"选择版本号：", u""},
    {"FlatComboBox1", QAccessible::ComboBox, u"选择版本号：", u"选择版本号："},
    {"Label8", QAccessible::StaticText, u"当前日期：　", u""},
    {"datatime", QAccessible::SpinBox, u"当前日期：　", u"当前日期：　"},
    {"Label9", QAccessible::StaticText, u"使用会员：　", u""},
    {"FlatComboBox3", QAccessible::ComboBox, u"非会员", u"使用会员：　"},
    {"Label10", QAccessible::StaticText, u"应用GSP：　", u""},
    {"FlatComboBox4", QAccessible::ComboBox, u"不应用", u"应用GSP：　"},
    {"Label2", QAccessible::StaticText, u"使用类型：　", u""},
    {"FlatComboBox2", QAccessible::ComboBox, u"使用类型：　", u"使用类型：　"},
    {"CheckBox3", QAccessible::CheckBox, u"金万维远程版", u""},
    {"CheckBox1", QAccessible::CheckBox, u"试用", u""},
    {"CheckBox2", QAccessible::CheckBox, u"监管版", u""},
    {"Label12", QAccessible::StaticText, u"销售收款方式：", u""},
    {"FlatComboBox5", QAccessible::ComboBox, u"买断", u"销售收款方式："},
    {"GroupBox5", QAccessible::Grouping, u"促销包", u""},
    {"CheckBox4", QAccessible::CheckBox, u"费用包", u""},
    {"CheckBox5", QAccessible::CheckBox, u"仓库包", u""},
    {"CheckBox6", QAccessible::CheckBox, u"调价包", u""},
    {"CheckBox7", QAccessible::CheckBox, u"业务员包", u""},
    {"CheckBox8", QAccessible::CheckBox, u"查询分析包", u""},
    {"CheckBox9", QAccessible::CheckBox, u"利润包", u""},
    {"CheckBox10", QAccessible::CheckBox, u"短信包", u""},
    {"CheckBox11", QAccessible::CheckBox, u"植物医院", u""},
    {"CheckBox12", QAccessible::CheckBox, u"云订单", u""},
    {"CheckBox13", QAccessible::CheckBox, u"呼叫中心", u""},
    {"GroupBox4", QAccessible::Grouping, u"项目选项区", u""},
    {"Label11", QAccessible::StaticText, u"项目编号：", u""},
    {"Edit10", QAccessible::EditableText, u"项目编号：", u"项目编号："},
};

// The window's controls as a screen reader reaches them: the accessibility tree below the
// window, by object name. A combo box speaks for its drop-down list and its line edit, so the
// walk does not go into it.
QHash<QString, QAccessibleInterface*> reachableControls(QWidget* window)
{
    QHash<QString, QAccessibleInterface*> controls;
    const auto walk = [&controls](const auto& self, QAccessibleInterface* node) -> void {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (!child) {
                controls.insert(QStringLiteral("missing child %1 of %2")
                                    .arg(i)
                                    .arg(node->text(QAccessible::Name)),
                                nullptr);
                continue;
            }
            const QObject* object = child->object();
            controls.insert(object && !object->objectName().isEmpty()
                                ? object->objectName()
                                : QStringLiteral("unnamed %1").arg(child->role()),
                            child);
            if (child->role() != QAccessible::ComboBox)
                self(self, child);
        }
    };
    walk(walk, QAccessible::queryAccessibleInterface(window));
    return controls;
}

// The captions of the labels that a control's labelled-by relation names. The group box a
// control sits in is part of that relation too; only the labels count here.
QStringList labelCaptions(QAccessibleInterface* control)
{
    QStringList captions;
    for (const auto& [other, relation] : control->relations(QAccessible::Label)) {
        if (other->role() == QAccessible::StaticText)
            captions << other->text(QAccessible::Name);
    }
    return captions;
}

QStringList expectedControlNames()
{
    QStringList names;
    for (const auto& expected : expectedControls)
        names << QString::fromLatin1(expected.control);
    return names;
}

// The names in `names` that `present` lacks, joined for a failure message that says which.
QByteArray absentFrom(const QStringList& present, const QStringList& names)
{
    QStringList absent;
    for (const auto& name : names) {
        if (!present.contains(name))
            absent << name;
    }
    return absent.join(QStringLiteral(", ")).toUtf8();
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void controlIsNamedByItsCaptionOrLabel_data();
    void controlIsNamedByItsCaptionOrLabel();
    void everyControlStaysNamedAfterARead_data();
    void everyControlStaysNamedAfterARead();
};

void AccessibilityTest::controlIsNamedByItsCaptionOrLabel_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");

    for (const auto& expected : expectedControls) {
        QTest::newRow(expected.control)
            << QString::fromLatin1(expected.control) << expected.role
            << QString::fromUtf16(expected.name) << QString::fromUtf16(expected.label);
    }
}

void AccessibilityTest::controlIsNamedByItsCaptionOrLabel()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, label);

    VirtualKey noKey{std::filesystem::path()};
    TForm1 form(noKey);
    form.show();

    const auto controls = reachableControls(&form);
    QAccessibleInterface* node = controls.value(control);
    QVERIFY2(node, "the control is not in the window's accessibility tree");
    QCOMPARE(node->role(), role);
    QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(labelCaptions(node), label.isEmpty() ? QStringList() : QStringList{label});
}

void AccessibilityTest::everyControlStaysNamedAfterARead_data()
{
    QTest::addColumn<QByteArray>("image");

    const auto keyOf = [](int edition) {
        return qBytesOf(fullKeyImage().put(FieldGroup::ProductCode, editionTable[edition].code));
    };
    // Entry 1 is a base edition (the GSP controls show), entry 5 is not (they hide), entry 45
    // is the SMS edition (its pack hides).
    QTest::newRow("no key attached") << QByteArray();
    QTest::newRow("base edition") << keyOf(0);
    QTest::newRow("edition without GSP") << keyOf(4);
    QTest::newRow("SMS edition") << keyOf(44);
    QTest::newRow("unknown product code")
        << qBytesOf(KeyImage().put(FieldGroup::ProductCode, "NOSUCHEDITION9"));
}

void AccessibilityTest::everyControlStaysNamedAfterARead()
{
    QFETCH(QByteArray, image);

    KeyImageFile file;
    if (!image.isEmpty())
        file.write(image);
    VirtualKey key{file.path().toStdString()};
    TForm1 form(key);
    form.show();
    auto* readButton = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    QVERIFY(readButton);
    readButton->click();

    const auto controls = reachableControls(&form);
    const QStringList reached = controls.keys();
    const QByteArray missing = absentFrom(reached, expectedControlNames());
    QVERIFY2(missing.isEmpty(), ("not in the tree: " + missing).constData());
    const QByteArray unexpected = absentFrom(expectedControlNames(), reached);
    QVERIFY2(unexpected.isEmpty(), ("in the tree but not expected: " + unexpected).constData());
    for (const auto& expected : expectedControls) {
        QAccessibleInterface* node = controls.value(QString::fromLatin1(expected.control));
        if (expected.role != QAccessible::Border)
            QVERIFY2(!node->text(QAccessible::Name).isEmpty(), expected.control);
        if (*expected.label) {
            const QStringList captions = labelCaptions(node);
            QVERIFY2(captions == QStringList{QString::fromUtf16(expected.label)},
                     qPrintable(QStringLiteral("%1 is labelled by [%2]")
                                    .arg(QLatin1String(expected.control), captions.join(", "))));
        }
    }
}

TAPPLICATION_TEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
