#pragma once
#include <QWidget>

class CMainDialog;

// Stands in for a tool panel whose subsystem is not built yet: the panel's
// size and striped background, and the bottom-row rule of the real panel
// (the colour pick panel shows the colour-code line while it is shown, the
// font panel its status line).
class CPlaceholderPanel : public QWidget {
    Q_OBJECT
public:
    CPlaceholderPanel(CMainDialog* main, const char* name);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowBottomLine(bool show);

    CMainDialog* m_main;
};
