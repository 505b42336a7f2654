#pragma once

class CMainDialog;
class QWidget;

// The three tool panels are built by their own subsystems; the main window
// only asks for one, with itself as parent, the first time it is shown. Each
// factory lives in its own file so that a subsystem replaces just its own.
QWidget* CreateColorPickPanel(CMainDialog* main);
QWidget* CreateCapturePanel(CMainDialog* main);
QWidget* CreateFontViewPanel(CMainDialog* main);

// An empty panel of the panel size with the striped background, standing in
// for a panel whose subsystem is not built yet.
QWidget* CreatePlaceholderPanel(CMainDialog* main, const char* name);
