#pragma once
#include <QDialog>

class QMenuBar;

// A dialog with a menu bar above its client area. The widgets of the dialog
// live in ClientArea(), whose origin is the client origin below the menu bar.
// F10 opens the menu bar's first menu (then the arrows and Return), as such
// dialogs allow on the original platform; Alt alone where the style allows.
class MenuBarDialog : public QDialog {
    Q_OBJECT
public:
    explicit MenuBarDialog(QWidget* parent = nullptr);
    ~MenuBarDialog() override;

    QMenuBar* MenuBar() const { return m_menuBar; }
    QWidget* ClientArea() const { return m_client; }
    // Fixes the size of the client area below the menu bar.
    void SetClientSize(QSize size);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr;
};
