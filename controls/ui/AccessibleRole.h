#pragma once
#include <QAccessible>

class QWidget;

// Gives a widget of our own drawing the role it plays (a slot is a button,
// the colour well a button, the magnifier a picture) for screen readers;
// without one Qt offers every plain QWidget as a nameless filler. The name
// stays the widget's accessibleName, which its owner keeps up to date.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);
