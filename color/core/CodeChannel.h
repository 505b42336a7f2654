#pragma once
#include <optional>
#include <string_view>

// The single numbers of the code styles, each as a template field writes it:
// {r} is "18", {hslS} "65.4", {okH} "251.17".
// clang-format off
enum class CodeChannel {
    R, G, B, Rx, Gx, Bx,
    HsiH, HsiS, HsiI, CmyC, CmyM, CmyY,
    HslH, HslS, HslL, HwbH, HwbW, HwbB,
    LabL, LabA, LabB, LchL, LchC, LchH,
    OkL, OkA, OkB, OkC, OkH,
};
// clang-format on

struct CodeChannelInfo {
    CodeChannel channel;
    const char* name;  // the field's name inside the braces
};

// clang-format off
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
// clang-format on

std::optional<CodeChannel> FindCodeChannel(std::string_view name);
