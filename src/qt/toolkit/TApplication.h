#pragma once

#include "TForm.h"

#include <QApplication>
#include <QList>
#include <QPointer>

// The application object: owns the forms, runs the message loop and turns an error that
// escapes an event handler into an error message box instead of the end of the program.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    // The program reads its own options before the application exists: only the program name
    // reaches Qt.
    explicit TApplication(const char* programName);
    ~TApplication() override;

    static TApplication* instance()
    {
        return qobject_cast<TApplication*>(QCoreApplication::instance());
    }

    // Creates a form owned by the application and stores it in `reference`. The first form
    // created becomes the main form.
    template <typename Form, typename... Args> void createForm(Form*& reference, Args&&... args)
    {
        reference = new Form(std::forward<Args>(args)...);
        adopt(reference);
    }

    // Shows the main form centred on its screen and runs the message loop until `terminate()`;
    // then destroys every form. Returns the exit code.
    int run();

    // Ends the message loop once control is back in it. Unlike QCoreApplication::quit(),
    // this closes no window on the way out, so no close event is raised.
    void terminate();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void adopt(TForm* form);
    void destroyForms();
    void showException(const QString& message);

    QList<QPointer<TForm>> m_forms;
    QPointer<TForm> m_mainForm;
};
