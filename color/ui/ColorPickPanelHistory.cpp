// The colour pick panel beyond the design: the sample size and the colour
// history with its window.
#include "color/ui/ColorPickPanel.h"

#include "color/core/PickSettings.h"
#include "color/core/SampleArea.h"
#include "color/ui/HistoryDialog.h"
#include "color/ui/MagnifierView.h"
#include "settings/DataDirectory.h"

void ColorPickPanel::SetSampleSize(int size)
{
    // A size that IsSampleSize rejects is ignored, so a bad stored or chosen value leaves the
    // current size.
    if (!IsSampleSize(size))
        return;
    m_sampleSize = size;
    m_magnifier->SetSampleSize(size);
    m_magnifier->update();
}

void ColorPickPanel::RecordColor(Color color)
{
    // A failed write is only logged; an open history window reloads from the file either way.
    if (!::RecordColor(SettingsFilePath(), color))
        qWarning("huelet: cannot write the colour history to %s", qPrintable(SettingsFilePath()));
    if (m_history)
        m_history->Reload();
}

void ColorPickPanel::ShowHistory()
{
    // Made on first use. The window deletes itself on close, which nulls m_history, so the next
    // call makes a new one.
    if (!m_history) {
        m_history = new HistoryDialog(SettingsFilePath(), window());
        connect(m_history, &HistoryDialog::colorChosen, this, &ColorPickPanel::SetEditsFromColor);
    }
    DockSwatchWindows();
    m_history->activateWindow();
}

HistoryDialog* ColorPickPanel::History() const { return m_history.data(); }
