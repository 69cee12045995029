#include "EditionTable.h"
#include "KeyWindow.h"
#include "QtText.h"
#include "TComboBox.h"
#include "TFlatComboBoxUnit.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace {

// Besides list positions, a step can show the one edition text that is no item of the list,
// or the empty text of a key that matched no edition.
constexpr int unlistedEdition = -1;
constexpr int emptyText = -2;

constexpr int unlistedEntry = 20;
constexpr int smsEntry = 45;

// The window with the controls the edition rule reads and writes.
struct Window : KeyWindow
{
    TComboBox* editionBox = control<TComboBox>(form, "FlatComboBox1");
    QLabel* gspLabel = control<QLabel>(form, "Label10");
    TFlatComboBox* gspBox = control<TFlatComboBox>(form, "FlatComboBox4");
    QCheckBox* smsPack = control<QCheckBox>(form, "CheckBox10");

    // Shows an edition the way the identification does: by setting the box's text.
    void showEdition(int step)
    {
        if (step == emptyText)
            editionBox->setText(QString());
        else if (step == unlistedEdition)
            editionBox->setText(toQString(editionTable.at(unlistedEntry - 1).text));
        else
            editionBox->setText(editionBox->itemText(step));
    }
};

} // namespace

class EditionRuleTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The rule is bound by name: a name that does not resolve must not pass quietly.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)")));
    }

    void rule_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<bool>("packTickedBefore");
        QTest::addColumn<bool>("gspShown");
        QTest::addColumn<bool>("packShown");
        QTest::addColumn<bool>("packChecked");

        QTest::newRow("0") << QList<int>{0} << false << true << true << false;
        QTest::newRow("3") << QList<int>{3} << false << true << true << false;
        QTest::newRow("4") << QList<int>{4} << false << false << true << false;
        QTest::newRow("46") << QList<int>{46} << false << false << true << false;
        QTest::newRow("48") << QList<int>{48} << false << false << true << false;
        QTest::newRow("53") << QList<int>{53} << false << false << true << false;
        QTest::newRow("-1, edition that is no item")
            << QList<int>{unlistedEdition} << false << false << true << false;
        QTest::newRow("-1, box cleared after 0")
            << QList<int>{0, emptyText} << false << false << true << false;
        QTest::newRow("4 then 0") << QList<int>{4, 0} << false << true << true << false;
        QTest::newRow("47 first") << QList<int>{47} << false << true << false << true;
        QTest::newRow("10 then 47") << QList<int>{10, 47} << false << false << false << true;
        QTest::newRow("2 then 47") << QList<int>{2, 47} << false << true << false << true;
        QTest::newRow("-1 then 47")
            << QList<int>{unlistedEdition, 47} << false << false << false << true;
        QTest::newRow("47 then 0") << QList<int>{47, 0} << false << true << true << true;
        QTest::newRow("47 then 4") << QList<int>{47, 4} << false << false << true << true;
        QTest::newRow("47 twice") << QList<int>{47, 47} << false << true << false << true;
        QTest::newRow("0, pack ticked") << QList<int>{0} << true << true << true << true;
        QTest::newRow("4, pack ticked") << QList<int>{4} << true << false << true << true;
    }

    // The rule only shows and hides, and ticks the SMS pack: it never unticks it, never moves
    // the GSP box off what the key said and never enables or disables a control.
    void rule()
    {
        QFETCH(QList<int>, steps);
        QFETCH(bool, packTickedBefore);
        QFETCH(bool, gspShown);
        QFETCH(bool, packShown);
        QFETCH(bool, packChecked);

        Window window;
        window.smsPack->setChecked(packTickedBefore);
        window.gspBox->setItemIndex(1);
        const std::array enabledBefore{window.gspLabel->isEnabled(), window.gspBox->isEnabled(),
                                       window.smsPack->isEnabled()};

        for (int step : steps)
            window.showEdition(step);

        QCOMPARE(!window.gspLabel->isHidden(), gspShown);
        QCOMPARE(!window.gspBox->isHidden(), gspShown);
        QCOMPARE(!window.smsPack->isHidden(), packShown);
        QCOMPARE(window.smsPack->isChecked(), packChecked);
        QCOMPARE(window.gspBox->itemIndex(), 1);
        const std::array enabledAfter{window.gspLabel->isEnabled(), window.gspBox->isEnabled(),
                                      window.smsPack->isEnabled()};
        QCOMPARE(enabledAfter, enabledBefore);
    }

    // During a read the rule runs as soon as the edition is shown, before the packs are filled:
    // the SMS pack stays hidden and shows the key's own flag.
    void smsKeyRead_data()
    {
        QTest::addColumn<QByteArray>("packs");
        QTest::addColumn<bool>("packChecked");
        QTest::newRow("SMS pack flag 0") << QByteArray("1111110111") << false;
        QTest::newRow("SMS pack flag 1") << QByteArray("0000001000") << true;
    }

    void smsKeyRead()
    {
        QFETCH(QByteArray, packs);
        QFETCH(bool, packChecked);

        Window window;
        window.read(KeyImage()
                        .put(FieldGroup::ProductCode, editionTable.at(smsEntry - 1).code)
                        .put(FieldGroup::Packs, bytesOf(packs)));

        QCOMPARE(window.editionBox->itemIndex(), 47);
        QVERIFY(window.smsPack->isHidden());
        QCOMPARE(window.smsPack->isChecked(), packChecked);
        QVERIFY(!window.gspLabel->isHidden());
        QVERIFY(!window.gspBox->isHidden());
    }
};

TAPPLICATION_TEST_MAIN(EditionRuleTest)

#include "EditionRuleTest.moc"
