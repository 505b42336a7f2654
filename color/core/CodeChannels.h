#pragma once
#include "base/Color.h"
#include "color/core/CodeStyle.h"
#include "color/core/ColorSpaceCss.h"

#include <cstddef>
#include <optional>
#include <string_view>

// The single numbers of the code styles, each as a template field writes it:
// {r} is "18", {hslS} "65.4", {okH} "251.17".
enum class CodeChannel {
    R, G, B, Rx, Gx, Bx,
    HsiH, HsiS, HsiI, CmyC, CmyM, CmyY,
    HslH, HslS, HslL, HwbH, HwbW, HwbB,
    LabL, LabA, LabB, LchL, LchC, LchH,
    OkL, OkA, OkB, OkC, OkH,
};

struct CodeChannelInfo {
    CodeChannel channel;
    const char* name;  // the field's name inside the braces
};

inline constexpr CodeChannelInfo kCodeChannels[] = {
    {CodeChannel::R, "r"},        {CodeChannel::G, "g"},        {CodeChannel::B, "b"},
    {CodeChannel::Rx, "rx"},      {CodeChannel::Gx, "gx"},      {CodeChannel::Bx, "bx"},
    {CodeChannel::HsiH, "hsiH"},  {CodeChannel::HsiS, "hsiS"},  {CodeChannel::HsiI, "hsiI"},
    {CodeChannel::CmyC, "cmyC"},  {CodeChannel::CmyM, "cmyM"},  {CodeChannel::CmyY, "cmyY"},
    {CodeChannel::HslH, "hslH"},  {CodeChannel::HslS, "hslS"},  {CodeChannel::HslL, "hslL"},
    {CodeChannel::HwbH, "hwbH"},  {CodeChannel::HwbW, "hwbW"},  {CodeChannel::HwbB, "hwbB"},
    {CodeChannel::LabL, "labL"},  {CodeChannel::LabA, "labA"},  {CodeChannel::LabB, "labB"},
    {CodeChannel::LchL, "lchL"},  {CodeChannel::LchC, "lchC"},  {CodeChannel::LchH, "lchH"},
    {CodeChannel::OkL, "okL"},    {CodeChannel::OkA, "okA"},    {CodeChannel::OkB, "okB"},
    {CodeChannel::OkC, "okC"},    {CodeChannel::OkH, "okH"},
};

std::optional<CodeChannel> FindCodeChannel(std::string_view name);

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
    static void PrepareRun(CodeValues* run, std::size_t count, bool lab, bool lch, bool oklab, bool oklch);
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

private:
    Color m_color = 0;
    std::optional<LabValues> m_lab, m_oklab;
    std::optional<LchValues> m_lch, m_oklch;
};

// Writes the channel's text at `out` (room for kCodeChannelMax), returns its end.
char* PutCodeChannel(char* out, CodeChannel channel, CodeValues& values);
// The three numbers of a CSS style between its parentheses ("0.3192 0.0725
// 251.17", "210.0 65.4% 20.4%"), each as its channel's field writes it.
char* PutCssNumbers(char* out, CodeStyle style, CodeValues& values);
