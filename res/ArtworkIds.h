/*
 * Names for the artwork table's ids, so callers of the loaders in res/Artwork.h need not write
 * bare numbers. Each value must match an id in kArtwork; a number the table lacks loads as a null
 * image, a null icon or the arrow cursor.
 */
#pragma once
// The artwork's pictures by name: the numbers are their ids in the artwork
// table (res/ArtworkTable.h) and in their file names.
namespace art {
// Three table entries share this id, drawn at 16, 32 and 48 pixels; the tray ids 194 and 195 do
// the same.
inline constexpr int kAppIcon = 128;
inline constexpr int kToolbarDisabled = 132;
inline constexpr int kToolbarHot = 133;
inline constexpr int kToolbarNormal = 134;
inline constexpr int kStripes = 139;
// A cursor entry whose hot spot (8, 23) comes from the table, as 162's (15, 15) does.
inline constexpr int kEyedropperCursor = 142;
inline constexpr int kZoomIn = 143;
inline constexpr int kZoomOut = 144;
inline constexpr int kPick = 145;
inline constexpr int kSwatchAdobe = 146;
inline constexpr int kSwatchWeb = 147;
inline constexpr int kSwatchMac = 148;
inline constexpr int kImageCopy = 159;
inline constexpr int kImageSave = 160;
inline constexpr int kImageExit = 161;
inline constexpr int kWindowCaptureCursor = 162;
inline constexpr int kWindowDrag = 163;
inline constexpr int kWindowIdle = 164;
inline constexpr int kImageSmall = 165;
inline constexpr int kCaptureRegion = 166;
inline constexpr int kCaptureFull = 167;
inline constexpr int kBold = 170;
inline constexpr int kItalic = 171;
inline constexpr int kTextColor = 172;
inline constexpr int kBackColor = 173;
inline constexpr int kAddFont = 174;
// One 2320-pixel strip of 80-pixel frames, 29 in all, with no mask colour.
inline constexpr int kScanAnimation = 176;
inline constexpr int kStop = 177;
inline constexpr int kUnderline = 178;
inline constexpr int kTrueType = 179;
inline constexpr int kArrows = 180;
inline constexpr int kBigViewer = 183;
inline constexpr int kCaptureZoomer = 186;
inline constexpr int kConvert = 188;
inline constexpr int kZoomerIcon = 191;
inline constexpr int kBigViewerIcon = 193;
inline constexpr int kTrayShownIcon = 194;
inline constexpr int kTrayHiddenIcon = 195;
// The only Picture entry, kept as a JPEG rather than a PNG.
inline constexpr int kAboutPicture = 196;
inline constexpr int kDeskIconsIcon = 199;
inline constexpr int kCaptureDeskIcon = 200;
inline constexpr int kCaptureBack1 = 201;
inline constexpr int kCaptureBack2 = 203;
inline constexpr int kCaptureBack3 = 204;
inline constexpr int kCaptureBack4 = 205;
inline constexpr int kCaptureIcon1 = 207;
inline constexpr int kCaptureIcon2 = 208;
inline constexpr int kCaptureIcon3 = 209;
inline constexpr int kCaptureBack5 = 210;
inline constexpr int kCaptureBack6 = 211;
inline constexpr int kPreview = 212;
}  // namespace art
