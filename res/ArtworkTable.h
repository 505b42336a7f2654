#pragma once
#include <QRgb>

#include <cstddef>
#include <span>

// One picture file of the program's artwork. The loader, the generator
// (res/tools) and the tests all read this table, so a size or a mask colour
// is written down exactly once.
// Picture: a photo-like resource kept as JPEG (resource type "jpg").
enum class ArtKind { Bitmap, Icon, Cursor, Picture };

struct ArtworkEntry {
    int id;
    ArtKind kind;
    const char* file;  // relative to res/ and to the ":/huelet/" resource root
    int width;
    int height;
    int imageWidth;  // width of one image of a strip (== width for a single picture)
    QRgb mask;       // background colour an image list masks away; 0 = none
    int hotX = 0;    // cursors only
    int hotY = 0;
};

inline constexpr QRgb kNoMask = 0;

// Mask colours as the image sets name them. 0x0000FFFF and 0x00FF0000 are
// COLORREFs (0x00BBGGRR): yellow and pure blue.
inline constexpr QRgb kToolbarMask = 0xFFD4D0C8;    // RGB(212,208,200)
inline constexpr QRgb kYellowMask = 0xFFFFFF00;     // COLORREF 0x0000FFFF
inline constexpr QRgb kBlueMask = 0xFF0000FF;       // COLORREF 0x00FF0000
inline constexpr QRgb kPurpleMask = 0xFF800080;     // RGB(128,0,128)
inline constexpr QRgb kCyanMask = 0xFF00FFFF;       // RGB(0,255,255)
inline constexpr QRgb kPanelGreyMask = 0xFFE8E8E8;  // RGB(232,232,232)
inline constexpr QRgb kWhiteMask = 0xFFFFFFFF;

inline constexpr ArtworkEntry kArtwork[] = {
    // Main window toolbar: Colorpick, Capture, Fontview, Trayicon.
    {132, ArtKind::Bitmap, "bitmaps/132-toolbar-disabled.png", 128, 32, 32, kToolbarMask},
    {133, ArtKind::Bitmap, "bitmaps/133-toolbar-hot.png", 128, 32, 32, kToolbarMask},
    {134, ArtKind::Bitmap, "bitmaps/134-toolbar-normal.png", 128, 32, 32, kToolbarMask},
    // Convert (View Style) button: normal, hover, pressed.
    {188, ArtKind::Bitmap, "bitmaps/188-convert.png", 54, 20, 18, kYellowMask},
    // Pinstripe panel background.
    {139, ArtKind::Bitmap, "bitmaps/139-stripes.png", 8, 8, 8, kNoMask},
    // Colour pick panel buttons: normal, hover, pressed.
    {143, ArtKind::Bitmap, "bitmaps/143-zoom-in.png", 39, 13, 13, kCyanMask},
    {144, ArtKind::Bitmap, "bitmaps/144-zoom-out.png", 39, 13, 13, kCyanMask},
    {145, ArtKind::Bitmap, "bitmaps/145-pick.png", 300, 33, 100, kPurpleMask},
    {146, ArtKind::Bitmap, "bitmaps/146-swatch-adobe.png", 60, 20, 20, kPanelGreyMask},
    {147, ArtKind::Bitmap, "bitmaps/147-swatch-web.png", 60, 20, 20, kPanelGreyMask},
    {148, ArtKind::Bitmap, "bitmaps/148-swatch-mac.png", 60, 20, 20, kPanelGreyMask},
    // Numeric edit arrow: normal, pressed, disabled.
    {180, ArtKind::Bitmap, "bitmaps/180-arrow.png", 21, 4, 7, kBlueMask},
    // Font panel buttons: Bold, Italic, Color, Back, Add Font, Underline, Big Viewer.
    {170, ArtKind::Bitmap, "bitmaps/170-bold.png", 63, 21, 21, kYellowMask},
    {171, ArtKind::Bitmap, "bitmaps/171-italic.png", 63, 21, 21, kYellowMask},
    {172, ArtKind::Bitmap, "bitmaps/172-text-color.png", 63, 21, 21, kYellowMask},
    {173, ArtKind::Bitmap, "bitmaps/173-back-color.png", 63, 21, 21, kYellowMask},
    {174, ArtKind::Bitmap, "bitmaps/174-add-font.png", 63, 21, 21, kYellowMask},
    {178, ArtKind::Bitmap, "bitmaps/178-underline.png", 63, 21, 21, kYellowMask},
    {183, ArtKind::Bitmap, "bitmaps/183-big-viewer.png", 63, 21, 21, kYellowMask},
    // Font list: the mark before scalable outline fonts.
    {179, ArtKind::Bitmap, "bitmaps/179-truetype.png", 15, 16, 15, kWhiteMask},
    // Add-fonts progress window: Stop button and the 29-frame animation.
    {177, ArtKind::Bitmap, "bitmaps/177-stop.png", 414, 26, 138, kWhiteMask},
    {176, ArtKind::Bitmap, "bitmaps/176-scan-animation.png", 2320, 50, 80, kNoMask},
    // Magnifier picture while nothing is picked.
    {212, ArtKind::Bitmap, "bitmaps/212-preview.png", 48, 7, 48, kNoMask},
    // Application icon and the two tray pictures (window shown / hidden).
    {128, ArtKind::Icon, "icons/128-app-16.png", 16, 16, 16, kNoMask},
    {128, ArtKind::Icon, "icons/128-app-32.png", 32, 32, 32, kNoMask},
    {128, ArtKind::Icon, "icons/128-app-48.png", 48, 48, 48, kNoMask},
    {194, ArtKind::Icon, "icons/194-tray-shown-16.png", 16, 16, 16, kNoMask},
    {194, ArtKind::Icon, "icons/194-tray-shown-32.png", 32, 32, 32, kNoMask},
    {194, ArtKind::Icon, "icons/194-tray-shown-48.png", 48, 48, 48, kNoMask},
    {195, ArtKind::Icon, "icons/195-tray-hidden-16.png", 16, 16, 16, kNoMask},
    {195, ArtKind::Icon, "icons/195-tray-hidden-32.png", 32, 32, 32, kNoMask},
    {195, ArtKind::Icon, "icons/195-tray-hidden-48.png", 48, 48, 48, kNoMask},
    // Zoomer window: a lens over enlarged pixels.
    {191, ArtKind::Icon, "icons/191-zoomer-16.png", 16, 16, 16, kNoMask},
    {191, ArtKind::Icon, "icons/191-zoomer-32.png", 32, 32, 32, kNoMask},
    // Big font viewer window: a large A in a window.
    {193, ArtKind::Icon, "icons/193-big-viewer-16.png", 16, 16, 16, kNoMask},
    {193, ArtKind::Icon, "icons/193-big-viewer-32.png", 32, 32, 32, kNoMask},
    // Desktop-icon snapshot window: a desktop's icon grid and a pin.
    {199, ArtKind::Icon, "icons/199-desk-icons-16.png", 16, 16, 16, kNoMask},
    {199, ArtKind::Icon, "icons/199-desk-icons-32.png", 32, 32, 32, kNoMask},
    // Pick cursor, hot spot at the dropper's tip.
    {142, ArtKind::Cursor, "cursors/142-eyedropper.png", 32, 32, 32, kNoMask, 8, 23},
    // Capture panel buttons: User Custom, Full Screen, Zoomer, Desktop Icon.
    {166, ArtKind::Bitmap, "bitmaps/166-capture-region.png", 156, 52, 52, kYellowMask},
    {167, ArtKind::Bitmap, "bitmaps/167-capture-full.png", 156, 52, 52, kYellowMask},
    {186, ArtKind::Bitmap, "bitmaps/186-capture-zoomer.png", 156, 52, 52, kYellowMask},
    {200, ArtKind::Bitmap, "bitmaps/200-capture-deskicon.png", 156, 52, 52, kYellowMask},
    // Window capture by drag: the picture while dragging and while idle.
    {163, ArtKind::Bitmap, "bitmaps/163-window-drag.png", 52, 52, 52, kNoMask},
    {164, ArtKind::Bitmap, "bitmaps/164-window-idle.png", 52, 52, 52, kNoMask},
    // The capture panel's six background pictures.
    {201, ArtKind::Bitmap, "bitmaps/201-capture-back.png", 146, 178, 146, kNoMask},
    {203, ArtKind::Bitmap, "bitmaps/203-capture-back.png", 146, 178, 146, kNoMask},
    {204, ArtKind::Bitmap, "bitmaps/204-capture-back.png", 146, 178, 146, kNoMask},
    {205, ArtKind::Bitmap, "bitmaps/205-capture-back.png", 146, 178, 146, kNoMask},
    {210, ArtKind::Bitmap, "bitmaps/210-capture-back.png", 146, 178, 146, kNoMask},
    {211, ArtKind::Bitmap, "bitmaps/211-capture-back.png", 146, 178, 146, kNoMask},
    // Captured-image window: Copy, Save, Exit, and the small-window button.
    {159, ArtKind::Bitmap, "bitmaps/159-image-copy.png", 219, 21, 73, kYellowMask},
    {160, ArtKind::Bitmap, "bitmaps/160-image-save.png", 219, 21, 73, kYellowMask},
    {161, ArtKind::Bitmap, "bitmaps/161-image-exit.png", 219, 21, 73, kYellowMask},
    {165, ArtKind::Bitmap, "bitmaps/165-image-small.png", 66, 21, 22, kYellowMask},
    // Captured-image window icons, chosen by the open count.
    {207, ArtKind::Icon, "icons/207-capture-16.png", 16, 16, 16, kNoMask},
    {208, ArtKind::Icon, "icons/208-capture-16.png", 16, 16, 16, kNoMask},
    {209, ArtKind::Icon, "icons/209-capture-16.png", 16, 16, 16, kNoMask},
    // Window capture drag cursor, hot spot in the target's centre.
    {162, ArtKind::Cursor, "cursors/162-window-capture.png", 32, 32, 32, kNoMask, 15, 15},
    // The About box's picture.
    {196, ArtKind::Picture, "pictures/196-about.jpg", 330, 230, 330, kNoMask},
};

inline constexpr std::span<const ArtworkEntry> ArtworkTable() { return kArtwork; }

// Bitmaps and icons are also drawn at these scales, for screens with that
// many device pixels to a logical one: "bitmaps/145-pick.png" at 2 is
// "bitmaps/145-pick@2x.png", twice as wide and high.
inline constexpr int kArtScales[] = {2, 3};
inline constexpr bool HasScaledVariants(ArtKind kind)
{
    return kind == ArtKind::Bitmap || kind == ArtKind::Icon || kind == ArtKind::Picture;
}

// First entry with that id and kind, or nullptr.
inline const ArtworkEntry* FindArtwork(int id, ArtKind kind)
{
    for (const ArtworkEntry& e : kArtwork) {
        if (e.id == id && e.kind == kind)
            return &e;
    }
    return nullptr;
}
