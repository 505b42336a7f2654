#pragma once
// What the user chooses before saving: only JPEG asks (the JPEG options
// window, or --quality and --progressive on the command line); and how hard
// PNG is compressed, which the command decides.

// Small: as small as the usual image tools make a PNG (`save`, the Save
// button). Quick: as quickly as screenshot tools write one, and no larger
// than theirs (`capture -o`).
enum class PngEffort { Small, Quick };

struct SaveOptions {
    int jpegQuality =
        100;  // 0 to 100, scaled as libjpeg's own tables; the options window's start value
    bool progressive = false;  // SOF2 with the library's simple scan script, else baseline SOF0
    PngEffort pngEffort = PngEffort::Small;
};
