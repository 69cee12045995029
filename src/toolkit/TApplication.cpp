#include "TApplication.h"

#include <QFont>
#include <QMessageBox>
#include <QScreen>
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

    // Forms name the classic Windows Song face. Where it is not installed, the free Song/Ming
    // faces keep every caption in a Chinese face of the same style.
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                                QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                                QStringLiteral("AR PL SungtiL GB"), QStringLiteral("Noto Serif CJK SC")});
}

TApplication::~TApplication()
{
    destroyForms();
}

void TApplication::adopt(TForm* form)
{
    m_forms.append(form);
    if (!m_mainForm)
        m_mainForm = form;
}

int TApplication::run()
{
    if (m_mainForm) {
        const QRect screenArea = m_mainForm->screen()->geometry();
        m_mainForm->move(screenArea.center() - m_mainForm->rect().center());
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
        showException(tr("An unknown error occurred."));
    }
    return false;
}

void TApplication::showException(const QString& message)
{
    QWidget* parent = activeWindow() ? activeWindow() : m_mainForm.data();
    QMessageBox::critical(parent, applicationDisplayName(), message);
}
