// The calculator's start-up: the application, its title, the main window
// (which runs the projection once before it is shown), then the event loop
// until the window closes.

#include <QIcon>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "components/accessible/accessible_factories.h"
#include "components/app/tapplication.h"
#include "main_window/Unit1.h"
#include "main_window/qt_text.h"
#include "main_window/state_report.h"
#include "version/version.h"

namespace {

constexpr std::string_view usage =
    "usage: mirtal [Qt options] [--help] [--version]\n"
    "\n"
    "Opens the bank-deposit calculator's window: from a start sum, a number of years,\n"
    "a yearly interest rate and a yearly inflation rate it shows every year's balance\n"
    "as a table and as a line chart. mirtal-table prints the same table without a\n"
    "window, for scripts and machines without a display.\n"
    "  --help     print this text\n"
    "  --version  print the program's version\n"
    "Qt's own options work too, for example -platform offscreen or -style fusion.\n"
    "Exit status: 0 when the window is closed, 1 when no display could be opened.\n";

constexpr int no_display = 1;

// Qt's messages while the application opens its display. Where no display can
// be opened, Qt's platform plugin ends the program with a fatal message after
// a few lines of its own; one line of ours says it instead.
struct HeldMessage {
    QtMsgType type;
    const char *file, *function, *category;  // Qt's static texts
    int line;
    QString text;
};
std::vector<HeldMessage> held_messages;
QtMessageHandler qt_message_handler = nullptr;

void hold_message(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        const bool none_set = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        std::fprintf(stderr, "mirtal: %s, so the window cannot open; mirtal-table prints the same table without one.\n",
                     none_set ? "no display is available (DISPLAY is not set)" : "the display could not be opened");
        std::_Exit(no_display);
    }
    held_messages.push_back({type, context.file, context.function, context.category, context.line, text});
}

void hold_qt_messages() { qt_message_handler = qInstallMessageHandler(hold_message); }

// The display is open: the messages held go out as Qt would have written them.
void release_qt_messages() {
    qInstallMessageHandler(qt_message_handler);
    for (const HeldMessage &m : held_messages)
        qt_message_handler(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
    held_messages.clear();
}

}  // namespace

int main(int argc, char *argv[]) {
    // Answered before the application starts, so that they need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") {
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            return 0;
        }
        if (std::string_view(argv[i]) == "--version") {
            std::printf("mirtal %.*s\n", static_cast<int>(version::text.size()), version::text.data());
            return 0;
        }
    }
    hold_qt_messages();
    TApplication Application(argc, argv);
    release_qt_messages();
    install_accessible_factories();
    Application.setTitle(QStringLiteral("Мирталь"));
    Application.setApplicationVersion(qstring_of(version::text));
    // The installed desktop entry and icon share this id (desktop/); the desktop
    // finds the window's entry by it under Wayland.
    Application.setDesktopFileName(QStringLiteral("io.github.mirtal.Mirtal"));
    Application.setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.mirtal.Mirtal")));
    TForm1 *Form1 = Application.CreateForm<TForm1>();
    const StateReport state_report(Application, *Form1);
    Form1->show();
    return Application.exec();
}
