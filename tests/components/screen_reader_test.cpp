// What a screen reader finds of a window built of our components, and the
// events it is told, without the accessibility bus: the window a window,
// named by its caption and active while it is, and nothing in it a window; a
// panel a panel, never the frame a reader takes for the window; a field its
// caption and its whole text, its characters selected as a reader asks; the
// chart's marked point its focused child, named as the readout.

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>
// To switch accessibility on, as a screen reader attached does.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "component_test.h"
#include "components/chart/tchart.h"
#include "components/controls/tedit.h"
#include "components/controls/tlabel.h"
#include "components/chart/tlineseries.h"
#include "components/controls/tpagecontrol.h"
#include "components/controls/tpanel.h"
#include "components/grid/tstringgrid.h"
#include "components/controls/ttabsheet.h"

namespace {

// The events sent while accessibility is on, as a reader is told them.
struct Told {
    QAccessible::Event type;
    QAccessibleInterface *about;
    bool active_changed;
};
QList<Told> told;

void listen(QAccessibleEvent *event) {
    const bool active_changed = event->type() == QAccessible::StateChanged &&
                                static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().active;
    told.append({event->type(), event->accessibleInterface(), active_changed});
}

QList<QAccessibleInterface *> focused_after(const std::function<void()> &action) {
    told.clear();
    action();
    QList<QAccessibleInterface *> focused;
    for (const Told &event : told)
        if (event.type == QAccessible::Focus) focused.append(event.about);
    return focused;
}

QAccessibleInterface *reader_view(QObject *object) { return QAccessible::queryAccessibleInterface(object); }

}  // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void the_form_is_a_window_named_by_its_caption_and_active_while_it_is();
    void a_panel_groups_its_fields_and_the_form_is_their_window();
    void nothing_in_the_form_is_a_window();
    void a_page_lies_in_a_plain_pane_never_a_layered_one();
    void a_field_reads_its_caption_and_its_whole_text_data();
    void a_field_reads_its_caption_and_its_whole_text();
    void a_reader_selects_a_fields_characters_from_start_to_end_data();
    void a_reader_selects_a_fields_characters_from_start_to_end();
    void the_keys_mark_a_point_the_reader_hears_as_the_charts_focused_child();

private:
    std::unique_ptr<QWidget> form_;
    TPanel *panel_ = nullptr;
    TEdit *edit_ = nullptr;
    TChart *chart_ = nullptr;
};

void ScreenReaderTest::initTestCase() {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QAccessible::installUpdateHandler(listen);
}

void ScreenReaderTest::cleanupTestCase() {
    QAccessible::installUpdateHandler(nullptr);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
}

// A form as the window's: a caption, a panel holding a captioned field, and a chart.
void ScreenReaderTest::init() {
    form_ = std::make_unique<QWidget>();
    form_->setWindowTitle(QStringLiteral("Сумма для Банка"));
    auto *layout = new QVBoxLayout(form_.get());
    panel_ = new TPanel;
    auto *caption = new TLabel(panel_);
    caption->setText(QStringLiteral("Начальная сумма"));
    edit_ = new TEdit(panel_);
    edit_->move(0, 20);
    caption->setBuddy(edit_);
    panel_->setMinimumHeight(50);
    layout->addWidget(panel_);
    chart_ = new TChart;
    chart_->setAccessibleName(QStringLiteral("График: сумма на счету по годам"));
    chart_->setAccessibleDescription(QStringLiteral("2011–2021"));
    layout->addWidget(chart_);
    form_->resize(400, 400);
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void ScreenReaderTest::cleanup() { form_.reset(); }

void ScreenReaderTest::the_form_is_a_window_named_by_its_caption_and_active_while_it_is() {
    QAccessibleInterface *window = reader_view(form_.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Сумма для Банка"));
    QVERIFY(window->state().active);
    QCOMPARE(window->parent()->role(), QAccessible::Application);

    // A reader learns of the activation from the window's own change of state.
    told.clear();
    auto other = std::make_unique<QWidget>();
    other->show();
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other.get()));
    QVERIFY(!window->state().active);
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QVERIFY(window->state().active);
    QVERIFY(std::any_of(told.cbegin(), told.cend(),
                        [window](const Told &event) { return event.active_changed && event.about == window; }));
}

void ScreenReaderTest::a_panel_groups_its_fields_and_the_form_is_their_window() {
    QCOMPARE(reader_view(panel_)->role(), QAccessible::Grouping);
    // Walking up from the field, as a reader looks for the window it is in,
    // the first window (or border, which AT-SPI also calls a frame) is the form.
    QAccessibleInterface *up = reader_view(edit_)->parent();
    while (up->role() != QAccessible::Window && up->role() != QAccessible::Border) up = up->parent();
    QCOMPARE(up->object(), form_.get());
}

// A reader takes the nearest window up from the focus for the one it is in:
// a page, the chart's viewport or a row of its own as a window would hide the form.
void ScreenReaderTest::nothing_in_the_form_is_a_window() {
    auto *pages = new TPageControl;
    auto *table_page = new TTabSheet;
    pages->addTab(table_page, QStringLiteral("Таблица"));
    pages->addTab(new TTabSheet, QStringLiteral("График"));
    form_->layout()->addWidget(pages);
    const struct {
        const char *what;
        QWidget *widget;
    } inside[] = {{"the page shown", table_page},
                  {"the page behind it", pages->widget(1)},
                  {"the chart's viewport", chart_->viewport()},
                  {"the horizontal scroll bar's container", chart_->horizontalScrollBar()->parentWidget()},
                  {"the vertical scroll bar's container", chart_->verticalScrollBar()->parentWidget()},
                  {"the chart's tool row", chart_->Tools()}};
    for (const auto &[what, widget] : inside) {
        QVERIFY2(widget && widget != chart_ && form_->isAncestorOf(widget), what);
        QVERIFY2(reader_view(widget)->role() != QAccessible::Window, what);
    }
    for (QWidget *widget : form_->findChildren<QWidget *>())
        QVERIFY2(reader_view(widget)->role() != QAccessible::Window, widget->metaObject()->className());
    QCOMPARE(reader_view(form_.get())->role(), QAccessible::Window);
}

void ScreenReaderTest::a_page_lies_in_a_plain_pane_never_a_layered_one() {
    auto *pages = new TPageControl;
    auto *page = new TTabSheet;
    auto *grid = new TStringGrid(page);
    pages->addTab(page, QStringLiteral("Таблица"));
    pages->addTab(new TTabSheet, QStringLiteral("График"));
    form_->layout()->addWidget(pages);
    // A layered pane a reader names on the way into the page, and counts its
    // icons: "layered pane, 0 items" before the table.
    QList<QAccessible::Role> way_up;
    for (QAccessibleInterface *up = reader_view(grid)->parent(); up->object() != pages; up = up->parent())
        way_up.append(up->role());
    QCOMPARE(way_up, (QList<QAccessible::Role>{QAccessible::Client, QAccessible::Pane}));
}

void ScreenReaderTest::a_field_reads_its_caption_and_its_whole_text_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("start sum") << QStringLiteral("10000");
    QTest::newRow("one digit") << QStringLiteral("8");
    QTest::newRow("decimals") << QStringLiteral("1,5");
    QTest::newRow("empty") << QString();
}

void ScreenReaderTest::a_field_reads_its_caption_and_its_whole_text() {
    QFETCH(QString, text);
    edit_->setText(text);
    edit_->clearFocus();
    edit_->setFocus(Qt::TabFocusReason);
    QAccessibleInterface *field = reader_view(edit_);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Начальная сумма"));
    QCOMPARE(field->text(QAccessible::Value), text);
    QVERIFY(field->state().editable);
    QVERIFY(field->state().focused);
    QAccessibleTextInterface *characters = field->textInterface();
    QVERIFY(characters);
    QCOMPARE(characters->characterCount(), text.size());
    QCOMPARE(characters->text(0, characters->characterCount()), text);
    // A reader joins the attribute runs to find what to speak: each must reach the end.
    for (int offset = 0; offset < text.size(); ++offset) {
        int start = -1, end = -1;
        characters->attributes(offset, &start, &end);
        QVERIFY(start <= offset && offset < end);
        QCOMPARE(end, text.size());
    }
    // Entered by Tab, the field's whole text is selected.
    if (!text.isEmpty()) {
        QCOMPARE(characters->selectionCount(), 1);
        int start = -1, end = -1;
        characters->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, static_cast<int>(text.size())));
    }
}

void ScreenReaderTest::a_reader_selects_a_fields_characters_from_start_to_end_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("selected");
    QTest::newRow("inside") << 2 << 4 << QStringLiteral("00");
    QTest::newRow("one character") << 3 << 4 << QStringLiteral("0");
    QTest::newRow("from the first") << 0 << 3 << QStringLiteral("100");
}

// Offsets from the start to one past the end, as AT-SPI gives them: not a
// start and a length, which agree only for a selection from the first character.
void ScreenReaderTest::a_reader_selects_a_fields_characters_from_start_to_end() {
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, selected);
    edit_->setText(QStringLiteral("10000"));
    QAccessibleTextInterface *characters = reader_view(edit_)->textInterface();
    const auto selection = [characters] {
        int from = -1, to = -1;
        characters->selection(0, &from, &to);
        return std::pair(from, to);
    };
    characters->setSelection(0, start, end);
    QCOMPARE(edit_->selectedText(), selected);
    QCOMPARE(characters->selectionCount(), 1);
    QCOMPARE(selection(), std::pair(start, end));
    // Adding a selection replaces the field's one.
    characters->removeSelection(0);
    QCOMPARE(characters->selectionCount(), 0);
    characters->addSelection(start, end);
    QCOMPARE(edit_->selectedText(), selected);
    QCOMPARE(selection(), std::pair(start, end));
}

void ScreenReaderTest::the_keys_mark_a_point_the_reader_hears_as_the_charts_focused_child() {
    for (int year = 2012; year <= 2021; ++year) chart_->Series()->AddXY(year, 10000 * std::pow(1.05, year - 2011));
    chart_->setPointText([](qsizetype index) { return QStringLiteral("Год: %1\nСумма: …").arg(2012 + index); });
    chart_->Redraw();
    QApplication::processEvents();
    chart_->setFocus();
    QAccessibleInterface *chart = reader_view(chart_);
    const int widgets = chart->childCount();
    const auto no_point_focused = [chart] {
        return !chart->focusChild() || chart->focusChild()->role() != QAccessible::ListItem;
    };
    QVERIFY(no_point_focused());

    const struct {
        Qt::Key key;
        QString heard;
    } steps[] = {{Qt::Key_Right, QStringLiteral("Год: 2012, Сумма: …")},
                 {Qt::Key_Right, QStringLiteral("Год: 2013, Сумма: …")},
                 {Qt::Key_End, QStringLiteral("Год: 2021, Сумма: …")}};
    QList<QAccessible::Id> points;
    for (const auto &step : steps) {
        const QList<QAccessibleInterface *> focused = focused_after([&] { QTest::keyClick(chart_, step.key); });
        QCOMPARE(focused.size(), 1);
        QAccessibleInterface *point = focused.first();
        points.append(QAccessible::uniqueId(point));
        QCOMPARE(point->text(QAccessible::Name), step.heard);
        QCOMPARE(point->role(), QAccessible::ListItem);
        QVERIFY(point->state().focused);
        QCOMPARE(point->parent(), chart);
        QCOMPARE(chart->focusChild(), point);
        QCOMPARE(chart->childCount(), widgets + 1);
        QCOMPARE(chart->indexOfChild(point), widgets);
        QCOMPARE(chart->child(widgets), point);
        // Braille still follows the value, and the chart keeps its name and description.
        QVERIFY(std::any_of(told.cbegin(), told.cend(),
                            [](const Told &event) { return event.type == QAccessible::ValueChanged; }));
        QCOMPARE(chart->role(), QAccessible::Chart);
        QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("График: сумма на счету по годам"));
        QCOMPARE(chart->text(QAccessible::Description), QStringLiteral("2011–2021"));
        QCOMPARE(chart->valueInterface()->currentValue(), QVariant(2012.0 + static_cast<double>(chart_->MarkedPoint())));
    }

    // The point the mark left is still there to a reader holding it, reading
    // its own year, no longer focused; the one left before it is gone.
    QAccessibleInterface *left = QAccessible::accessibleInterface(points[1]);
    QVERIFY(left && left->isValid());
    QCOMPARE(left->text(QAccessible::Name), QStringLiteral("Год: 2013, Сумма: …"));
    QCOMPARE(left->parent(), chart);
    QVERIFY(!left->state().focused);
    QVERIFY(!QAccessible::accessibleInterface(points[0]));
    QTest::keyClick(chart_, Qt::Key_Home);
    QVERIFY(!QAccessible::accessibleInterface(points[1]));
    QAccessibleInterface *end = QAccessible::accessibleInterface(points[2]);
    QVERIFY(end && !end->state().focused);
    // With the mark gone, so are the child and every point, to a reader holding one.
    chart_->Series()->Clear();
    QCOMPARE(chart->childCount(), widgets);
    QVERIFY(no_point_focused());
    QVERIFY(!end->isValid());

    // Without the focus, the pointer's mark is told as a value, not as a move of the focus.
    chart_->Series()->AddXY(2012, 1);
    chart_->Series()->AddXY(2013, 2);
    chart_->Redraw();
    edit_->setFocus();
    QVERIFY(focused_after([&] { chart->valueInterface()->setCurrentValue(2013); }).isEmpty());
}

COMPONENT_TEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
