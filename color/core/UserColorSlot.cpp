/*
 * Backs one stored user colour with a key in a settings file and mirrors every change to an
 * optional cell view. The file path and section are shared by all slots through function-local
 * statics set by SetSettings; an empty path falls back to SettingsFilePath. SetColor and Clear
 * mark the slot dirty, so SaveToIni writes only slots changed during the run. LoadFromIni goes
 * through SetColor, so a slot it loads becomes dirty too.
 */
#include "color/core/UserColorSlot.h"

#include "settings/DataDirectory.h"
#include "settings/ProfileIni.h"

namespace {

QString& SlotFile()
{
    static QString path;
    return path;
}

QString SlotFilePath() { return SlotFile().isEmpty() ? SettingsFilePath() : SlotFile(); }

QString& SlotSection()
{
    static QString section = QStringLiteral("USERDEFCOLOR");
    return section;
}

}  // namespace

void UserColorSlot::SetSettings(const QString& path, const QString& section)
{
    SlotFile() = path;
    SlotSection() = section;
}

QString UserColorSlot::KeyName() const
{
    // Two digits with a leading zero: slot 3 is "Custom03".
    return QStringLiteral("Custom%1").arg(m_keyNumber, 2, 10, QLatin1Char('0'));
}

void UserColorSlot::SetCell(SlotCellView* cell)
{
    m_cell = cell;
    // Sends the current state at once, so a cell attached after a load shows the loaded colour.
    TellCell();
}

void UserColorSlot::TellCell()
{
    if (m_cell)
        m_cell->SetSlotState(m_keyNumber,
                             m_hasColor ? std::optional<Color>(m_color) : std::nullopt);
}

void UserColorSlot::SetColor(const Color& color, int redraw)
{
    m_color = color;
    m_dirty = true;
    m_hasColor = true;
    if (m_cell)
        m_cell->SetColor(color, redraw);
    TellCell();
}

void UserColorSlot::Clear()
{
    m_dirty = true;
    m_hasColor = false;
    m_color = kNoColor;
    if (m_cell)
        m_cell->SetColor(kEmptySlotLook, 1);
    TellCell();
}

void UserColorSlot::LoadFromIni()
{
    const unsigned value = ReadIniInt(SlotSection(), KeyName(), kNoColor, SlotFilePath());
    // A missing key reads as kNoColor and leaves the slot empty and not dirty.
    if (value != kNoColor)
        SetColor(value, 1);
}

void UserColorSlot::SaveToIni()
{
    if (!m_dirty)
        return;
    WriteIniString(SlotSection(), KeyName(), QString::number(m_color), SlotFilePath());
}
