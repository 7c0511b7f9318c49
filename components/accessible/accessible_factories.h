#pragma once

// Installs the factories that give screen readers their view of our widgets:
// a top-level plain widget (the form) is a window, a TPanel a panel, a
// TPageControl's stack of pages a pane, a TEdit a text field
// (edit_accessible.h), a TChart a chart (chart_accessible.h), a TStringGrid a
// table (grid_accessible.h).
// Once, however often called. The program's entry and the test mains call it
// right after the application object is made, before any widget's interface
// is asked for (Qt keeps an interface once made).
void install_accessible_factories();
