/*
 * Makes and checks the seals of desk hook messages with SipHash-2-4 keyed by a random key, and
 * reads the path block of WM_COPYDATA. A seal hashes message, wParam and lParam as twelve
 * little-endian bytes, then any block; its 64 bits ride in two 32-bit fields, low half first.
 * Checking recomputes the seal from the received fields and compares it without an early exit. The
 * block parser accepts only the one path block the protocol defines.
 */
#include "platform/DeskHookSeal.h"

#include "platform/DeskHookProtocol.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace {

// SipHash-2-4: a keyed hash made for short messages; nobody without the key
// can make a seal that passes, nor learn the key from seals they never see.
class SipHash {
public:
    explicit SipHash(const DeskHookKey& key)
    {
        // Only the key's first 16 bytes are read, as two little-endian 64-bit halves.
        const std::uint64_t k0 = Le64(key.data()), k1 = Le64(key.data() + 8);
        v[0] = k0 ^ 0x736f6d6570736575ULL;
        v[1] = k1 ^ 0x646f72616e646f6dULL;
        v[2] = k0 ^ 0x6c7967656e657261ULL;
        v[3] = k1 ^ 0x7465646279746573ULL;
    }
    void Add(const unsigned char* data, std::size_t size)
    {
        for (std::size_t k = 0; k < size; ++k) {
            // Bytes fill the tail from its lowest byte up, and every eighth byte compresses a full
            // block.
            tail |= std::uint64_t(data[k]) << (8 * (length % 8));
            if (++length % 8 == 0) {
                Block(tail);
                tail = 0;
            }
        }
    }
    std::uint64_t Finish()
    {
        // The last block holds the leftover bytes and the length mod 256 in its top byte. For the
        // 12-byte head alone, one block is done and four bytes plus 12 go in here.
        Block(tail | std::uint64_t(length & 0xFF) << 56);
        v[2] ^= 0xFF;
        for (int k = 0; k < 4; ++k)
            Round();
        return v[0] ^ v[1] ^ v[2] ^ v[3];
    }

private:
    static std::uint64_t Le64(const unsigned char* p)
    {
        std::uint64_t out = 0;
        for (int k = 7; k >= 0; --k)
            out = out << 8 | p[k];
        return out;
    }
    // Every rotation used here is between 13 and 32, so neither shift reaches 64.
    static std::uint64_t Rotl(std::uint64_t x, int b) { return x << b | x >> (64 - b); }
    void Round()
    {
        v[0] += v[1], v[1] = Rotl(v[1], 13), v[1] ^= v[0], v[0] = Rotl(v[0], 32);
        v[2] += v[3], v[3] = Rotl(v[3], 16), v[3] ^= v[2];
        v[0] += v[3], v[3] = Rotl(v[3], 21), v[3] ^= v[0];
        v[2] += v[1], v[1] = Rotl(v[1], 17), v[1] ^= v[2], v[2] = Rotl(v[2], 32);
    }
    void Block(std::uint64_t m)
    {
        v[3] ^= m;
        Round();
        Round();
        v[0] ^= m;
    }
    std::uint64_t v[4];
    std::uint64_t tail = 0;
    std::size_t length = 0;
};

std::uint64_t Seal(const DeskHookKey& key, std::uint32_t message, std::uint32_t wParam,
                   std::uint32_t lParam, const unsigned char* block, std::size_t size)
{
    SipHash hash(key);
    unsigned char head[12];
    const std::uint32_t fields[3] = {message, wParam, lParam};
    // Each field goes in little-endian, so both ends hash the same bytes whatever their byte
    // order.
    for (int f = 0; f < 3; ++f)
        for (int b = 0; b < 4; ++b)
            head[4 * f + b] = static_cast<unsigned char>(fields[f] >> (8 * b));
    hash.Add(head, sizeof head);
    if (block)
        hash.Add(block, size);
    return hash.Finish();
}

std::uint32_t ReadLe32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

}  // namespace

std::optional<DeskHookKey> MakeDeskHookKey()
{
    DeskHookKey key{};
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked and may be interrupted. Interruptions are
    // retried and short reads continue; an error or a zero return gives no key.
    while (got < key.size()) {
        const ssize_t n = ::getrandom(key.data() + got, key.size() - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return key;
}

DeskHookFields SealDeskHookMessage(const DeskHookKey& key, std::uint32_t message,
                                   std::uint32_t wParam, std::uint32_t lParam,
                                   const unsigned char* block, std::size_t size)
{
    const std::uint64_t seal = Seal(key, message, wParam, lParam, block, size);
    return {message, wParam, lParam, static_cast<std::uint32_t>(seal),
            static_cast<std::uint32_t>(seal >> 32)};
}

bool IsSealedDeskHookMessage(const DeskHookKey& key, const DeskHookFields& fields,
                             const unsigned char* block, std::size_t size)
{
    const DeskHookFields want =
        SealDeskHookMessage(key, fields[0], fields[1], fields[2], block, size);
    // Compared without an early way out, so the time taken says nothing of the seal.
    const std::uint32_t differ = (want[3] ^ fields[3]) | (want[4] ^ fields[4]);
    return differ == 0;
}

std::optional<std::string> ParseDeskHookPathBlock(const unsigned char* block, std::size_t size)
{
    // Only a 268-byte block whose header says dwData 1000 and cbData 260 is taken.
    if (size != kCopyDataHeaderSize + kCopyDataPathSize ||
        ReadLe32(block) != kSnapshotPathCopyData || ReadLe32(block + 4) != kCopyDataPathSize)
        return std::nullopt;
    const char* path = reinterpret_cast<const char*>(block + kCopyDataHeaderSize);
    const void* end = std::memchr(path, 0, kCopyDataPathSize);
    // The path must end with a zero inside its 260 bytes and be absolute.
    if (!end || path[0] != '/')
        return std::nullopt;
    return std::string(path, static_cast<const char*>(end));
}
