#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

class QPainter;
class QWidget;

// A picture kept in the program's resources, loaded by number and type and
// painted stretched into a rectangle. Every failure the user should hear of
// shows a "CPicture Error" box owned by the main window.
class ResourcePicture {
public:
    ResourcePicture() = default;
    ResourcePicture(const ResourcePicture&) = delete;
    ResourcePicture& operator=(const ResourcePicture&) = delete;
    virtual ~ResourcePicture();

    // Frees what is held, then loads resource `id` of `type` ("jpg"), in
    // the variant drawn for `devicePixelRatio` where there is one: Width()
    // and Height() stay the picture's size in logical pixels.
    bool Load(unsigned id, const char* type, double devicePixelRatio = 1);
    // Makes a picture of `size` bytes at `data`. True unless memory ran out or
    // the data is no picture at all; a picture that fails to decode answers
    // true and leaves the picture empty, which Load checks.
    bool LoadFromBuffer(const char* data, qint64 size);
    // Paints the whole picture into x, y, width, height of `painter`'s device.
    bool Draw(QPainter* painter, int x, int y, int width, int height) const;
    void Free();

    bool HasPicture() const { return !m_picture.isNull(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    quint32 Size() const { return m_size; }

    // Where resources are looked up: the compiled resources when empty
    // (the default), else a folder holding the same relative file names.
    // Tests point it at broken copies.
    static void SetResourceRoot(const QString& folder);
    // Resources larger than this are refused as memory that cannot be had.
    static constexpr qint64 kMaxResourceBytes = 64 * 1024 * 1024;
    // The largest rectangle one Draw renders: X11 coordinates are 16-bit.
    static constexpr int kMaxDrawExtent = 32767;

private:
    static void ShowError(const char* text);

    QImage m_picture;
    int m_width = 0;
    int m_height = 0;
    quint32 m_size = 0;
};
