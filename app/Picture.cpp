/*
 * Loads numbered "jpg" resources, choosing the file drawn for the screen's scale, decodes them
 * with Qt's image readers and paints them stretched into a rectangle. Each failure on the way
 * shows a modal error box parented to the main dialog where one exists. The size kept is logical,
 * so callers lay out the same whatever variant was loaded.
 */
#include "app/Picture.h"

#include "res/Artwork.h"
#include "res/ArtworkTable.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>

#include <cstring>
#include <new>

namespace {

// One root shared by every ResourcePicture; empty means the compiled resources.
QString& ResourceRoot()
{
    static QString root;
    return root;
}

// The resource file of `id` and `type` drawn at `scale`, empty when there is none.
QString FindResource(unsigned id, const char* type, int scale)
{
    if (!type || std::strcmp(type, "jpg") != 0)
        return {};
    // Only the low 16 bits name the artwork, so 0x10086 looks up number 134.
    const int number = static_cast<int>(id & 0xFFFFu);
    const ArtworkEntry* entry = FindArtwork(number, ArtKind::Picture);
    if (!entry)
        return {};
    const QString file = QLatin1String(entry->file);
    // The compiled resources' folder, or the one tests put in their place.
    const QString folder = ResourceRoot().isEmpty()
                               ? ArtworkResourcePath(number, ArtKind::Picture).chopped(file.size())
                               : ResourceRoot() + QLatin1Char('/');
    return folder + ArtworkVariantFile(entry->file, scale);
}

// Falls back to the active window, which may be null, leaving the error box without a parent.
QWidget* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("MainDialog"))
            return widget;
    }
    return QApplication::activeWindow();
}

}  // namespace

ResourcePicture::~ResourcePicture()
{
    if (HasPicture())
        Free();
}

void ResourcePicture::SetResourceRoot(const QString& folder) { ResourceRoot() = folder; }

void ResourcePicture::ShowError(const char* text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("CPicture Error"),
                    QString::fromLatin1(text), QMessageBox::Ok, MainWindow());
    box.exec();
}

bool ResourcePicture::Load(unsigned id, const char* type, double devicePixelRatio)
{
    Free();
    int scale = ArtworkVariantScale(devicePixelRatio);
    QString path = FindResource(id, type, scale);
    // A missing high-scale variant falls back to the 1x file; at scale 1 there is no retry, and an
    // unknown resource is not retried.
    if (scale > 1 && !path.isEmpty() && !QFile::exists(path)) {
        scale = 1;
        path = FindResource(id, type, scale);
    }
    if (path.isEmpty() || !QFile::exists(path)) {
        ShowError("FindResource() Failed\t");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError("LoadResource() Failed\t");
        return false;
    }
    const qint64 size = file.size();
    // Checked before reading, so an oversized file is never pulled into memory.
    if (size > kMaxResourceBytes) {
        ShowError("Can not allocate enough memory\t");
        return false;
    }
    const QByteArray data = file.read(size);
    // An empty file or a short read counts as a failed load.
    if (data.isEmpty() || data.size() != size) {
        ShowError("LockResource() Failed\t");
        return false;
    }
    if (!LoadFromBuffer(data.constData(), data.size()))
        return false;
    // The byte size is kept even when decoding then fails and false is returned.
    m_size = static_cast<quint32>(size);
    if (m_picture.isNull()) {
        m_width = 0;
        m_height = 0;
        return false;
    }
    // The picture's natural size at 96 pixels per inch, which is its size in
    // pixels (a variant's divided by its scale).
    m_picture.setDevicePixelRatio(scale);
    // A 2x variant of 200 x 100 pixels gives Width 100 and Height 50.
    m_width = m_picture.width() / scale;
    m_height = m_picture.height() / scale;
    return true;
}

bool ResourcePicture::LoadFromBuffer(const char* data, qint64 size)
{
    // The same bound as Load, since callers may hand over buffers directly.
    if (size < 0 || size > kMaxResourceBytes) {
        ShowError("Can not allocate enough memory\t");
        return false;
    }
    QByteArray copy;
    try {
        // The copy gives the QBuffer data that lives as long as the reader needs it; running out
        // of memory here is reported, not thrown.
        copy = QByteArray(data, size);
    } catch (const std::bad_alloc&) {
        ShowError("Can not allocate enough memory\t");
        return false;
    }
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    QImageReader reader(&stream);
    // format() reads only the header: empty means no installed reader recognises the data.
    if (reader.format().isEmpty()) {
        // Data of no picture format the system knows gives no picture object.
        ShowError("IPicture interface is not supported\t");
        return false;
    }
    // A picture that fails to decode stays empty, without a message.
    m_picture = reader.read();
    return true;
}

bool ResourcePicture::Draw(QPainter* painter, int x, int y, int width, int height) const
{
    if (!painter || !painter->isActive() || m_picture.isNull())
        return false;
    // Each extent must lie within plus or minus 32767.
    if (width > kMaxDrawExtent || height > kMaxDrawExtent || width < -kMaxDrawExtent ||
        height < -kMaxDrawExtent) {
        ShowError("Can not allocate enough memory\t");
        return false;
    }
    // Saving and restoring keeps the smoothing hint from leaking into the caller's painter state.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRect(x, y, width, height), m_picture);
    painter->restore();
    return true;
}

// Leaves the object as if newly made: HasPicture false and every size zero.
void ResourcePicture::Free()
{
    m_picture = QImage();
    m_width = 0;
    m_height = 0;
    m_size = 0;
}
