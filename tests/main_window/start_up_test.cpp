#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "components/component_test.h"
#include "components/chart/tlineseries.h"
#include "components/controls/tmemo.h"
#include "components/controls/tpanel.h"
#include "form_fixture.h"

// The window as the program starts it: the application titled, the form
// created by the application, which runs the default projection before the
// window is first shown.
class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void the_default_run_fills_table_and_chart_before_the_window_is_first_shown();
    void the_description_has_the_focus_once_the_window_is_shown_and_active();
    void the_window_opens_at_its_designed_place_and_size();
    void the_table_brought_to_the_front_after_a_run_is_painted_once();
    void on_resizing_the_panels_keep_their_edges_and_heights_and_the_pages_take_the_rest_data();
    void on_resizing_the_panels_keep_their_edges_and_heights_and_the_pages_take_the_rest();
    void the_exit_button_closes_the_window_and_the_program_ends_with_status_0();
    void the_program_answers_without_a_display_data();
    void the_program_answers_without_a_display();
    void the_program_opens_on_a_platform_given_as_a_qt_option();

private:
    TForm1 *form_ = nullptr;
    int start_up_reports_ = 0;
};

void StartUpTest::initTestCase() {
    QVERIFY2(comma_locale(), "run under LC_ALL=ru_RU.UTF-8 (scripts/install-dependencies generates it)");
    qobject_cast<TApplication *>(QCoreApplication::instance())->setTitle(QStringLiteral("Мирталь"));
}

void StartUpTest::init() {
    ReportReader reader;
    // Replaces, and so deletes, the form of the test before.
    form_ = qobject_cast<TApplication *>(QCoreApplication::instance())->CreateForm<TForm1>();
    start_up_reports_ = static_cast<int>(reader.reports.size());
}

void StartUpTest::the_default_run_fills_table_and_chart_before_the_window_is_first_shown() {
    QVERIFY(!form_->isVisible());
    QCOMPARE(start_up_reports_, 0);
    QCOMPARE(form_->windowTitle(), "Сумма для Банка");

    // The fields keep the texts they start with: the range corrections react to changes only.
    QCOMPARE(edit(*form_, "Edit1")->Text(), "10000");
    QCOMPARE(edit(*form_, "Edit2")->Text(), "1000");
    QCOMPARE(edit(*form_, "Edit3")->Text(), "13");
    QCOMPARE(edit(*form_, "Edit4")->Text(), "8");
    QVERIFY(widget<TCheckBox>(*form_, "CheckBox1")->Checked());

    const TStringGrid *table = grid(*form_);
    QCOMPARE(table->RowCount(), 1002);
    QCOMPARE(table->FixedRows(), 1);
    // Known answers: mirtal-table --rows 0:2 and --rows 1001:1001 under the same locale.
    const QList<QStringList> expected_rows = {
        {"Год", "Сумма"}, {"2011", "10000,00"}, {"2012", "10500,00"}, {"3011", "1,54631892073193E25"}};
    const QList<qint64> rows = {0, 1, 2, 1001};
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(table->CellText(0, rows[i]), expected_rows[i][0]);
        QCOMPARE(table->CellText(1, rows[i]), expected_rows[i][1]);
    }

    // One point a year after the base year; mirtal-table --points gives the ends.
    const std::span<const plot::Point> points = form_->Series1->Points();
    QCOMPARE(points.size(), std::size_t{1000});
    for (std::size_t i = 0; i < points.size(); ++i) QCOMPARE(points[i].x, 2012.0 + static_cast<double>(i));
    QCOMPARE(points.front().y, 10500.0);
    QCOMPARE(points.back().y, 1.5463189207319273e+25);

    const auto *pages = widget<QTabWidget>(*form_, "PageControl1");
    QCOMPARE(pages->currentWidget(), widget<QWidget>(*form_, "TabSheet2"));
    QCOMPARE(pages->tabText(pages->currentIndex()), "Таблица");
}

void StartUpTest::the_description_has_the_focus_once_the_window_is_shown_and_active() {
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    QCOMPARE(QApplication::focusWidget(), widget<TMemo>(*form_, "Memo1"));
}

namespace {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

}  // namespace

// Qt asks the widgets of a page that comes to the front to repaint once more
// after they have been painted: the table would be drawn twice a switch.
void StartUpTest::the_table_brought_to_the_front_after_a_run_is_painted_once() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    auto *pages = widget<QTabWidget>(*form_, "PageControl1");
    for (int round = 0; round < 2; ++round) {
        pages->setCurrentWidget(widget<QWidget>(*form_, "TabSheet1"));
        QCoreApplication::processEvents();
        run(*form_, {"1E300", "3000", "1", "2"});
        QCoreApplication::processEvents();
        PaintCounter counter;
        grid(*form_)->viewport()->installEventFilter(&counter);
        pages->setCurrentWidget(widget<QWidget>(*form_, "TabSheet2"));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 1);
    }
}

void StartUpTest::the_window_opens_at_its_designed_place_and_size() {
    // Placed by the program (Qt::WA_Moved), so a window manager that honours a
    // program's position puts it there too.
    QVERIFY(form_->testAttribute(Qt::WA_Moved));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    // The place is the frame's, as a window manager draws one; the size is the form's own.
    QCOMPARE(form_->frameGeometry().topLeft(), QPoint(192, 107));
    QCOMPARE(form_->size(), QSize(608, 453));
}

void StartUpTest::on_resizing_the_panels_keep_their_edges_and_heights_and_the_pages_take_the_rest_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("larger than designed") << QSize(900, 700);
    QTest::newRow("smaller than designed") << QSize(500, 400);
}

void StartUpTest::on_resizing_the_panels_keep_their_edges_and_heights_and_the_pages_take_the_rest() {
    QFETCH(QSize, size);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    form_->resize(size);
    WAIT_COMPARE(form_->size(), size);
    const int width = size.width();
    const int height = size.height();

    QCOMPARE(widget<TPanel>(*form_, "Panel1")->geometry(), QRect(0, 0, width, 89));
    QCOMPARE(widget<TPanel>(*form_, "Panel2")->geometry(), QRect(0, 89, width, 72));
    const TPanel *bottom = widget<TPanel>(*form_, "Panel3");
    QCOMPARE(bottom->geometry(), QRect(0, height - 41, width, 41));
    auto *pages = widget<QTabWidget>(*form_, "PageControl1");
    QCOMPARE(pages->geometry(), QRect(0, 89 + 72, width, height - 89 - 72 - 41));

    const QWidget *exit = widget<TButton>(*form_, "Button2");
    QCOMPARE(bottom->width() - (exit->geometry().right() + 1), 5);
    QCOMPARE(bottom->height() - (exit->geometry().bottom() + 1), 8);

    // A page is laid out when it is shown, so each is brought to the front in turn.
    QCOMPARE(grid(*form_)->geometry(), widget<QWidget>(*form_, "TabSheet2")->rect());
    pages->setCurrentIndex(0);
    WAIT_COMPARE(widget<QWidget>(*form_, "Chart1")->geometry(), widget<QWidget>(*form_, "TabSheet1")->rect());
}

void StartUpTest::the_exit_button_closes_the_window_and_the_program_ends_with_status_0() {
    QVERIFY(QApplication::quitOnLastWindowClosed());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    QSignalSpy last_window_closed(qApp, &QGuiApplication::lastWindowClosed);

    // Clicked inside the program's event loop, as a user would; a window that
    // stays open ends the loop with 1 rather than leave it running.
    QTimer::singleShot(0, form_, [this] {
        QTest::mouseClick(widget<TButton>(*form_, "Button2"), Qt::LeftButton);
        if (form_->isVisible()) QCoreApplication::exit(1);
    });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form_->isVisible());
    QCOMPARE(last_window_closed.count(), 1);
}

namespace {

// The built program, started with the environment given and no display in it
// unless the environment names one.
QProcess *start_program(const QStringList &arguments, const QStringList &environment) {
    auto *program = new QProcess(qApp);
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
    for (const QString &variable : environment) variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
    program->setProcessEnvironment(variables);
    program->start(QStringLiteral(MIRTAL_PROGRAM), arguments);
    return program;
}

}  // namespace

void StartUpTest::the_program_answers_without_a_display_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out_begins");
    QTest::addColumn<QString>("err");
    const QString no_display = "mirtal: no display is available (DISPLAY is not set), so the window cannot open; "
                               "mirtal-table prints the same table without one.\n";
    QTest::newRow("--help") << QStringList{"--help"} << QStringList{} << 0 << "usage: mirtal [Qt options]" << "";
    QTest::newRow("--help among Qt's options")
        << QStringList{"-style", "fusion", "--help"} << QStringList{} << 0 << "usage: mirtal [Qt options]" << "";
    QTest::newRow("--version") << QStringList{"--version"} << QStringList{} << 0 << "mirtal 1." << "";
    QTest::newRow("no display") << QStringList{} << QStringList{} << 1 << "" << no_display;
    QTest::newRow("no display for -platform xcb") << QStringList{"-platform", "xcb"} << QStringList{} << 1 << ""
                                                  << no_display;
    QTest::newRow("a display nobody serves")
        << QStringList{} << QStringList{"DISPLAY=:4093"} << 1 << ""
        << "mirtal: the display could not be opened, so the window cannot open; "
           "mirtal-table prints the same table without one.\n";
}

// --help and --version need no display; where none opens, one line of the
// program's own says so instead of Qt's abort.
void StartUpTest::the_program_answers_without_a_display() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, status);
    QFETCH(QString, out_begins);
    QFETCH(QString, err);
    QProcess *program = start_program(arguments, environment);
    QVERIFY(program->waitForFinished(30000));
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), status);
    const QString out = QString::fromUtf8(program->readAllStandardOutput());
    QVERIFY2(out_begins.isEmpty() ? out.isEmpty() : out.startsWith(out_begins), qPrintable(out));
    QCOMPARE(QString::fromUtf8(program->readAllStandardError()), err);
    if (arguments.contains("--help")) {
        for (const char *told : {"bank-deposit calculator", "--version", "mirtal-table prints the same table", "-platform"})
            QVERIFY2(out.contains(QLatin1String(told)), told);
    }
    delete program;
}

void StartUpTest::the_program_opens_on_a_platform_given_as_a_qt_option() {
    QProcess *program = start_program({"-platform", "offscreen"}, {"LC_ALL=ru_RU.UTF-8"});
    QVERIFY(program->waitForStarted());
    // Still running with its window open a while later; the no-display line would have ended it at once.
    QVERIFY(!program->waitForFinished(3000));
    program->kill();
    program->waitForFinished();
    delete program;
}

COMPONENT_TEST_MAIN(StartUpTest)
#include "start_up_test.moc"
