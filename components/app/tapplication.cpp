/*
 * Turns exceptions into a modal report by two ways that meet in show_report: guard() catches what
 * a handler throws, notify() what escapes the delivery of an event. Both go through ShowException,
 * which gives title_ as the caption; without a TApplication, guard() calls show_report itself.
 * Only std::exception and types derived from it are caught; anything else thrown passes through.
 */
#include "components/app/tapplication.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <QTimer>

#include "messages/error_report.h"

namespace {

QString report_text(const std::exception &error) {
    const auto *whole = dynamic_cast<const MessageError *>(&error);
    return QString::fromStdString(messages::error_report_text(whole ? whole->message() : error.what()));
}

void show_report(TApplication *application, const QString &caption, const std::exception &error) {
    QMessageBox report(QMessageBox::Critical, caption, report_text(error), QMessageBox::Ok,
                       QApplication::activeWindow());
    // A report quotes what was pasted: its tags are shown as typed, never taken for markup.
    report.setTextFormat(Qt::PlainText);
    if (application) {
        // The timer fires inside exec(), once the box is shown.
        QTimer::singleShot(0, &report, [application, &report] { emit application->errorReportShown(&report); });
    }
    // Blocks until the box is closed; the pointer given to errorReportShown is to this local, so a
    // receiver must not keep it.
    report.exec();
}

}  // namespace

// title_ copies the application name as it stands here; a later setApplicationName does not change
// it.
TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv), title_(applicationName()) {
    // Qt's own texts, such as the fields' context menu, in the user's language.
    auto *translator = new QTranslator(this);
    // When no translation loads, nothing is installed and Qt's texts stay in their built-in
    // language.
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

QString TApplication::Title() const { return title_; }

void TApplication::setTitle(const QString &title) { title_ = title; }

bool TApplication::guard(const std::function<void()> &handler) {
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        if (auto *application = qobject_cast<TApplication *>(QCoreApplication::instance()))
            application->ShowException(error);
        else
            show_report(nullptr, QCoreApplication::applicationName(), error);
        return false;
    }
}

void TApplication::ShowException(const std::exception &error) { show_report(this, title_, error); }

bool TApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(error);
        // The receiver's own answer was lost with the exception, so the event counts as not
        // handled.
        return false;
    }
}
