// The snapshot file reader: whatever the bytes, it either refuses them with a
// reason or gives records the bytes really hold, and what it gives is
// written back to the same bytes.
#include "snapshot/core/DeskIconFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const DeskIconSnapshot snapshot = ParseDeskIconData(data, size);
    if (snapshot.status != DeskIconReadStatus::Ok) {
        if (snapshot.problem.empty() || !snapshot.records.empty())
            __builtin_trap();  // a refusal without a reason, or with data shown
        return 0;
    }
    const std::size_t used = 4 + snapshot.records.size() * kDeskIconRecordSize;
    if (used > size)
        __builtin_trap();  // more records than the bytes hold
    for (const DeskIconRecord& icon : snapshot.records)
        if (!FitsDeskIconName(icon.name))
            __builtin_trap();
    int leftOut = 0;
    const std::string again = EncodeDeskIconRecords(snapshot.records, &leftOut);
    const DeskIconSnapshot reread =
        ParseDeskIconData(reinterpret_cast<const std::uint8_t*>(again.data()), again.size());
    if (leftOut != 0 || reread.records != snapshot.records)
        __builtin_trap();
    return 0;
}
