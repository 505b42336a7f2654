#pragma once
// Who may talk over the desktop hook protocol. Any X client can send a client
// message to any window and replace any window's property, and the hook
// window's title is known to all; so the program and the hook window it
// started share a key that never leaves the process, and every message
// between them carries a seal made with it in the two longs the protocol
// leaves unused (the message, wParam and lParam stay where they were). The
// seal of WM_COPYDATA covers the path block, so a block replaced on its way
// through the property is refused. Plain C++, no X, so it can be fuzzed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

using DeskHookKey = std::array<unsigned char, 16>;

// A fresh key from the kernel's random source; nothing when none can be had.
std::optional<DeskHookKey> MakeDeskHookKey();

// The five 32-bit fields of a client message: {message, wParam, lParam, seal low, seal high}.
using DeskHookFields = std::array<std::uint32_t, 5>;

// `message`, `wParam` and `lParam` with their seal; for WM_COPYDATA the seal
// also covers the `size` bytes of the path block.
DeskHookFields SealDeskHookMessage(const DeskHookKey& key, std::uint32_t message,
                                   std::uint32_t wParam, std::uint32_t lParam,
                                   const unsigned char* block = nullptr, std::size_t size = 0);
// True when `fields` carry the seal `key` gives them (and `block` for WM_COPYDATA).
bool IsSealedDeskHookMessage(const DeskHookKey& key, const DeskHookFields& fields,
                             const unsigned char* block = nullptr, std::size_t size = 0);

// The snapshot path in a WM_COPYDATA block (dwData 1000, cbData 260, then the
// zero-terminated absolute path); nothing for any other block.
std::optional<std::string> ParseDeskHookPathBlock(const unsigned char* block, std::size_t size);
