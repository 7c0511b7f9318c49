// The calculator's start-up: the application, its title, the main window
// (which runs the projection once before it is shown), then the event loop
// until the window closes.

#include <QIcon>

#include <cstdio>
#include <string_view>

#include "components/tapplication.h"
#include "main_window/Unit1.h"
#include "main_window/state_report.h"
#include "version/version.h"

int main(int argc, char *argv[]) {
    // Answered before the application starts, so that it needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::printf("mirtal %.*s\n", static_cast<int>(version::text.size()), version::text.data());
            return 0;
        }
    }
    TApplication Application(argc, argv);
    Application.setTitle(QStringLiteral("Мирталь"));
    Application.setApplicationVersion(
        QString::fromUtf8(version::text.data(), static_cast<qsizetype>(version::text.size())));
    // The installed desktop entry and icon share this id (desktop/); the desktop
    // finds the window's entry by it under Wayland.
    Application.setDesktopFileName(QStringLiteral("io.github.mirtal.Mirtal"));
    Application.setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.mirtal.Mirtal")));
    TForm1 *Form1 = Application.CreateForm<TForm1>();
    const StateReport state_report(Application, *Form1);
    Form1->show();
    return Application.exec();
}
