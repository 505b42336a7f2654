#pragma once
#include <QFont>

// The font the dialogs are laid out for: "Tahoma" 8 pt; without it the
// desktop's own family at that size keeps the texts inside their boxes.
QFont DialogFont();
