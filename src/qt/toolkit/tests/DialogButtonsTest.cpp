#include "TApplication.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Qt's own words, such as a message box's buttons, come in the language of the program's
// messages. Run once per language; EXPECTED_OK is what the OK button says in it.
class DialogButtonsTest : public QObject
{
    Q_OBJECT

private slots:
    void buttonsSpeakTheUsersLanguage()
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("title"), QStringLiteral("text"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), qEnvironmentVariable("EXPECTED_OK"));
    }
};

int main(int argc, char* argv[])
{
    TApplication application(argv[0]);
    DialogButtonsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DialogButtonsTest.moc"
