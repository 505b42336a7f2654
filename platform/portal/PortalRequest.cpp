#include "platform/portal/PortalRequest.h"

#include <QRandomGenerator>

namespace portal {

namespace {

QString HandlePath(const QDBusConnection& bus, const QString& kind, const QString& token)
{
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPath + QLatin1Char('/') + kind + QLatin1Char('/') + sender + QLatin1Char('/') + token;
}

}  // namespace

QString NewToken()
{
    return QStringLiteral("huelet%1").arg(QRandomGenerator::global()->generate());
}

QString RequestPath(const QDBusConnection& bus, const QString& token)
{
    return HandlePath(bus, QStringLiteral("request"), token);
}

QString SessionPath(const QDBusConnection& bus, const QString& token)
{
    return HandlePath(bus, QStringLiteral("session"), token);
}

}  // namespace portal
