#pragma once
// The snapshot file "Deskicon.hul": a signed 32-bit count, then that many
// 264-byte records (a zero-terminated 256-byte name, x, y), all little-endian.
// Plain C++ so that the desktop hook library writes the file with the same
// code the program reads it with.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr char kDeskIconFileName[] = "Deskicon.hul";
inline constexpr std::size_t kDeskIconNameSize = 256;
inline constexpr std::size_t kDeskIconRecordSize = 264;
// The path buffer handed to the hook library, terminating zero included.
inline constexpr std::size_t kSnapshotPathSize = 260;

struct DeskIconRecord {
    std::string name;  // UTF-8, relative to the desktop folder
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const DeskIconRecord&, const DeskIconRecord&) = default;
};

enum class DeskIconReadStatus {
    Ok,
    Missing,        // no such file, or it cannot be opened
    Damaged,        // the file does not hold what its count says
    NegativeCount,  // the window keeps its list and says nothing; scripts are told
};

struct DeskIconSnapshot {
    DeskIconReadStatus status = DeskIconReadStatus::Missing;
    std::vector<DeskIconRecord> records;
    std::string problem;  // why the file was refused, for the user
};

// Checks the bytes against the count before taking anything: a count the
// data cannot hold, or a name without its terminating zero makes the whole
// file Damaged; a negative count is told apart. Bytes after the last record are ignored.
DeskIconSnapshot ParseDeskIconData(const unsigned char* data, std::size_t size);
// Reads `path` record by record, as ParseDeskIconData checks them: memory
// grows with the records really read, never with the count, and a file that
// ends before its count (or whose records lie in a hole of a sparse file,
// never written) is Damaged at the first missing record. Opened
// without blocking; anything but a regular file is Damaged at once.
DeskIconSnapshot ReadDeskIconFile(const std::string& path);

// True when `name` fits the name field with its terminating zero and holds
// no zero byte of its own. A name that does not fit is never cut: a cut name
// would match the wrong icon.
bool FitsDeskIconName(const std::string& name);

// The file's bytes for `records`, leaving out the records whose names do not
// fit; `leftOut` (when given) receives how many were left out.
std::string EncodeDeskIconRecords(const std::vector<DeskIconRecord>& records,
                                  int* leftOut = nullptr);
// Writes through SafeFileWriter (a link at `path` is replaced, not followed),
// so a failed write never leaves half a snapshot. False with `error` set on
// failure.
bool WriteDeskIconFile(const std::string& path, const std::vector<DeskIconRecord>& records,
                       int* leftOut = nullptr, std::string* error = nullptr);

// `directory` + "Deskicon.hul" when it fits the 260-byte path buffer with its
// terminating zero; nothing when it would not.
std::optional<std::string> SnapshotPathIn(const std::string& directory);
