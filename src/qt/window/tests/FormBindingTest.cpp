/*
 * Checks the window's bindings from three sides: what the form file declares, what the live TForm1
 * has connected, and what happens when each handler is set off. The form file is parsed once into
 * m_file, while each test row gets a new form, because several handlers end the form's life. The
 * bindings table drives the wiring and reaction tests; the connections and references found in the
 * file drive the resolving tests. The last tests look for Qt's own warnings through a temporary
 * message handler, and prove that this handler does catch them.
 */
#include "KeyWindow.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TestMain.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <array>
#include <chrono>
#include <filesystem>

// The form file is read where it lies in the source tree, so the test checks the very file
// the window is generated from.
#ifndef UNIT1_FORM_FILE
#error "UNIT1_FORM_FILE must name the window's form file"
#endif

namespace {

struct FormConnection
{
    QString sender;
    QString signal;
    QString receiver;
    QString slot;

    // Compares all four strings exactly, which lets handlersAreBound() search the parsed list with
    // contains(). A signature that differs by one blank is not equal.
    bool operator==(const FormConnection&) const = default;
};

// A name the form file uses to refer to another control.
struct FormReference
{
    // Either "tab stop" or "buddy of " and the label's name; referencesResolve() takes the label's
    // name back out of it.
    QString where;
    QString name;
};

struct FormFile
{
    QList<FormConnection> connections;
    QList<FormReference> references;
};

// Reads on to the element's end tag, so the caller's xml.name() still gives this element's name
// afterwards. Nested elements are skipped instead of raising an error.
QString readText(QXmlStreamReader& xml)
{
    return xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
}

// Goes through the file once, front to back. `error` is written only when the XML is malformed, so
// the caller passes it in empty; the form then holds what was read up to that point.
FormFile parseFormFile(QIODevice& device, QString& error)
{
    FormFile form;
    QXmlStreamReader xml(&device);
    // The names of the widgets now open, innermost last, to tell whose buddy a property is. Inside
    // Label10 the last name is Label10.
    QStringList widgetStack;
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"widget") {
            // Without this, a property that follows a child widget would be credited to the child.
            // The reader reports an end only for an element it has opened, so the stack is not
            // empty.
            widgetStack.removeLast();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto element = xml.name();
        if (element == u"widget") {
            widgetStack.append(xml.attributes().value(QLatin1String("name")).toString());
        } else if (element == u"property") {
            // The value comes as a child element in a later round of the loop, so the property's
            // name is kept until then.
            property = xml.attributes().value(QLatin1String("name")).toString();
        } else if (element == u"cstring" && property == u"buddy") {
            form.references.append(
                {QStringLiteral("buddy of ") + widgetStack.value(widgetStack.size() - 1),
                 readText(xml)});
        } else if (element == u"tabstop") {
            form.references.append({QStringLiteral("tab stop"), readText(xml)});
        } else if (element == u"connection") {
            FormConnection connection;
            // Stops at the connection's own end tag. The children may come in any order, and one
            // with another name is read past and dropped.
            while (xml.readNextStartElement()) {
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
    // Goes by the wording of Qt's messages. The prefix QObject::connect also catches the complaint
    // about arguments that do not fit, which contains neither of the first two phrases.
    return message.contains(QLatin1String("No such slot")) ||
           message.contains(QLatin1String("No such signal")) ||
           message.contains(QLatin1String("QObject::connect")) ||
           message.contains(QLatin1String("connectSlotsByName"));
}

// A message handler is a plain function with no object of its own, so it finds the list through
// this pointer. It is null while no capture lives, and it serves one capture at a time.
QStringList* capturedWarnings = nullptr;

// Messages that are not binding warnings are dropped while this handler is installed; they are not
// passed on to the previous one.
void captureBindingWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (capturedWarnings != nullptr && isBindingWarning(message))
        capturedWarnings->append(message);
}

// Collects the binding warnings raised while it lives.
class BindingWarningCapture
{
public:
    // The handler is in place before m_warnings is constructed. The pointer is still null at that
    // moment, so a message arriving in between is ignored and does not reach an unbuilt list.
    BindingWarningCapture() : m_previous(qInstallMessageHandler(captureBindingWarnings))
    {
        capturedWarnings = &m_warnings;
    }
    ~BindingWarningCapture()
    {
        capturedWarnings = nullptr;
        qInstallMessageHandler(m_previous);
    }
    // A copy would put the old handler back a second time, and the global pointer would still
    // refer to the first object's list.
    BindingWarningCapture(const BindingWarningCapture&) = delete;
    BindingWarningCapture& operator=(const BindingWarningCapture&) = delete;

    const QStringList& warnings() const { return m_warnings; }

private:
    QtMessageHandler m_previous;
    QStringList m_warnings;
};

TEdit* keyNumber(TForm1& form)
{
    return control<TEdit>(form, "Edit2");
}

// click() emits clicked() directly, so a bound handler has run by the time this returns.
void click(TForm1& form, const char* button)
{
    control<QPushButton>(form, button)->click();
}

// What each handler does that the operator would miss if it were not bound: each sets its
// binding off on a fresh form, as the program does, and tells whether the handler ran.
bool readFillsKeyNumber(QPointer<TForm1>& form)
{
    click(*form, "Button1");
    // Blanks count as filled, since isEmpty() goes by length.
    return !keyNumber(*form)->text().isEmpty();
}

bool exitEndsRun(QPointer<TForm1>& form)
{
    // The click has to come while the event loop runs, because an exit asked for before exec() has
    // no effect. A zero timer fires as soon as the loop turns.
    QTimer::singleShot(0, form, [&form] { click(*form, "BitBtn1"); });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // If the button is not bound, the loop ends after 10 s with status 1, and the result is false
    // instead of a test that hangs.
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(std::chrono::seconds(10));
    return QCoreApplication::exec() == 0;
}

bool cancelEmptiesKeyNumber(QPointer<TForm1>& form)
{
    // An empty field proves something only if it was filled before.
    keyNumber(*form)->setText(QStringLiteral(" 12345"));
    click(*form, "BitBtn2");
    return keyNumber(*form)->text().isEmpty();
}

bool editionHidesGsp(QPointer<TForm1>& form)
{
    // An edition of the second product line has no GSP option.
    control<TComboBox>(*form, "FlatComboBox1")->setText(QStringLiteral("商贸进销存 标准版"));
    // The form is not shown here, so isVisible() would be false for any child. isHidden() tells
    // whether the label itself was hidden.
    return control<QLabel>(*form, "Label10")->isHidden();
}

bool showFocusesKeyNumber(QPointer<TForm1>& form)
{
    form->show();
    // The form's own focusWidget() gives the child that has the focus within it, even when the
    // window is not the active one.
    return form->focusWidget() == keyNumber(*form);
}

bool closeFreesForm(QPointer<TForm1>& form)
{
    form->close();
    // No event loop runs here, so a deletion posted by the close is carried out by hand before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return form.isNull();
}

bool destroyClearsForm1(QPointer<TForm1>& form)
{
    Form1 = form;
    form->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Noted before the reset below, which keeps a failed case from leaving Form1 pointing at a
    // deleted form for the next test.
    const bool cleared = Form1 == nullptr;
    Form1 = nullptr;
    return cleared;
}

// The seven handlers the window binds by name in its form file, and what sets each off.
struct Binding
{
    // Signatures are written without blanks and without Qt's code digit, since they are compared
    // with the form file as they stand. TForm1 as sender means the form itself.
    const char* handler;
    const char* sender;
    const char* signal;
    bool (*reacts)(QPointer<TForm1>& form);
};

const std::array bindings{
    Binding{"Button1Click()", "Button1", "clicked()", readFillsKeyNumber},
    Binding{"BitBtn1Click()", "BitBtn1", "clicked()", exitEndsRun},
    Binding{"BitBtn2Click()", "BitBtn2", "clicked()", cancelEmptiesKeyNumber},
    Binding{"FlatComboBox1Change()", "FlatComboBox1", "changed()", editionHidesGsp},
    Binding{"FormShow()", "TForm1", "shown()", showFocusesKeyNumber},
    Binding{"FormClose(TCloseAction&)", "TForm1", "closing(TCloseAction&)", closeFreesForm},
    Binding{"FormDestroy()", "TForm1", "destroying()", destroyClearsForm1},
};

} // namespace

class FormBindingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handlersAreBound_data();
    void handlersAreBound();
    void handlersReact_data();
    void handlersReact();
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
        // findChild() searches descendants only and would miss the form. A null result means there
        // is no object of that name.
        if (name == m_form->objectName())
            return m_form;
        return m_form->findChild<QObject*>(name);
    }

    void addBindingRows();

    FormFile m_file;
    // The forms are built on this key; as a member it outlives them.
    VirtualKey m_key{std::filesystem::path()};
    // Some handlers end the form's life; what is left of it goes in cleanup().
    QPointer<TForm1> m_form;
};

// When this fails, Qt Test does not run the test functions, so none of them passes on an empty
// m_file.
void FormBindingTest::initTestCase()
{
    QFile file(QStringLiteral(UNIT1_FORM_FILE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    QString error;
    m_file = parseFormFile(file, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void FormBindingTest::init()
{
    m_form = new TForm1(m_key);
}

void FormBindingTest::cleanup()
{
    // The pointer is null if a handler has already ended the form, and deleting null does nothing.
    delete m_form;
}

void FormBindingTest::addBindingRows()
{
    QTest::addColumn<int>("binding");

    // Rows carry only the index into bindings, and the handler's signature names the row.
    for (std::size_t i = 0; i < bindings.size(); ++i)
        QTest::newRow(bindings[i].handler) << static_cast<int>(i);
}

void FormBindingTest::handlersAreBound_data()
{
    addBindingRows();
}

void FormBindingTest::handlersAreBound()
{
    QFETCH(int, binding);
    const Binding& b = bindings[static_cast<std::size_t>(binding)];

    const FormConnection expected{QLatin1String(b.sender), QLatin1String(b.signal),
                                  QStringLiteral("TForm1"), QLatin1String(b.handler)};
    QVERIFY2(m_file.connections.contains(expected), "the form file does not bind it");

    // Qt tells whether a connection was there by whether it could take it away. SIGNAL() and
    // SLOT() mark their signatures with a code digit; the form's own binding is made the same way.
    const QObject* sender = byName(QLatin1String(b.sender));
    QVERIFY2(sender != nullptr, b.sender);
    // This gives, for example, "2clicked()" for the signal and "1Button1Click()" for the slot. The
    // disconnect below removes the binding from this row's form only; the next row starts with a
    // new one.
    const QByteArray signal = QByteArray::number(QSIGNAL_CODE) + b.signal;
    const QByteArray slot = QByteArray::number(QSLOT_CODE) + b.handler;
    QVERIFY2(QObject::disconnect(sender, signal.constData(), m_form, slot.constData()),
             "the window does not connect it");
}

void FormBindingTest::handlersReact_data()
{
    addBindingRows();
}

void FormBindingTest::handlersReact()
{
    QFETCH(int, binding);

    QVERIFY2(bindings[static_cast<std::size_t>(binding)].reacts(m_form),
             "setting it off changed nothing");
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

    // The meta-object stores signatures in normalized form, so stray blanks are removed before the
    // lookup. An index of -1 means not found.
    const QByteArray signalSignature = QMetaObject::normalizedSignature(qPrintable(signal));
    const int signalIndex = from->metaObject()->indexOfSignal(signalSignature);
    QVERIFY2(signalIndex >= 0, qPrintable(sender + QStringLiteral(" has no signal ") + signal));
    const QByteArray slotSignature = QMetaObject::normalizedSignature(qPrintable(slot));
    const int slotIndex = to->metaObject()->indexOfSlot(slotSignature);
    QVERIFY2(slotIndex >= 0, qPrintable(receiver + QStringLiteral(" has no slot ") + slot));
    // A slot may take fewer arguments than the signal gives, but not more:
    // FormClose(TCloseAction&) fits closing(TCloseAction&) but not shown().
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
        // "buddy of " is 9 characters long, so "buddy of Label10" yields Label10. A tab stop needs
        // no more than an existing target.
        const auto* label = qobject_cast<QLabel*>(byName(where.mid(9)));
        QVERIFY(label != nullptr);
        QCOMPARE(label->buddy(), target);
    }
}

void FormBindingTest::constructionRaisesNoBindingWarning()
{
    // The form from init() was built before any capture, so a second one is built here while the
    // capture is listening.
    BindingWarningCapture capture;
    TForm1 form(m_key);
    QVERIFY2(capture.warnings().isEmpty(), qPrintable(capture.warnings().join(u'\n')));
}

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
    // Both names exist here, but shown() has no argument to give to a slot that needs one.
    QTest::newRow("arguments do not fit")
        << QByteArray(SIGNAL(shown())) << QByteArray(SLOT(FormClose(TCloseAction&)))
        << QStringLiteral("Incompatible sender/receiver arguments");
}

// Without this test, the one above could pass merely because the capture catches nothing. The
// failed connection must also leave the expected text among the warnings.
void FormBindingTest::warningCaptureCatchesBrokenBinding()
{
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, slot);
    QFETCH(QString, complaint);

    BindingWarningCapture capture;
    const bool connected = QObject::connect(m_form, signal.constData(), m_form, slot.constData());
    QVERIFY(!connected);
    QVERIFY2(!capture.warnings().filter(complaint).isEmpty(),
             qPrintable(capture.warnings().join(u'\n')));
}

TAPPLICATION_TEST_MAIN(FormBindingTest)

#include "FormBindingTest.moc"
