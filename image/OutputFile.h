#pragma once
// Where a writer puts a picture. A regular file (new, or existing, also
// through a symbolic link) is written through SafeFileWriter: a temporary
// file beside it takes its place only once every byte is written, so a
// failure leaves the old file as it was. An old file is replaced only once
// the new one is on disk, so that a crash cannot leave a short file in its
// place; a new name is taken without that wait (a crash can leave it short,
// losing nothing that was there). The new file keeps the old one's
// permission bits and, where the process may set it, its owner. Anything else that exists at the
// path (a device, a pipe, a link to one) is written straight into, as cp
// does: renaming over it would replace /dev/null with a regular file.
#include <cstddef>
#include <memory>
#include <string>

class SafeFileWriter;

class OutputFile {
public:
    explicit OutputFile(std::string path);
    // Straight into an open descriptor (standard output), which stays open;
    // `name` is what error texts call it.
    OutputFile(int fd, std::string name);
    ~OutputFile();  // an uncommitted temporary file goes with it
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with ErrorString() when the file cannot be made (or is open already).
    bool Open();
    // Buffered; false once any write has failed.
    bool Write(const void* data, std::size_t size);
    // Puts the bytes in place; false with ErrorString() when any write or
    // the final step failed (the temporary file is then removed).
    bool Commit();
    // A write has failed; ErrorString() says why ("no space left on device").
    bool Failed() const { return m_error != 0; }
    const std::string& ErrorString() const { return m_errorString; }

private:
    bool OpenSpecial();
    bool OpenGiven();
    bool OpenSafely();
    void Buffer();
    bool WriteAll(const char* data, std::size_t size);
    bool Flush();
    bool Fail(int error);

    std::string m_path;
    int m_given = -1;                          // the descriptor given, or -1 for a path
    std::unique_ptr<SafeFileWriter> m_writer;  // null when writing straight into the path
    int m_fd = -1;
    bool m_open = false;
    int m_error = 0;
    std::string m_errorString;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_bufferBytes = 0;
    std::size_t m_used = 0;
};
