/*
 * Reads and writes the icon snapshot file. ParseDeskIconData checks an in-memory copy, while
 * ReadDeskIconFile applies the same checks as it reads a file record by record.
 * EncodeDeskIconRecords builds the bytes that WriteDeskIconFile hands to WriteFileSafely. Both
 * readers decode through DecodeRecord and give the same problem texts, so a file gets one verdict
 * whichever way it is read. Numbers are split and joined byte by byte, so the layout is
 * little-endian on any host.
 */
#include "snapshot/core/DeskIconFile.h"

#include "base/SafeFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes are joined as unsigned so that no shift reaches a sign bit; FF FF FF FF gives
// 0xFFFFFFFF, which comes back as -1.
std::int32_t ReadLe32(const unsigned char* p)
{
    const std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                            std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    return static_cast<std::int32_t>(v);
}

// Lowest byte first: 264 is written as 08 01 00 00.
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

namespace {

constexpr char kFewerIcons[] = "The snapshot file holds fewer icons than its count says.";

// One 264-byte record; false with `problem` set when it cannot be an icon's.
bool DecodeRecord(const unsigned char* record, DeskIconRecord& icon, std::string& problem)
{
    // The search stays inside the 256-byte name field. Bytes after the first zero are ignored, and
    // x and y follow at offsets 256 and 260.
    const void* end = std::memchr(record, 0, kDeskIconNameSize);
    if (!end) {
        problem = "An icon name in the snapshot file has no end.";
        return false;
    }
    icon.name.assign(reinterpret_cast<const char*>(record),
                     static_cast<const unsigned char*>(end) - record);
    icon.x = ReadLe32(record + kDeskIconNameSize);
    icon.y = ReadLe32(record + kDeskIconNameSize + 4);
    return true;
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
    // Counts whole records only: a size of 532 holds (532 - 4) / 264 = 2, so a count of 3 is
    // Damaged. The count is known to be non-negative here, so widening it is exact.
    const std::size_t available = (size - 4) / kDeskIconRecordSize;
    if (static_cast<std::uint64_t>(count) > available)
        return Damaged(kFewerIcons);

    DeskIconSnapshot snapshot;
    std::string problem;
    for (std::int32_t k = 0; k < count; ++k) {
        DeskIconRecord icon;
        if (!DecodeRecord(data + 4 + static_cast<std::size_t>(k) * kDeskIconRecordSize, icon,
                          problem))
            return Damaged(problem);
        snapshot.records.push_back(std::move(icon));
    }
    snapshot.status = DeskIconReadStatus::Ok;
    return snapshot;
}

namespace {

// Reads up to `size` bytes; fewer only at the end of the file or on an error.
std::size_t ReadFully(int fd, unsigned char* into, std::size_t size)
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
    // Without blocking: opening a pipe (or a device) would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A file that cannot be opened gives the default snapshot, whose status is Missing.
    if (fd < 0)
        return DeskIconSnapshot{};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Damaged("The snapshot file is not a regular file.");
    }
    // Record by record, never trusting the count with memory. Nor the size:
    // a sparse file claims millions of records it never wrote, and a record
    // that lies in a hole was never written, so it counts as missing.
    const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
    // This is the offset of the first hole, which equals the size when the file has none; when
    // lseek cannot tell, it returns -1 and st_size is used instead.
    const std::uint64_t written = hole < 0 ? std::uint64_t(info.st_size) : std::uint64_t(hole);
    // The SEEK_HOLE call moved the file offset, so reading must start again from byte 0.
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return Damaged("The snapshot file cannot be read.");
    }
    unsigned char head[4];
    DeskIconSnapshot snapshot;
    if (ReadFully(fd, head, sizeof head) != sizeof head) {
        snapshot = Damaged("The snapshot file is too short to hold its icon count.");
    } else if (const std::int32_t count = ReadLe32(head); count < 0) {
        snapshot =
            ParseDeskIconData(head, sizeof head);  // the negative count, told apart from damage
    } else if (4 + std::uint64_t(count) * kDeskIconRecordSize > written) {
        snapshot = Damaged(kFewerIcons);  // as the parser finds it: before any record
    } else {
        unsigned char record[kDeskIconRecordSize];
        std::string problem;
        // Stops at the first problem, either a short read or a record that DecodeRecord refuses;
        // DecodeRecord sets `problem` itself.
        for (std::int32_t k = 0; k < count && problem.empty(); ++k) {
            DeskIconRecord icon;
            // A file cut short while it is read.
            if (ReadFully(fd, record, sizeof record) != sizeof record)
                problem = kFewerIcons;
            else if (DecodeRecord(record, icon, problem))
                snapshot.records.push_back(std::move(icon));
        }
        if (problem.empty())
            snapshot.status = DeskIconReadStatus::Ok;
        else
            snapshot = Damaged(problem);
    }
    ::close(fd);
    return snapshot;
}

bool FitsDeskIconName(const std::string& name)
{
    // A 255-byte name fits with its terminating zero; a 256-byte name does not.
    return name.size() < kDeskIconNameSize && name.find('\0') == std::string::npos;
}

std::string EncodeDeskIconRecords(const std::vector<DeskIconRecord>& records, int* leftOut)
{
    std::string out;
    int kept = 0;
    int dropped = 0;
    // Four placeholder bytes hold the count, which is filled in once the loop knows how many
    // records were kept.
    out.resize(4);
    for (const DeskIconRecord& icon : records) {
        // Stopping at INT32_MAX keeps the count a valid non-negative signed 32-bit number; records
        // past that point are counted as left out.
        if (!FitsDeskIconName(icon.name) || kept == INT32_MAX) {
            ++dropped;
            continue;
        }
        // The field is zero-filled, so the name is terminated and the rest of its 256 bytes are
        // zeros; with x and y added, each record is 264 bytes.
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

bool WriteDeskIconFile(const std::string& path, const std::vector<DeskIconRecord>& records,
                       int* leftOut, std::string* error)
{
    return WriteFileSafely(path, EncodeDeskIconRecords(records, leftOut), error);
}

std::optional<std::string> SnapshotPathIn(const std::string& directory)
{
    // The file name is appended as it stands, so `directory` must end with its separator. At most
    // 259 bytes fit the buffer along with the terminating zero.
    std::string path = directory + kDeskIconFileName;
    if (path.size() >= kSnapshotPathSize)
        return std::nullopt;
    return path;
}
