// The views of the shell that the paint dispatcher draws: the worksheet view (WindowView), which
// takes the place of the 1D view while it is active, and the CSA powder pattern, drawn over every
// view while its display is on. The shell installs its painters at start-up; a painter left null
// draws nothing, as while the shell has not built that view.
#pragma once

#include "platform/dc.h"

struct view_context;

struct shell_view_painters {
    // The worksheet view: its computation, then its painter.
    void (*window_view_calc)() = nullptr;
    void (*window_view_paint)(const view_context& view, DC& dc, int width, int height) = nullptr;
    // The CSA powder pattern; called on every paint, it draws only while its display is on.
    void (*paint_CSA)(const view_context& view, DC& dc, int width, int height) = nullptr;
};

// Installs the shell's painters (all of them: a member left null draws nothing).
void install_shell_view_painters(const shell_view_painters& painters);
const shell_view_painters& shell_views();
