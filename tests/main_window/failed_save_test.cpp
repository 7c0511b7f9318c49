#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>

#include "components/component_test.h"
#include "components/full_file_system.h"
#include "components/chart/tchart.h"
#include "form_fixture.h"

namespace {

using Save = std::function<bool(TForm1 &, const QString &path)>;

}  // namespace

Q_DECLARE_METATYPE(Save)

// Every save of the window that the disk cannot take says why in the system's
// words, in the user's language: the error its write got, whether the disk
// was full from the start or filled up midway, and the earlier file stays.
class FailedSaveTest : public QObject {
    Q_OBJECT

private slots:
    void a_save_the_disk_cannot_take_gives_the_systems_reason_and_keeps_the_earlier_file_data();
    void a_save_the_disk_cannot_take_gives_the_systems_reason_and_keeps_the_earlier_file();
};

void FailedSaveTest::a_save_the_disk_cannot_take_gives_the_systems_reason_and_keeps_the_earlier_file_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("years");
    QTest::addColumn<qint64>("room");  // bytes left on the disk
    QTest::addColumn<Save>("save");
    QTest::addColumn<QString>("said");  // %1 the path, %2 the reason
    const Save table = [](TForm1 &form, const QString &path) { return grid(form)->SaveToFile(path); };
    const Save picture = [](TForm1 &form, const QString &path) { return widget<TChart>(form, "Chart1")->SaveAs(path); };
    const Save report = [](TForm1 &form, const QString &path) { return form.SaveReport(path); };
    const QString table_said = QStringLiteral("Не удалось сохранить таблицу в «%1»: %2.");
    const QString picture_said = QStringLiteral("Не удалось сохранить график в файл «%1»: %2.");
    const QString report_said = QStringLiteral("Не удалось сохранить отчёт в «%1»: %2.");
    constexpr qint64 page = 4096;
    // The files take about 80 bytes (3 years), 1.6 MB (100,000 years), and for
    // the default run 9 KB (PNG), 68 KB (SVG, written at once as it ends) and 41 KB (PDF).
    QTest::newRow("a short table onto a full disk") << "t.csv" << "3" << qint64{0} << table << table_said;
    QTest::newRow("a long table filling the disk") << "t.csv" << "100000" << 4 * page << table << table_said;
    QTest::newRow("a PNG picture onto a full disk") << "g.png" << "1000" << qint64{0} << picture << picture_said;
    QTest::newRow("a PNG picture filling the disk") << "g.png" << "1000" << page << picture << picture_said;
    QTest::newRow("an SVG picture onto a full disk") << "g.svg" << "1000" << qint64{0} << picture << picture_said;
    QTest::newRow("an SVG picture filling the disk") << "g.svg" << "1000" << 8 * page << picture << picture_said;
    QTest::newRow("a report onto a full disk") << "r.pdf" << "1000" << qint64{0} << report << report_said;
    QTest::newRow("a report filling the disk") << "r.pdf" << "1000" << 4 * page << report << report_said;
}

void FailedSaveTest::a_save_the_disk_cannot_take_gives_the_systems_reason_and_keeps_the_earlier_file() {
    QFETCH(QString, name);
    QFETCH(QString, years);
    QFETCH(qint64, room);
    QFETCH(Save, save);
    QFETCH(QString, said);
    auto *form = qobject_cast<TApplication *>(QCoreApplication::instance())->CreateForm<TForm1>();
    // Rate and inflation alike: a run of any length, its sums all 10000,00.
    run(*form, {"10000", years, "7", "7"});
    FullFileSystem disk(name, "earlier", room);
    SKIP_UNLESS_MOUNTED(disk);
    ReportReader reader;

    QVERIFY(!TApplication::guard([&] { save(*form, disk.path(name)); }));

    QCOMPARE(reader.reports.size(), 1);
    // The C library's words for a full disk, in the locale the test runs under.
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    QCOMPARE(reader.reports.first().text, said.arg(disk.path(name), reason));
    QCOMPARE(disk.contents(name), "earlier");
    QCOMPARE(disk.files(), (QStringList{"filler", name}));
}

COMPONENT_TEST_MAIN(FailedSaveTest)
#include "failed_save_test.moc"
