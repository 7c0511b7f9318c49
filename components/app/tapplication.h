#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

#include "components/app/message_error.h"

class QMessageBox;

// The program's application object. It owns the caption of error reports and
// shows them: a modal box with the error icon, one OK button, Title as its
// caption and the exception's message (UTF-8, full stop rule of
// messages::error_report_text; a MessageError's whole message()) as its
// text, shown as plain text.
//
// Every component raises its events to handlers through guard(), from a slot
// of its own: Qt's widget and chart libraries cannot be unwound through, so an
// exception from a handler must stop in our code. Qt's core signal dispatch
// can be, which is why "Qt signal -> our slot -> guard -> our signal ->
// handler" is safe. notify() catches what still escapes an event, as a last
// resort.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    // Caption of every error report; the application name until set.
    QString Title() const;
    void setTitle(const QString &title);

    // Runs a handler. A std::exception escaping it is reported (the rest of
    // the handler is skipped) and false is returned; true when it finished.
    // Without a TApplication the report's caption is the application name.
    static bool guard(const std::function<void()> &handler);

    // Creates the main window, which the application owns from then on.
    template <typename Form>
    Form *CreateForm() {
        auto form = std::make_unique<Form>();
        Form *created = form.get();
        main_form_ = std::move(form);
        return created;
    }

    // Shows the error report for error and returns when it is closed.
    void ShowException(const std::exception &error);

    bool notify(QObject *receiver, QEvent *event) override;

signals:
    // Raised once the modal report is on screen, before the user answers it.
    // Tests read the report's caption and text here and close it with accept(),
    // so no person has to press OK.
    void errorReportShown(QMessageBox *report);

private:
    QString title_;
    std::unique_ptr<QWidget> main_form_;
};
