#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRgb>

// Shared palette and helpers of the artwork generator. One small palette for
// every picture keeps the toolbar, the panel buttons and the icons related.
namespace art {

inline const QColor kInk{0x2E, 0x3A, 0x46};      // outlines, dark glyphs
inline const QColor kInkSoft{0x6B, 0x78, 0x86};  // secondary lines
inline const QColor kPaper{0xFB, 0xFC, 0xFD};    // light fills
inline const QColor kMist{0xE4, 0xEA, 0xF0};     // light grey fills
inline const QColor kSteel{0xA9, 0xB4, 0xC0};    // borders of flat buttons
inline const QColor kBlue{0x2F, 0x74, 0xD0};     // the accent
inline const QColor kBlueDark{0x1F, 0x55, 0xA0};
inline const QColor kBlueLight{0xD6, 0xE6, 0xFA};  // hover fills
inline const QColor kSky{0x9C, 0xC4, 0xF2};
inline const QColor kRed{0xE0, 0x45, 0x4B};
inline const QColor kGreen{0x2F, 0xA3, 0x6B};
inline const QColor kYellow{0xF2, 0xB6, 0x32};
inline const QColor kOrange{0xF0, 0x7F, 0x2E};
inline const QColor kViolet{0x7B, 0x5C, 0xD6};

// The three states every image-button strip holds.
enum class ButtonState { Normal, Hover, Pressed };

// The colours of a flat button in each state, and how far its glyph sinks
// while pressed.
struct ButtonLook {
    QColor face;
    QColor border;
    QColor glyph;
    double dy = 0;
};
ButtonLook LookOf(ButtonState state);

// The scale pictures are drawn at (1, 2 or 3): from then on canvases hold
// that many pixels to a unit, and drawing code keeps working in units.
void SetDrawScale(int scale);
int DrawScale();
// An image's size in units (its pixels divided by its scale).
QSize LogicalSize(const QImage& image);

// A transparent ARGB canvas of `width` x `height` units at the draw scale.
QImage NewCanvas(int width, int height);
void BeginPainter(QPainter& p, QImage& image);

// Puts a transparent drawing onto an opaque background of `matte` and then
// paints every still-transparent pixel `mask`. Drawn pixels that happen to
// equal the mask colour are nudged by one step so the mask never eats them.
QImage FlattenOnMask(const QImage& drawing, QColor matte, QRgb mask);

// Colour transforms for whole images (alpha kept).
QImage Brighten(const QImage& image, double amount);
QImage GreyOut(const QImage& image);

// Lays images of equal height side by side.
QImage JoinStrip(std::initializer_list<QImage> images);

// Toolbar glyphs on 32 x 32 transparent canvases.
QImage DrawColorpickGlyph();
QImage DrawCaptureGlyph();
QImage DrawFontviewGlyph();
QImage DrawTrayGlyph();

// The eyedropper with its tip at `tip`, body towards the top right, scaled
// so the whole tool spans `length` pixels. `fill` paints the glass tube,
// `paint` the colour inside it.
void DrawEyedropper(QPainter& p, QPointF tip, double length, QColor outline, QColor body,
                    QColor fill, QColor paint);
// A drop of colour whose point is at the top.
void DrawDrop(QPainter& p, QPointF center, double radius, QColor fill, QColor outline);

QImage DrawToolbarStrip(int id);
QImage DrawConvertStrip();
QImage DrawStripes();
QImage DrawZoomStrip(bool plus);
QImage DrawPickStrip();
QImage DrawSwatchStrip(int id);
QImage DrawArrowStrip();
QImage DrawPreviewPicture();
QImage DrawAppIcon(int id, int size);
// The same tile on any painter, `size` units square (the scalable icon).
void PaintAppIcon(QPainter& p, int id, double size);
QImage DrawAboutPicture();
QImage DrawEyedropperCursor();
QImage DrawZoomerIcon(int size);
QImage DrawBigViewerIcon(int size);
QImage DrawDeskIconSnapshotIcon(int size);
QImage DrawFontButtonStrip(int id);
QImage DrawTrueTypeMark();
QImage DrawStopStrip();
QImage DrawScanAnimation();

// The capture tool's pictures.
QImage DrawCaptureButtonStrip(int id);
QImage DrawWindowCapturePicture(bool dragging);
QImage DrawWindowCaptureCursor();
QImage DrawCaptureBackground(int id);
QImage DrawImageWindowButtonStrip(int id);
QImage DrawCaptureIcon(int id);

}  // namespace art
