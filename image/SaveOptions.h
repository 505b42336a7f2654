#pragma once
// What the user chooses before saving: only JPEG asks (the JPEG options
// window, or --quality and --progressive on the command line).

struct SaveOptions {
    int jpegQuality = 100;     // 0 to 100, scaled as libjpeg's own tables; the options window's start value
    bool progressive = false;  // SOF2 with the library's simple scan script, else baseline SOF0
};
