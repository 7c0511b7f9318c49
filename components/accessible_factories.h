#pragma once

// Installs the factories that give screen readers their view of our widgets:
// a top-level plain widget (the form) is a window, a TPanel a panel, a
// TPageControl's stack of pages a pane, a TEdit a text field
// (edit_accessible.h), a TChart a chart (chart_accessible.h), a TStringGrid a
// table (grid_accessible.h).
// Once, however often called. TApplication calls it as it starts, before any
// widget's interface is asked for (Qt keeps an interface once made); a test
// built on a plain QApplication calls it itself.
void install_accessible_factories();
