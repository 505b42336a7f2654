#pragma once
// An input named by path ('-' is standard input), read in order or, when it
// is a regular file, at any offset from several threads at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Enough for a PPM header with its comments, and for every kind's magic.
inline constexpr std::size_t kInputHeadBytes = 256;

// "cannot read 'PATH': WHY", the first words of every input's failure.
std::string CannotReadText(const std::string& path, const std::string& why);

// The input's descriptor, closed with the object unless it is standard input.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // False with a reason naming the path when it cannot be opened or is a folder.
    bool Open(const std::string& path, std::string* reason);
    // Up to `size` bytes; 0 at the end, -1 (errno set) when reading failed.
    std::ptrdiff_t Read(std::uint8_t* out, std::size_t size);
    // The same from `offset` on, leaving the file position be: several
    // threads may read at once.
    std::ptrdiff_t ReadAt(std::uint8_t* out, std::size_t size, std::uint64_t offset) const;
    // The file's size when it is a regular file, else -1.
    std::int64_t Size() const { return m_size; }

private:
    int m_fd = -1;
    std::int64_t m_size = -1;
};

// Appends up to `limit` bytes in all to `bytes`, stopping at the end of the
// input; false (errno set) when reading fails.
bool ReadUpTo(InputFile& input, std::vector<std::uint8_t>& bytes, std::size_t limit);
