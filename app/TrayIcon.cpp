#include "app/TrayIcon.h"

#include "res/Artwork.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWidget>

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {}

TrayIcon::~TrayIcon() { RemoveIcon(); }

void TrayIcon::AddIcon(QWidget*, const QString& tip, int id)
{
    // A tip longer than the 63 characters of the original record is cut.
    m_tip = tip.left(63);
    m_id = id;
    // On Wayland a tray icon is a StatusNotifierItem, which Qt makes only
    // while a host is there; an icon made without one falls back to the
    // X11 tray, which Wayland has not (and Qt warns of a missing signal).
    if (!m_icon && QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
        !QSystemTrayIcon::isSystemTrayAvailable())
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
