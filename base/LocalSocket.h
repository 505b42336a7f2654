#pragma once
// Unix-domain stream sockets in plain POSIX: the single-instance channel and
// the compositors' IPC sockets (sway, Hyprland), a few short messages each.
// QtNetwork, with the Kerberos and proxy libraries behind it, was the
// largest thing a start loaded for them. Every wait is bounded; every
// descriptor is close-on-exec.
#include "base/Descriptor.h"

#include <cstddef>
#include <string>
#include <string_view>

// Whether `path` (in the file system's encoding) fits a local socket's
// address (107 bytes).
bool FitsLocalAddress(std::string_view path);

// Connects to the socket at `path`, trying again while its listener's queue
// is full, for at most `timeoutMs`. -1 when nothing listens there (or the
// time ran out); else a blocking descriptor the caller closes.
int ConnectLocal(std::string_view path, int timeoutMs);

// Listens at `path` (which must not exist) with a queue of `backlog`
// connections not yet accepted, the socket file readable and
// writable by this user alone. -1 on failure; else a non-blocking
// descriptor.
int ListenLocal(std::string_view path, int backlog);

// Writes all of `bytes`, each wait for room at most `timeoutMs`.
bool SendAll(int fd, std::string_view bytes, int timeoutMs);

// Reads up to a newline (included), at most `maxBytes`, within `timeoutMs`;
// empty when the peer closed first, the time ran out or the line is longer.
std::string ReceiveLine(int fd, std::size_t maxBytes, int timeoutMs);

// Reads exactly `size` bytes into `into`, each wait at most `timeoutMs`;
// false when the peer closed first or a wait ran out.
bool ReceiveExactly(int fd, char* into, std::size_t size, int timeoutMs);

// Reads into `into` until the peer closes, `capacity` bytes came or a wait
// of `timeoutMs` ran out; how many bytes came.
std::size_t ReceiveToEnd(int fd, char* into, std::size_t capacity, int timeoutMs);
