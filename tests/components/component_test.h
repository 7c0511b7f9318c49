#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>

#include <functional>

#include "components/accessible/accessible_factories.h"
#include "components/app/tapplication.h"

// Like QTEST_MAIN, but with the program's own application object, so that
// handlers' exceptions end in its error report, and screen readers' view of
// our widgets, as the program starts them.
#define COMPONENT_TEST_MAIN(TestObject)         \
    int main(int argc, char *argv[]) {          \
        TApplication application(argc, argv);   \
        install_accessible_factories();         \
        TestObject test;                        \
        return QTest::qExec(&test, argc, argv); \
    }

// Wait up to five seconds, turning the event loop, for what the window does
// after an event, as QTRY_VERIFY and QTRY_COMPARE wait: Qt 6.8 writes those
// with a 64-bit count narrowed to int, which -Wconversion rejects where they
// are used. WAIT_VERIFY fails naming the condition, WAIT_COMPARE with both
// values, as QCOMPARE does.
#define WAIT_VERIFY(condition) QVERIFY(QTest::qWaitFor([&] { return static_cast<bool>(condition); }))
#define WAIT_COMPARE(actual, expected)                                              \
    do {                                                                            \
        static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); })); \
        QCOMPARE(actual, expected);                                                 \
    } while (false)

// Answers every error report shown while it lives, as a person pressing OK
// would, and keeps what the reports said.
class ReportReader {
public:
    struct Report {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        Qt::TextFormat format;
    };

    ReportReader() {
        auto *application = qobject_cast<TApplication *>(QCoreApplication::instance());
        connection_ = QObject::connect(application, &TApplication::errorReportShown, [this](QMessageBox *report) {
            reports.append({report->windowTitle(), report->text(), report->icon(), report->standardButtons(),
                            report->textFormat()});
            report->accept();
        });
    }
    ~ReportReader() { QObject::disconnect(connection_); }
    ReportReader(const ReportReader &) = delete;
    ReportReader &operator=(const ReportReader &) = delete;

    QList<Report> reports;

private:
    QMetaObject::Connection connection_;
};

// Acts on the modal dialog of type Dialog that the code under test opens, once
// it is shown, from inside its own event loop, as a person acts on a dialog
// once it is there: it looks every few milliseconds, however long the dialog
// takes to open. Whatever act leaves open is closed, so that exec() returns
// even when an act fails. shown() says whether the dialog came.
template <typename Dialog>
class WhenShown {
public:
    explicit WhenShown(std::function<void(Dialog &)> act) : act_(std::move(act)) {
        QObject::connect(&look_, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            look_.stop();
            shown_ = true;
            act_(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        look_.start(10);
    }

    bool shown() const { return shown_; }

private:
    std::function<void(Dialog &)> act_;
    QTimer look_;
    bool shown_ = false;
};
