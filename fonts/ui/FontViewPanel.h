#pragma once
#include "base/Color.h"
#include "controls/ui/ImageButtonTable.h"
#include "controls/ui/ToolPanel.h"
#include "fonts/core/FontRules.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>

class BigViewerDialog;
class FontListBox;
class ImageButton;
class NumericEdit;
class PreviewEdit;

// The font tool of the main window: a sample text in the font chosen in the
// font list, at a size, style, colours and rendering quality, with "Add Font"
// for a folder tree of font files and the big viewer. The main window's font
// status line learns of every change through the three signals.
class FontViewPanel : public QWidget, public ToolPanel {
    Q_OBJECT
public:
    // Button ids, as menu and tray commands name them.
    enum : int {
        IDC_ADDFONT = 1038,
        IDC_BOLD = 1045,
        IDC_ITALIC = 1046,
        IDC_COLOR = 1047,
        IDC_BACKCOLOR = 1048,
        IDC_UNDERLINE = 1053,
        IDC_PREVIEW = 1059
    };

    explicit FontViewPanel(QWidget* mainWindow);
    ~FontViewPanel() override;

    // Selects "Tahoma" (else the desktop's UI family) and sets the status
    // line and the sample up as for a user's choice. Call once the signals
    // are connected.
    void SetUpControls();

    QWidget* Widget() override { return this; }
    Q_INVOKABLE bool OnCommand(int buttonId) override;
    // The main window's Print Option: 0 Clear Natural, 1 Clear Type,
    // 2 Antialiased, 3 Default; the preview takes it at its next update.
    Q_INVOKABLE void SetPrintQuality(int index) { m_printQuality = index; }
    Q_INVOKABLE void UpdatePreviewFont();

    void OnFontSelChange();
    void ToggleStyle(int index);  // 0 bold, 1 italic, 2 underline
    void OnSizeChanged(int value);
    void OnTextColor();
    void OnBackColor();
    void OnAddFont();
    // Steps of "Add Font" after the folder was chosen.
    void AddFontsFrom(const QString& dir);
    void OnPreview();

    FontListBox* FontList() const { return m_fontList; }
    NumericEdit* SizeEdit() const { return m_sizeEdit; }
    PreviewEdit* Preview() const { return m_preview; }
    ImageButton* Button(int id) const;
    BigViewerDialog* BigViewer() const;
    bool IsBigViewerOpen() const { return m_bBigViewerOpen != 0; }
    Color TextColor() const { return m_textColor; }
    Color BackColor() const { return m_backColor; }
    int PointSize() const { return m_pointSize; }
    int PrintQuality() const { return m_printQuality; }
    // The font last applied to the preview edit and to the big viewer.
    const LogFont& PreviewLogFont() const { return m_previewFont; }
    const LogFont& BigViewerLogFont() const { return m_bigViewerFont; }
    QString LastFontDirectory() const { return m_lastFontDir; }

signals:
    void fontInfoLineShown(bool shown);
    void fontNameText(const QString& text);
    void fontStyleIndicator(int index, bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void ChooseColor(bool background);
    void ApplyColors();
    void OpenBigViewer();
    void CloseBigViewer();
    void RunClosingTransition();

    int m_bBigViewerOpen = 0;
    Color m_textColor = 0;
    Color m_backColor = 0xF5F5F5;
    QRect m_client;
    QRect m_sizeFrame;
    QRect m_previewFrame;
    std::array<int, 3> m_style{};  // bold, italic, underline
    std::uint8_t m_pointSize = 10;
    int m_printQuality = 0;
    LogFont m_previewFont;
    LogFont m_bigViewerFont;
    QString m_lastFontDir;
    QPointer<BigViewerDialog> m_bigViewer;
    ImageButtonTable m_buttons;
    PreviewEdit* m_preview = nullptr;
    NumericEdit* m_sizeEdit = nullptr;
    FontListBox* m_fontList = nullptr;
};
