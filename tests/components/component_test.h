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
