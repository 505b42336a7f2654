#pragma once
#include <QKeyEvent>

// Enter and Esc close no window of the program (a dialog would take them for
// OK and Cancel): a window's keyPressEvent hands each key here first, and
// stops when it was swallowed.
inline bool SwallowEnterAndEsc(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: event->accept(); return true;
    default: return false;
    }
}
