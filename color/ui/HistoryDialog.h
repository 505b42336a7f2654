#pragma once
#include "base/Color.h"
#include "color/core/ColorHistory.h"

#include <QDialog>
#include <QString>

class HistoryList;
class QPushButton;
class QScrollArea;

// The "Colour History" tool window: the history kept in the settings file
// as swatches with their hex codes, most recent first. A click makes a
// colour the current one (colorChosen), a right click removes it; "Export..."
// saves it as a palette file, "Clear" empties it once the user agrees. Every
// change goes to the settings file at once, read anew first, so that picks
// from the command line are not lost. It hides and shows with the main window.
class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    HistoryDialog(const QString& settingsPath, QWidget* parent);
    ~HistoryDialog() override;

    // Shows the history as the settings file holds it now.
    void Reload();

    HistoryList* List() const { return m_list; }
    QPushButton* ExportButton() const { return m_export; }
    QPushButton* ClearButton() const { return m_clear; }

    void OnRemove(int index);
    void OnClear();
    void OnExport();

signals:
    void colorChosen(Color color);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Saves `history`, says so when it cannot, and shows it.
    void Store(const ColorHistory& history);

    QString m_settingsPath;
    ColorHistory m_history;
    HistoryList* m_list;
    QScrollArea* m_scroll;
    QPushButton* m_export;
    QPushButton* m_clear;
};
