/*
 * Wraps the Qt colour dialog so it edits the program's custom colour table. The constructor copies
 * the stored table into the dialog's custom slots and sets the starting colour. done() copies the
 * slots back only on OK. Writing the table to disk is left to the caller.
 */
#include "color/ui/ColorDialogEx.h"

#include "color/core/CustomColors.h"

namespace {

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

CustomColorDialog::CustomColorDialog(Color initial, QWidget* parent) : QColorDialog(parent)
{
    setOption(QColorDialog::DontUseNativeDialog);
    // Rereads the table each time a dialog is made, so it shows a table saved by an earlier
    // dialog.
    LoadCustomColors();
    for (int n = 0; n < kCustomColorCount; ++n)
        QColorDialog::setCustomColor(n, ToQColor(CustomColors()[static_cast<std::size_t>(n)]));
    setCurrentColor(ToQColor(initial));
    setWindowTitle(QStringLiteral("Color Picker by Huelet " HUELET_VERSION " Dialogue"));
}

Color CustomColorDialog::ResultColor() const
{
    const QColor c = selectedColor();
    return MakeColor(c.red(), c.green(), c.blue());
}

void CustomColorDialog::done(int result)
{
    // Only OK takes the table the user edited; Cancel leaves ours as it was.
    if (result == QDialog::Accepted) {
        for (int n = 0; n < kCustomColorCount; ++n) {
            const QColor c = QColorDialog::customColor(n);
            CustomColors()[static_cast<std::size_t>(n)] = MakeColor(c.red(), c.green(), c.blue());
        }
    }
    QColorDialog::done(result);
}
