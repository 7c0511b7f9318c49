#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTest>

#include "components/tapplication.h"

// Like QTEST_MAIN, but with the program's own application object, so that
// handlers' exceptions end in its error report.
#define COMPONENT_TEST_MAIN(TestObject)         \
    int main(int argc, char *argv[]) {          \
        TApplication application(argc, argv);   \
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
