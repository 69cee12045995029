/*
 * Checks that the names in the window's form file resolve in the window actually built.
 * initTestCase parses the file once into m_file, the _data methods turn its widgets, connections
 * and references into rows, and the matching tests look each name up in a TForm1 that init builds
 * and cleanup destroys. The rows depend on m_file, so parsing has to come first, which Qt Test
 * ensures by running initTestCase before the data methods. The remaining tests listen to Qt's own
 * warnings through a temporary message handler, and prove that it notices broken bindings.
 */
#include "TestMain.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QXmlStreamReader>
#include <filesystem>
#include <memory>

// The form file is read where it lies in the source tree, so the test checks the very file
// the window is generated from.
#ifndef UNIT1_FORM_FILE
#error "UNIT1_FORM_FILE must name the window's form file"
#endif

namespace {

struct FormWidget
{
    QString className;
    QString name;
};

// Signatures are kept as the form file writes them, without the code digit that SIGNAL() and
// SLOT() add.
struct FormConnection
{
    QString sender;
    QString signal;
    QString receiver;
    QString slot;
};

// A name the form file uses to refer to another control.
struct FormReference
{
    // Either "tab stop" or "buddy of " followed by the label's name; referencesResolve tells the
    // two apart by that prefix.
    QString where;
    QString name;
};

struct FormFile
{
    QList<FormWidget> widgets;
    QList<FormConnection> connections;
    QList<FormReference> references;
};

QString readText(QXmlStreamReader& xml)
{
    return xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
}

// Makes one pass over the XML, with a stack of the open widgets to tell which one a buddy belongs
// to. On malformed XML it sets `error` and still returns what it had gathered, so test `error`
// before using the result.
FormFile parseFormFile(QIODevice& device, QString& error)
{
    FormFile form;
    QXmlStreamReader xml(&device);
    QStringList widgetStack;
    // The value of a property is an element of its own, so the name has to be remembered until
    // that element arrives.
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"widget") {
            // Never empty here: each widget start tag pushed a name, and the reader reports an
            // unmatched end tag as an error, not as an end element.
            widgetStack.removeLast();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto element = xml.name();
        if (element == u"widget") {
            const QString name = xml.attributes().value(QLatin1String("name")).toString();
            form.widgets.append({xml.attributes().value(QLatin1String("class")).toString(), name});
            widgetStack.append(name);
        } else if (element == u"property") {
            property = xml.attributes().value(QLatin1String("name")).toString();
        } else if (element == u"cstring" && property == u"buddy") {
            // value() gives an empty name, where indexing would assert, if no widget is open.
            form.references.append(
                {QStringLiteral("buddy of ") + widgetStack.value(widgetStack.size() - 1),
                 readText(xml)});
        } else if (element == u"tabstop") {
            form.references.append({QStringLiteral("tab stop"), readText(xml)});
        } else if (element == u"connection") {
            FormConnection connection;
            while (xml.readNextStartElement()) {
                // readText stops on the child's end tag, where name() still gives the child's
                // name, so it can be compared afterwards. Reading first also consumes children
                // that are none of the four, which keeps the loop at the right depth.
                const QString text = readText(xml);
                if (xml.name() == u"sender")
                    connection.sender = text;
                else if (xml.name() == u"signal")
                    connection.signal = text;
                else if (xml.name() == u"receiver")
                    connection.receiver = text;
                else if (xml.name() == u"slot")
                    connection.slot = text;
            }
            form.connections.append(connection);
        }
    }
    if (xml.hasError())
        error = xml.errorString();
    return form;
}

// Qt reports a name that does not resolve in a string-based connection only as a warning.
bool isBindingWarning(const QString& message)
{
    // Mismatched arguments have no pattern of their own; that message is caught by its
    // "QObject::connect" prefix.
    return message.contains(QLatin1String("No such slot")) ||
           message.contains(QLatin1String("No such signal")) ||
           message.contains(QLatin1String("QObject::connect")) ||
           message.contains(QLatin1String("connectSlotsByName"));
}

// A Qt message handler is a plain function with no user data, so the list it fills has to be
// reachable globally. Null means no capture is running.
QStringList* capturedWarnings = nullptr;

// Other messages are dropped, not passed on to the previous handler, so they stay out of the
// output during a capture.
void captureBindingWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (capturedWarnings != nullptr && isBindingWarning(message))
        capturedWarnings->append(message);
}

// Collects the binding warnings raised while it lives.
class BindingWarningCapture
{
public:
    // Only one capture may live at a time: there is a single list pointer, and the destructor sets
    // it to null without restoring an earlier one.
    BindingWarningCapture() : m_previous(qInstallMessageHandler(captureBindingWarnings))
    {
        capturedWarnings = &m_warnings;
    }
    ~BindingWarningCapture()
    {
        capturedWarnings = nullptr;
        qInstallMessageHandler(m_previous);
    }
    // A copy's destructor would end the capture while the original still relied on it.
    BindingWarningCapture(const BindingWarningCapture&) = delete;
    BindingWarningCapture& operator=(const BindingWarningCapture&) = delete;

    const QStringList& warnings() const { return m_warnings; }

private:
    QtMessageHandler m_previous;
    QStringList m_warnings;
};

} // namespace

class FormBindingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void widgetsExist_data();
    void widgetsExist();
    void connectionsResolve_data();
    void connectionsResolve();
    void referencesResolve_data();
    void referencesResolve();

    void constructionRaisesNoBindingWarning();
    void warningCaptureCatchesBrokenBinding_data();
    void warningCaptureCatchesBrokenBinding();

private:
    // The form itself goes by its class name in the form file.
    QObject* byName(const QString& name) const
    {
        // findChild searches descendants only, so the form itself must be matched separately. An
        // unknown name gives null.
        if (name == m_form->objectName())
            return m_form.get();
        return m_form->findChild<QObject*>(name);
    }

    FormFile m_file;
    // Declared before m_form, which is built on it, so that the form is destroyed first.
    VirtualKey m_key{std::filesystem::path()};
    std::unique_ptr<TForm1> m_form;
};

void FormBindingTest::initTestCase()
{
    QFile file(QStringLiteral(UNIT1_FORM_FILE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    QString error;
    m_file = parseFormFile(file, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The form file holds the whole window and binds all seven handlers.
    QCOMPARE(m_file.widgets.size(), 38);
    // The counts also catch a parser that finds nothing: the data-driven tests would then have no
    // rows that could fail.
    QCOMPARE(m_file.connections.size(), 7);
}

void FormBindingTest::init()
{
    // Runs before each data row, not once per test function, so no row sees a form that another
    // has changed.
    m_form = std::make_unique<TForm1>(m_key);
}

void FormBindingTest::cleanup()
{
    m_form.reset();
}

void FormBindingTest::widgetsExist_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");

    for (const FormWidget& widget : std::as_const(m_file.widgets))
        QTest::newRow(qPrintable(widget.name)) << widget.className << widget.name;
}

void FormBindingTest::widgetsExist()
{
    QFETCH(QString, className);
    QFETCH(QString, name);

    const QObject* object = byName(name);
    QVERIFY2(object != nullptr, qPrintable(QStringLiteral("no object named ") + name));
    // A class derived from the one named in the form file passes too.
    QVERIFY2(object->inherits(qPrintable(className)),
             qPrintable(name + QStringLiteral(" is a ") + object->metaObject()->className()));
}

void FormBindingTest::connectionsResolve_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<QString>("slot");

    for (const FormConnection& c : std::as_const(m_file.connections))
        QTest::newRow(qPrintable(c.sender + u' ' + c.signal))
            << c.sender << c.signal << c.receiver << c.slot;
}

void FormBindingTest::connectionsResolve()
{
    QFETCH(QString, sender);
    QFETCH(QString, signal);
    QFETCH(QString, receiver);
    QFETCH(QString, slot);

    const QObject* from = byName(sender);
    QVERIFY2(from != nullptr, qPrintable(QStringLiteral("no sender named ") + sender));
    const QObject* to = byName(receiver);
    QVERIFY2(to != nullptr, qPrintable(QStringLiteral("no receiver named ") + receiver));

    // The index lookups compare signatures as text, so spacing must be normalized first:
    // "FormClose( TCloseAction & )" becomes "FormClose(TCloseAction&)".
    const QByteArray signalSignature = QMetaObject::normalizedSignature(qPrintable(signal));
    const int signalIndex = from->metaObject()->indexOfSignal(signalSignature);
    QVERIFY2(signalIndex >= 0, qPrintable(sender + QStringLiteral(" has no signal ") + signal));
    const QByteArray slotSignature = QMetaObject::normalizedSignature(qPrintable(slot));
    const int slotIndex = to->metaObject()->indexOfSlot(slotSignature);
    QVERIFY2(slotIndex >= 0, qPrintable(receiver + QStringLiteral(" has no slot ") + slot));
    // A slot may take fewer arguments than the signal sends, but those it takes must match in type
    // and order.
    QVERIFY2(QMetaObject::checkConnectArgs(from->metaObject()->method(signalIndex),
                                           to->metaObject()->method(slotIndex)),
             qPrintable(signal + QStringLiteral(" does not fit ") + slot));
    // The handlers are the window's own, not something a base class happens to offer.
    QCOMPARE(QByteArray(to->metaObject()->method(slotIndex).enclosingMetaObject()->className()),
             QByteArray("TForm1"));
}

void FormBindingTest::referencesResolve_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("name");

    for (const FormReference& reference : std::as_const(m_file.references))
        QTest::newRow(qPrintable(reference.where + u' ' + reference.name))
            << reference.where << reference.name;
}

void FormBindingTest::referencesResolve()
{
    QFETCH(QString, where);
    QFETCH(QString, name);

    QObject* target = byName(name);
    QVERIFY2(target != nullptr, qPrintable(where + QStringLiteral(" names no control: ") + name));
    if (where.startsWith(QLatin1String("buddy of "))) {
        // The prefix is nine characters long: "buddy of Label10" leaves "Label10".
        const auto* label = qobject_cast<QLabel*>(byName(where.mid(9)));
        QVERIFY(label != nullptr);
        // That both names exist is not enough; the built label must point at this very object.
        QCOMPARE(label->buddy(), target);
    }
}

void FormBindingTest::constructionRaisesNoBindingWarning()
{
    // Must come before the form, whose constructor makes the connections through setupUi. The form
    // from init was built before the capture began, hence a second one here.
    BindingWarningCapture capture;
    TForm1 form(m_key);
    QVERIFY2(capture.warnings().isEmpty(), qPrintable(capture.warnings().join(u'\n')));
}

// The counterpart of constructionRaisesNoBindingWarning: connections that cannot work must be
// noticed, or an empty warning list there would prove nothing.
void FormBindingTest::warningCaptureCatchesBrokenBinding_data()
{
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("complaint");

    // SIGNAL() and SLOT() put a code digit before the signature, as a form binding does.
    QTest::newRow("no such slot") << QByteArray(SIGNAL(shown())) << QByteArray(SLOT(FormShown()))
                                  << QStringLiteral("No such slot");
    QTest::newRow("no such signal") << QByteArray(SIGNAL(showed())) << QByteArray(SLOT(FormShow()))
                                    << QStringLiteral("No such signal");
    // Both names exist here. The connection fails because FormClose wants a TCloseAction& that
    // shown() does not send.
    QTest::newRow("arguments do not fit")
        << QByteArray(SIGNAL(shown())) << QByteArray(SLOT(FormClose(TCloseAction&)))
        << QStringLiteral("Incompatible sender/receiver arguments");
}

void FormBindingTest::warningCaptureCatchesBrokenBinding()
{
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, slot);
    QFETCH(QString, complaint);

    BindingWarningCapture capture;
    const bool connected =
        QObject::connect(m_form.get(), signal.constData(), m_form.get(), slot.constData());
    QVERIFY(!connected);
    // Looks for the expected complaint itself, so a warning about something else does not pass the
    // row.
    QVERIFY2(!capture.warnings().filter(complaint).isEmpty(),
             qPrintable(capture.warnings().join(u'\n')));
}

TAPPLICATION_TEST_MAIN(FormBindingTest)

#include "FormBindingTest.moc"
