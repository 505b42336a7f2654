#include "app/TrayIcon.h"

#include "platform/WindowSystem.h"
#include "res/Artwork.h"

#include <QSystemTrayIcon>
#include <QWidget>

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {}

TrayIcon::~TrayIcon() { RemoveIcon(); }

void TrayIcon::AddIcon(QWidget*, const QString& tip, int id)
{
    // A tip longer than the 63 characters of the original record is cut.
    m_tip = tip.left(63);
    m_id = id;
    // Where an icon made without a tray would not show once one comes
    // (Wayland's StatusNotifierItem), it is made only while a tray is there.
    if (!m_icon && !Windowing().TrayIconWaitsForTray() && !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Context)
                        emit rightClicked();
                    else if (reason == QSystemTrayIcon::DoubleClick)
                        emit doubleClicked();
                });
    }
    m_icon->setToolTip(m_tip);
    // Qt will not show an icon without a picture; the caller sets the real
    // one right after.
    if (m_icon->icon().isNull())
        m_icon->setIcon(LoadIconResource(id));
    m_icon->show();
}

void TrayIcon::SetIcon(int iconId)
{
    m_iconId = iconId;
    if (m_icon)
        m_icon->setIcon(LoadIconResource(iconId));
}

void TrayIcon::RemoveIcon()
{
    if (m_icon)
        m_icon->hide();
}

bool TrayIcon::IsAdded() const { return m_icon && m_icon->isVisible(); }
