#pragma once
// Unix-domain stream sockets for the single-instance channel, in plain POSIX:
// the channel is a few short messages, and QtNetwork (with the Kerberos and
// proxy libraries behind it) was the largest thing a start loaded for them.
// Every wait is bounded; every descriptor is close-on-exec.
#include <QByteArray>
#include <QString>

// Whether `path` fits a local socket's address (107 bytes).
bool FitsLocalAddress(const QString& path);

// Connects to the socket at `path`, trying again while its listener's queue
// is full, for at most `timeoutMs`. -1 when nothing listens there (or the
// time ran out); else a blocking descriptor the caller closes.
int ConnectLocal(const QString& path, int timeoutMs);

// Listens at `path` (which must not exist) with a queue of `backlog`
// connections not yet accepted, the socket file readable and
// writable by this user alone. -1 on failure; else a non-blocking
// descriptor.
int ListenLocal(const QString& path, int backlog);

// Writes all of `bytes`, each wait for room at most `timeoutMs`.
bool SendAll(int fd, QByteArrayView bytes, int timeoutMs);

// Reads up to a newline (included), at most `maxBytes`, within `timeoutMs`;
// empty when the peer closed first, the time ran out or the line is longer.
QByteArray ReceiveLine(int fd, int maxBytes, int timeoutMs);
