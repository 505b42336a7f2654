#pragma once
// Where a writer puts a picture. A regular file (new, or existing, also
// through a symbolic link) is written through SafeFileWriter: a temporary
// file beside it takes its place only when every byte is on disk, so a
// failure leaves the old file as it was; the new file keeps the old one's
// permission bits and, where the process may set it, its owner. Anything else that exists at the
// path (a device, a pipe, a link to one) is written straight into, as cp
// does: renaming over it would replace /dev/null with a regular file.
#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

class SafeFileWriter;

class OutputFile : public QIODevice {
public:
    explicit OutputFile(const QString& path);
    ~OutputFile() override;  // an uncommitted temporary file goes with it
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Only QIODevice::WriteOnly; false with errorString() otherwise.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // Puts the bytes in place; false with errorString() when any write or
    // the final step failed (the temporary file is then removed).
    bool commit();
    // A write has failed; errorString() says why ("no space left on device").
    bool failed() const { return m_error != 0; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool OpenSpecial(const QByteArray& native);
    bool OpenSafely(const QByteArray& target);
    bool WriteAll(const char* data, std::size_t size);
    bool Flush();
    bool Fail(int error);

    QString m_path;
    std::unique_ptr<SafeFileWriter> m_writer;  // null when writing straight into the path
    int m_fd = -1;
    int m_error = 0;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};
