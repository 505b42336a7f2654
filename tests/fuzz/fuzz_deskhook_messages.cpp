// The desktop hook window's messages and property payloads, as another X
// client could make them: five 32-bit fields, then a property's bytes. Only
// a message sealed with the key is heard, the path block gives an absolute
// path that fits its buffer or nothing, and a seal made for one block or
// message never passes for another.
#include "platform/DeskHookProtocol.h"
#include "platform/DeskHookSeal.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DeskHookFields fields{};
    const std::size_t head = std::min(size, sizeof fields);
    std::memcpy(fields.data(), data, head);
    const unsigned char* block = data + head;
    const std::size_t blockSize = size - head;

    if (const auto path = ParseDeskHookPathBlock(block, blockSize)) {
        if (blockSize != kCopyDataHeaderSize + kCopyDataPathSize || path->empty() ||
            (*path)[0] != '/' || path->size() >= kCopyDataPathSize ||
            path->find('\0') != std::string::npos)
            __builtin_trap();
    }

    const DeskHookKey key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const bool isCopyData = fields[0] == WM_COPYDATA;
    const unsigned char* covered = isCopyData ? block : nullptr;
    const std::size_t coveredSize = isCopyData ? blockSize : 0;
    // What the program sends passes; the same with any field or byte changed does not.
    const DeskHookFields sealed =
        SealDeskHookMessage(key, fields[0], fields[1], fields[2], covered, coveredSize);
    if (!IsSealedDeskHookMessage(key, sealed, covered, coveredSize))
        __builtin_trap();
    DeskHookFields changed = sealed;
    changed[1 + fields[3] % 4] ^= 1u << (fields[4] % 32);
    if (IsSealedDeskHookMessage(key, changed, covered, coveredSize))
        __builtin_trap();
    if (isCopyData && blockSize > 0) {
        std::vector<unsigned char> other(block, block + blockSize);
        other[fields[3] % blockSize] ^= 0x01;
        if (IsSealedDeskHookMessage(key, sealed, other.data(), other.size()))
            __builtin_trap();
    }
    // A forged message: heard only if it guessed the seal, which the fuzzer cannot.
    if (IsSealedDeskHookMessage(key, fields, covered, coveredSize) && fields != sealed)
        __builtin_trap();
    return 0;
}
