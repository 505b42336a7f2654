#pragma once
#include "base/Color.h"
#include "fonts/core/FontFamilyTable.h"
#include "fonts/core/FontRules.h"

#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class BitmapFontFace;
class QLabel;

// The font chooser of the font panel: one entry per installed family, each
// drawn as its name in the list's font and then "(name)" in a 9-point font
// of its own, made once when the entry is added, with a mark before scalable
// outline ("TrueType") fonts. It also adds the font files of a folder tree
// for as long as the list lives.
class FontListBox : public QComboBox {
    Q_OBJECT
public:
    explicit FontListBox(QWidget* parent = nullptr);
    ~FontListBox() override;

    // Adds every family not listed yet.
    void EnumInstalledFonts();
    void ScanFontDirectory(const QString& dir);
    bool AddUserFont(const QString& path);
    int SelectFontByName(const QString& name);
    bool GetSelectedLogFont(LogFont* out) const;
    std::uint32_t GetSelectedFontType() const;
    // The Windows bitmap font behind the selected entry, drawn through
    // FreeType; null for every font Qt draws itself.
    std::shared_ptr<BitmapFontFace> SelectedBitmapFace() const;
    void SetStatusWindow(QLabel* status);

    const QStringList& AddedFontFiles() const { return m_addedFiles; }
    int EntryIndex(const QString& name) const { return m_table.Find(name); }
    std::uint32_t EntryType(int index) const { return m_table.At(index).type; }
    const QFont& EntryFont(int index) const;
    // Draws entry `index` (negative: an empty selection field) into `rect`.
    void DrawItem(QPainter& p, const QRect& rect, int index, bool selected, bool disabled) const;
    int ItemHeight() const;

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct FontItem {
        QFont font;
        LogFont logFont;
        std::shared_ptr<BitmapFontFace> bitmap;
        QImage bitmapSample;  // "(name)" drawn once through FreeType
    };
    void AddEntry(const QString& family, std::uint32_t type,
                  std::shared_ptr<BitmapFontFace> bitmap);
    void PaintFrame(QPainter& p) const;

    Color m_backColor = 0xFFFFFF;
    Color m_selectColor = 0xF5E6E6;
    QColor m_textColor;
    QColor m_grayTextColor;
    QColor m_frameColor;
    QColor m_disabledFrameColor;
    int m_arrowWidth = 16;
    bool m_droppedDown = false;
    QPointer<QLabel> m_statusWindow;
    QImage m_trueTypeMark;
    QImage m_arrows[3];
    FontFamilyTable m_table;
    std::vector<FontItem> m_items;  // parallel to m_table
    QStringList m_addedFiles;
    std::vector<int> m_appFontIds;
    std::map<QString, std::shared_ptr<BitmapFontFace>> m_bitmapFaces;  // by family, lower case
};
