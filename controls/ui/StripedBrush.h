#pragma once
#include <QBrush>

// The striped background behind the panels and several windows (bitmap 139:
// 8 x 8, rows alternately RGB(232,232,232) and RGB(250,250,250)).
QBrush StripedBrush();
