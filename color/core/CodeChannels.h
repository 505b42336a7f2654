#pragma once
#include "base/Color.h"
#include "color/core/CodeChannel.h"
#include "color/core/CodeStyle.h"
#include "color/core/ColorSpace.h"
#include "color/core/ColorSpaceCss.h"

#include <cstddef>
#include <optional>
#include <string_view>

// Longest text of one channel ("-128.00", "0.4520", "359.99").
inline constexpr int kCodeChannelMax = 8;

// One colour's numbers, each space worked out at most once whatever a line
// asks of it.
class CodeValues {
public:
    CodeValues() = default;
    explicit CodeValues(Color color) : m_color(color) {}
    // Works out the spaces the lines of a run of colours will ask for, one
    // stage at a time over the whole run (all Lab, then all LCh, ...): the
    // colours' short chains of arithmetic then run side by side instead of
    // one long chain after another.
    static void PrepareRun(CodeValues* run, std::size_t count, bool lab, bool lch, bool oklab,
                           bool oklch);
    Color color() const { return m_color; }
    int Red() const { return RedOf(m_color); }
    int Green() const { return GreenOf(m_color); }
    int Blue() const { return BlueOf(m_color); }
    const LabValues& Lab()
    {
        if (!m_lab)
            m_lab = RgbToLab(Red(), Green(), Blue());
        return *m_lab;
    }
    const LchValues& Lch()
    {
        if (!m_lch)
            m_lch = LabToLch(Lab());
        return *m_lch;
    }
    const LabValues& Oklab()
    {
        if (!m_oklab)
            m_oklab = RgbToOklab(Red(), Green(), Blue());
        return *m_oklab;
    }
    const LchValues& Oklch()
    {
        if (!m_oklch)
            m_oklch = LabToLch(Oklab());
        return *m_oklch;
    }
    const HsiText& Hsi()
    {
        if (!m_hsi)
            m_hsi = HsiTextValues(Red(), Green(), Blue());
        return *m_hsi;
    }
    const CmyText& Cmy()
    {
        if (!m_cmy)
            m_cmy = CmyTextValues(Red(), Green(), Blue());
        return *m_cmy;
    }

private:
    Color m_color = 0;
    std::optional<LabValues> m_lab, m_oklab;
    std::optional<LchValues> m_lch, m_oklch;
    std::optional<HsiText> m_hsi;
    std::optional<CmyText> m_cmy;
};

// Writes the channel's text at `out` (room for kCodeChannelMax), returns its end.
char* PutCodeChannel(char* out, CodeChannel channel, CodeValues& values);
// Writes `style`'s text as its row in kCodeStyles says (room for
// kCodeTextMax), returns its end; no terminator.
char* PutCodeStyle(char* out, CodeStyle style, CodeValues& values);
// The same, terminated; returns its length.
std::size_t FormatCodeText(CodeValues& values, CodeStyle style, char* out);
