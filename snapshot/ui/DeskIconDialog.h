#pragma once
#include <QDialog>
#include <QRect>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>

#include "snapshot/core/DeskIconFile.h"

class IconListView;
class DeskHookPort;
class QLabel;
class QPushButton;

// "Desktop Icon Snapshot": lists the icons of the snapshot file with their
// positions, the icon count and the file's date, and has the desktop hook
// library save the desktop's icon positions to the file or put them back.
// Modeless; it hides and shows with the main window and deletes itself when
// closed, clearing its owner's open flag.
class DeskIconDialog : public QDialog {
    Q_OBJECT
public:
    // `openFlag` (may be null) is set to 0 when the window goes away.
    // `buttonRect` is where the closing outline travels to.
    DeskIconDialog(int* openFlag, QWidget* owner, const QRect& buttonRect = {});
    ~DeskIconDialog() override;

    // Reads the snapshot file into the list, the count line and the date line.
    void LoadSnapshot();
    // WM_DESKHOOK_READY: hands the path and the command to the hook window.
    int OnDeskHookReady(unsigned long wParam);
    // WM_DESKHOOK_DONE: non-zero reloads the snapshot (result 1); zero does nothing (result 0).
    int OnDeskHookDone(unsigned long wParam, long lParam);
    void OnSave();
    void OnRestore();

    QPushButton* SaveButton() const { return m_save; }
    QPushButton* RestoreButton() const { return m_restore; }
    IconListView* IconList() const { return m_list; }
    QLabel* CountLine() const { return m_count; }
    QLabel* DateLine() const { return m_date; }
    QString SnapshotPath() const { return QString::fromUtf8(m_path.data()); }
    std::uint16_t PendingCommand() const { return m_command; }

    // How the outline travels between the owner's button and this window
    // (`opening` false: back to the button); replaces the plain outline to
    // the button rectangle given at construction.
    using OutlineAnimation = std::function<void(bool opening, const QRect& windowRect)>;
    void SetOutlineAnimation(OutlineAnimation animate) { m_animate = std::move(animate); }

    // Where the window's messages to the user go; a message box unless set
    // (tests collect them instead).
    static void SetMessageSink(std::function<void(const QString&)> sink);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Start(std::uint16_t command);
    void BackToIdle();
    void GiveUp();
    void Tell(const QString& text);

    int* m_openFlag;
    std::array<char, kSnapshotPathSize> m_path{};
    std::uint16_t m_command = 0;
    unsigned long m_desktopWindow = 0;
    QRect m_buttonRect;
    OutlineAnimation m_animate;
    bool m_handedOver = false;
    DeskHookPort* m_port;
    QTimer m_giveUp;
    QPushButton* m_restore;
    QPushButton* m_save;
    QLabel* m_count;
    IconListView* m_list;
    QLabel* m_date;
    // Told before the window was on the screen: a box opened then lands
    // beneath the window the window manager maps after it.
    QStringList m_untold;
};
