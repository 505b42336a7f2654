#pragma once
// What every request to the desktop portal shares: its names on the bus,
// the token we choose for a request and the object path the answer comes on.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace portal {

inline const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// A token of ours for a request or a session ("huelet" and a random number).
QString NewToken();

// The request's object path is known before the call: the portal builds it
// from our bus name and the token we choose, so the signal can be awaited
// before the answer could possibly arrive.
QString RequestPath(const QDBusConnection& bus, const QString& token);

// The same for a session's handle.
QString SessionPath(const QDBusConnection& bus, const QString& token);

}  // namespace portal
