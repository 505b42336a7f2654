#pragma once
#include "base/Color.h"

#include <QColorDialog>

// The colour dialog with the program's 16 custom colours, read from the
// settings file whenever one is made. Callers save them after OK only.
class CustomColorDialog : public QColorDialog {
    Q_OBJECT
public:
    CustomColorDialog(Color initial, QWidget* parent);

    Color ResultColor() const;

protected:
    void done(int result) override;
};
