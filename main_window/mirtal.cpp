// The calculator's start-up: the application, its title, the main window
// (which runs the projection once before it is shown), then the event loop
// until the window closes.

#include "components/tapplication.h"
#include "main_window/Unit1.h"
#include "main_window/state_report.h"

int main(int argc, char *argv[]) {
    TApplication Application(argc, argv);
    Application.setTitle(QStringLiteral("Мирталь"));
    TForm1 *Form1 = Application.CreateForm<TForm1>();
    const StateReport state_report(Application, *Form1);
    Form1->show();
    return Application.exec();
}
