#pragma once
#include <QRect>
#include <QString>

// Opens a web address or file with the desktop's handler; false when none took it.
bool OpenAddress(const QString& address);
// The primary screen less panels and docks (_NET_WORKAREA), in screen pixels.
QRect GetWorkArea();
// Hands freed heap memory back to the system (malloc_trim where the C
// library has it; nothing otherwise).
void TrimWorkingSet();
