#include "TApplication.h"

#include "Message.h"
#include "SongFace.h"

#include <QFont>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTranslator>
#include <QWindow>
#include <exception>

namespace {

// QApplication keeps references to its argument count and vector for its whole life, and
// they must exist before its constructor runs.
int& argumentCount()
{
    static int count = 1;
    return count;
}

char** argumentVector(const char* programName)
{
    static char* vector[2] = {nullptr, nullptr};
    vector[0] = const_cast<char*>(programName);
    return vector;
}

} // namespace

TApplication::TApplication(const char* programName)
    : QApplication(argumentCount(), argumentVector(programName))
{
    // Closing the main form ends the program through terminate(), not through Qt's own rule.
    setQuitOnLastWindowClosed(false);

    // Forms name the classic Windows Song face; where it is not installed, the closest
    // installed face stands in for it.
    QFont::insertSubstitutions(QStringLiteral("宋体"), songFaceStandIns());
    // A Chinese Windows draws the text outside a form's controls (drop-down lists, message
    // boxes) in its default face, the Song face at 12 pixels, too. Qt would use the desktop's
    // face there, and load it only for that: every edit lays out its empty text in the
    // application's face before it takes its own. The forms take the way the face is drawn
    // from here as well. The highest pixel ratio of all screens decides, as a window may move
    // to any of them.
    setFont(songFace(devicePixelRatio()));

    // Qt's own words (the buttons of a message box, say) in the language of the program's
    // messages, from the translations Qt ships; without them they stay English.
    if (userLanguage() == Language::Chinese) {
        auto* translator = new QTranslator(this);
        if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                             QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            installTranslator(translator);
    }
}

TApplication::~TApplication()
{
    destroyForms();
}

void TApplication::adopt(TForm* form)
{
    m_forms.append(form);
    if (m_mainForm)
        return;
    m_mainForm = form;
    // Closing the main form ends the program, whatever its close action says; the form itself
    // is destroyed when the application shuts down.
    connect(form, &TForm::closed, this, [this](bool& handled) {
        handled = true;
        terminate();
    });
}

int TApplication::run()
{
    if (m_mainForm) {
        // The whole window, frame and title bar included, is centred, not just its client
        // area. The frame is known only once the platform window exists; where the window
        // manager adds it later, it counts as none. Asking for the window id creates it.
        m_mainForm->winId();
        QRect window(QPoint(),
                     m_mainForm->size().grownBy(m_mainForm->windowHandle()->frameMargins()));
        window.moveCenter(m_mainForm->screen()->geometry().center());
        m_mainForm->move(window.topLeft());
        m_mainForm->show();
    }
    const int exitCode = exec();
    destroyForms();
    return exitCode;
}

void TApplication::terminate()
{
    exit(0);
}

void TApplication::destroyForms()
{
    for (const auto& form : std::as_const(m_forms)) {
        if (form)
            form->release();
    }
    m_forms.clear();
    sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showException(QString::fromStdString(message(MessageId::UnknownError)));
    }
    return false;
}

void TApplication::showException(const QString& message)
{
    QWidget* parent = activeWindow() ? activeWindow() : m_mainForm.data();
    // Under the window's title, as on Windows; Qt would name the program's file.
    QMessageBox::critical(parent, parent ? parent->window()->windowTitle() : QString(), message);
}
