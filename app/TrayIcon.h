#pragma once
#include "res/ArtworkIds.h"
#include <QObject>
#include <QString>

class QSystemTrayIcon;
class QWidget;

// The main window's one notification-area icon. The id of the last add (194
// at start, 195 after the tray host came back) and the tip stay for every
// later call; the icon leaves the tray when the object goes.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    static constexpr int kIconShown = art::kTrayShownIcon;
    static constexpr int kIconHidden = art::kTrayHiddenIcon;

    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    void AddIcon(QWidget* owner, const QString& tip, int id);
    void SetIcon(int iconId);
    void RemoveIcon();

    int Id() const { return m_id; }
    QString Tip() const { return m_tip; }
    bool IsAdded() const;
    QSystemTrayIcon* Icon() const { return m_icon; }

signals:
    void rightClicked();
    void doubleClicked();

private:
    QSystemTrayIcon* m_icon = nullptr;
    int m_id = 0;
    int m_iconId = 0;
    QString m_tip;
};
