#pragma once
#include "base/Color.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

// Something that shows a slot's colour (the panel's user colour cells).
class SlotCellView {
public:
    virtual ~SlotCellView() = default;
    virtual void SetColor(const Color& color, int redraw) = 0;
    // The slot's number and colour (none when empty) after every change,
    // for what the cell tells a screen reader.
    virtual void SetSlotState(int /*number*/, std::optional<Color> /*color*/) {}
};

// One of the colour pick panel's ten stored colours. Only dirty slots (set,
// loaded or cleared during the run) are written back, so a slot the user
// never touched keeps whatever another copy of the program wrote there.
class UserColorSlot {
public:
    // The key of slot `keyNumber` is "Custom%02d" of it.
    explicit UserColorSlot(int keyNumber) : m_keyNumber(static_cast<unsigned char>(keyNumber)) {}
    virtual ~UserColorSlot() = default;
    UserColorSlot(const UserColorSlot&) = delete;
    UserColorSlot& operator=(const UserColorSlot&) = delete;

    // Where LoadFromIni and SaveToIni read and write (file path and section).
    static void SetSettings(const QString& path, const QString& section);

    void SetCell(SlotCellView* cell);
    SlotCellView* Cell() const { return m_cell; }

    void SetColor(const Color& color, int redraw);
    void Clear();
    void LoadFromIni();
    void SaveToIni();

    int KeyNumber() const { return m_keyNumber; }
    QString KeyName() const;
    Color GetColor() const { return m_color; }
    bool HasColor() const { return m_hasColor; }
    bool IsDirty() const { return m_dirty; }

private:
    void TellCell();

    unsigned char m_keyNumber;
    Color m_color = kNoColor;
    SlotCellView* m_cell = nullptr;
    bool m_hasColor = false;
    bool m_dirty = false;
};

// A panel's slots, numbered 1 to N.
template <std::size_t N>
std::array<UserColorSlot, N> MakeUserColorSlots()
{
    return []<std::size_t... I>(std::index_sequence<I...>)
    {
        return std::array<UserColorSlot, N>{UserColorSlot(static_cast<int>(I) + 1)...};
    }
    (std::make_index_sequence<N>{});
}

// Look of an empty slot's cell.
inline constexpr Color kEmptySlotLook = MakeColor(230, 230, 230);
