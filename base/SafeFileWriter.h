#pragma once
// The one way every file the program or its desktop hook library writes is
// put in place: the bytes go to a temporary file in the target's folder that
// takes the target's name only once all of them are on disk, so a failed or
// interrupted write leaves the old file as it was.
//
// The temporary file has no name while it is written (O_TMPFILE), so even a
// process killed outright leaves nothing behind; it gets a fresh random name
// (made with O_EXCL, so a planted link is never followed) only for the moment
// before it is renamed over the target. Where the file system cannot make an
// unnamed file, the random name is made at once and removed on SIGINT,
// SIGTERM and SIGHUP. Plain C++: the hook library uses it too.
#include <string>
#include <string_view>

class SafeFileWriter {
public:
    // What a symbolic link at the target's name means: Follow writes the
    // file it leads to (the settings file may live in a dotfiles folder);
    // Replace puts a file in the link's place, as a rename does.
    enum class Links { Follow, Replace };
    // When the bytes are synced to disk before they take the name. Always:
    // a crash then never leaves a file cut short under the name. WhenReplacing
    // syncs only when an older file is replaced, whose loss a crash right after
    // the rename would otherwise risk; a new name is taken without the sync
    // (never over a file that appeared meanwhile: that one is replaced the
    // synced way), and a crash can leave it short but loses nothing.
    enum class Sync { Always, WhenReplacing };

    explicit SafeFileWriter(std::string target, Links links = Links::Replace,
                            Sync sync = Sync::Always);
    ~SafeFileWriter();  // an uncommitted temporary file goes with it
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Makes the temporary file. An existing target lends it its permission
    // bits and, where the process may set it, its owner. False with Error()
    // when the target is a folder or another non-regular file, when following
    // links would take another user's link in a sticky folder anyone may
    // write to (as the system's temporary folder), or the temporary file
    // cannot be made.
    bool Open();
    bool Write(const void* data, std::size_t size);
    // Puts the bytes in place; false with Error() when anything failed.
    bool Commit();

    int Error() const { return m_error; }
    // "Cannot write PATH: reason", for the user.
    std::string ErrorMessage() const;
    // The reason alone, in the lower case of the commands' messages.
    std::string Reason() const;

    // Tests: make named temporary files as where O_TMPFILE is missing.
    static void UseNamedTemporariesOnly(bool named);
    // Tests: what syncs a file's bytes to disk (nullptr: fsync again).
    static void UseSync(int (*sync)(int fd));

private:
    bool Fail(int error);
    bool OpenUnnamed(const std::string& folder);
    bool OpenNamed(const std::string& folder, const std::string& name);
    bool PlaceAsNew();
    void Discard();

    std::string m_path;
    std::string m_target;
    Links m_links;
    Sync m_sync;
    int m_fd = -1;
    int m_error = 0;
    bool m_unnamed = false;
    bool m_refusedLink = false;
    std::string m_temporary;  // the named temporary file, while there is one
    int m_cleanupSlot = -1;
};

// Writes `bytes` to `path` through a SafeFileWriter; false with `error`
// (when given) set to a line for the user.
bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                     SafeFileWriter::Links links = SafeFileWriter::Links::Replace);
