#include "snapshot/core/DeskIconFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::int32_t ReadLe32(const unsigned char* p)
{
    const std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                            std::uint32_t(p[3]) << 24;
    return static_cast<std::int32_t>(v);
}

void AppendLe32(std::string& out, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

DeskIconSnapshot Damaged(std::string problem)
{
    DeskIconSnapshot snapshot;
    snapshot.status = DeskIconReadStatus::Damaged;
    snapshot.problem = std::move(problem);
    return snapshot;
}

}  // namespace

DeskIconSnapshot ParseDeskIconData(const unsigned char* data, std::size_t size)
{
    if (size < 4)
        return Damaged("The snapshot file is too short to hold its icon count.");
    const std::int32_t count = ReadLe32(data);
    if (count < 0) {
        DeskIconSnapshot snapshot;
        snapshot.status = DeskIconReadStatus::NegativeCount;
        snapshot.problem = "The snapshot file gives a negative icon count.";
        return snapshot;
    }
    const std::size_t available = (size - 4) / kDeskIconRecordSize;
    if (static_cast<std::uint64_t>(count) > available)
        return Damaged("The snapshot file holds fewer icons than its count says.");

    DeskIconSnapshot snapshot;
    snapshot.records.reserve(static_cast<std::size_t>(count));
    for (std::int32_t k = 0; k < count; ++k) {
        const unsigned char* record = data + 4 + static_cast<std::size_t>(k) * kDeskIconRecordSize;
        const void* end = std::memchr(record, 0, kDeskIconNameSize);
        if (!end)
            return Damaged("An icon name in the snapshot file has no end.");
        DeskIconRecord icon;
        icon.name.assign(reinterpret_cast<const char*>(record),
                         static_cast<const unsigned char*>(end) - record);
        icon.x = ReadLe32(record + kDeskIconNameSize);
        icon.y = ReadLe32(record + kDeskIconNameSize + 4);
        snapshot.records.push_back(std::move(icon));
    }
    snapshot.status = DeskIconReadStatus::Ok;
    return snapshot;
}

namespace {

// Reads up to `size` bytes; fewer only at the end of the file or on an error.
std::size_t ReadFully(int fd, char* into, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace

DeskIconSnapshot ReadDeskIconFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return DeskIconSnapshot{};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Damaged("The snapshot file is not a regular file.");
    }
    // The count is checked against the size on disk before anything is
    // allocated for the records; the parser checks it again against what
    // was really read.
    std::string bytes(4, '\0');
    std::size_t got = ReadFully(fd, bytes.data(), 4);
    if (got == 4) {
        const std::int32_t count = ReadLe32(reinterpret_cast<const unsigned char*>(bytes.data()));
        const std::uint64_t need = 4 + std::uint64_t(count < 0 ? 0 : count) * kDeskIconRecordSize;
        if (count >= 0 && need <= static_cast<std::uint64_t>(info.st_size)) {
            bytes.resize(static_cast<std::size_t>(need));
            got += ReadFully(fd, bytes.data() + 4, bytes.size() - 4);
        }
    }
    ::close(fd);
    return ParseDeskIconData(reinterpret_cast<const unsigned char*>(bytes.data()), got);
}

bool FitsDeskIconName(const std::string& name)
{
    return name.size() < kDeskIconNameSize && name.find('\0') == std::string::npos;
}

std::string EncodeDeskIconRecords(const std::vector<DeskIconRecord>& records, int* leftOut)
{
    std::string out;
    int kept = 0;
    int dropped = 0;
    out.resize(4);
    for (const DeskIconRecord& icon : records) {
        if (!FitsDeskIconName(icon.name) || kept == INT32_MAX) {
            ++dropped;
            continue;
        }
        std::string field(kDeskIconNameSize, '\0');
        field.replace(0, icon.name.size(), icon.name);
        out += field;
        AppendLe32(out, icon.x);
        AppendLe32(out, icon.y);
        ++kept;
    }
    std::string count;
    AppendLe32(count, kept);
    out.replace(0, 4, count);
    if (leftOut)
        *leftOut = dropped;
    return out;
}

bool WriteDeskIconFile(const std::string& path, const std::vector<DeskIconRecord>& records, int* leftOut,
                       std::string* error)
{
    const std::string bytes = EncodeDeskIconRecords(records, leftOut);
    const std::string temp = path + ".tmp";
    auto fail = [&](const char* what) {
        if (error)
            *error = std::string(what) + " " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error)
            *error = "Cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return fail("Cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("Cannot write");
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail("Cannot replace");
    return true;
}

std::optional<std::string> SnapshotPathIn(const std::string& directory)
{
    std::string path = directory + kDeskIconFileName;
    if (path.size() >= kSnapshotPathSize)
        return std::nullopt;
    return path;
}
