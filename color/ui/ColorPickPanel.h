#pragma once
#include "base/Color.h"
#include "color/core/PickPanelText.h"
#include "color/core/UserColorSlot.h"
#include "controls/ui/ToolPanel.h"

#include <QBrush>
#include <QPointer>
#include <QWidget>

#include <array>

class ColorWell;
class HistoryDialog;
class ImageButton;
class MagnifierView;
class NumericEdit;
class PickTarget;
class SwatchDialog;
class UserColorCell;
class QLabel;
enum class SwatchKind;

// The colour tool of the main window: the current colour in three numeric
// edits and a big well, picking from the screen with a magnifier, ten user
// colour slots, the colour dialog and the three swatch windows. Every change
// of the current colour is published once (colorChanged); whoever shows the
// colour-code line formats it. Swatch windows dock to the panel's window.
class ColorPickPanel : public QWidget, public ToolPanel {
    Q_OBJECT
public:
    explicit ColorPickPanel(QWidget* parent);
    ~ColorPickPanel() override;

    // Loads the slots and publishes the first colours (black, then white):
    // called once its owner has connected to the signals.
    void SetUpControls();

    void OnPickPoint(const QPoint& screenPoint);
    void SetEditsFromColor(const Color& color);
    // Writes the ten slots to the settings file.
    void SaveUserColors();
    QWidget* Widget() override { return this; }

    bool IsPicking() const { return m_bPicking != 0; }
    void SetPicking(bool picking);
    Color CurrentColor() const;
    int SelectedSlot() const { return m_selectedSlot; }
    UserColorSlot& Slot(int i) { return m_slots[static_cast<std::size_t>(i)]; }

    // The commands of the panel's buttons and cells.
    void OnPick();
    void OnZoomIn();
    void OnZoomOut();
    void OnSelectSlot(int i);
    void OnClearSlot(int i);
    void Deselect();
    void OnColorDialog();
    void ToggleSwatch(SwatchKind kind);
    void DockSwatchWindows();

    // The side of the square a pick reads (1: one pixel), kept in the
    // settings file.
    int SampleSize() const { return m_sampleSize; }
    void SetSampleSize(int size);
    // Puts `color` in front of the colour history (a pick, a code copied).
    void RecordColor(Color color);
    // Opens the "Colour History" window beside the main window, or brings it
    // to the front.
    void ShowHistory();
    HistoryDialog* History() const;

    NumericEdit* Edit(int channel) const { return m_edits[static_cast<std::size_t>(channel)]; }
    ColorWell* Well() const { return m_well; }
    MagnifierView* Magnifier() const { return m_magnifier; }
    UserColorCell* Cell(int i) const { return m_cells[static_cast<std::size_t>(i)]; }
    PickTarget* PickWindow() const { return m_pickTarget; }
    SwatchDialog* Swatch(SwatchKind kind) const;
    QLabel* CoordinatesLabel() const { return m_coords; }
    QLabel* ZoomLabel() const { return m_zoomLabel; }
    ImageButton* PickButton() const { return m_pickButton; }
    // The first and last of the panel's controls in Tab's order.
    QWidget* FirstInTabOrder() const;
    QWidget* LastInTabOrder() const;

signals:
    // The current colour, at every change.
    void colorChanged(Color color);
    // The colour-code line belongs on screen while the panel is shown.
    void codeLineShown(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    void CreateButtons();
    void SetTabOrder();
    void Publish();

    int m_bPicking = 0;
    int m_selectedSlot = kNoSlot;
    bool m_slotsLoaded = false;  // nothing is saved over the file before it was read
    SelectionColorCycle m_selection;
    std::array<UserColorSlot, kSlotCount> m_slots = MakeUserColorSlots<kSlotCount>();
    std::array<UserColorCell*, kSlotCount> m_cells{};
    std::array<NumericEdit*, 3> m_edits{};             // red, green, blue
    std::array<QPointer<SwatchDialog>, 3> m_swatches;  // Adobe, Web, Mac
    QPointer<HistoryDialog> m_history;
    int m_sampleSize = 1;
    PickTarget* m_pickTarget = nullptr;
    ColorWell* m_well = nullptr;
    MagnifierView* m_magnifier = nullptr;
    QLabel* m_coords = nullptr;
    QLabel* m_zoomLabel = nullptr;
    ImageButton* m_pickButton = nullptr;
    std::array<ImageButton*, 3> m_swatchButtons{};  // Adobe, Web, Mac
    std::array<ImageButton*, 2> m_zoomButtons{};    // +, -
    QBrush m_stripes;
};
