#pragma once
#include <memory>

// Another X client that owns a selection while it lives, as a tray host owns
// its selection. Kept free of Qt so Xlib's macros stay out of Qt's way.
class SelectionOwner {
public:
    explicit SelectionOwner(const char* selection);
    ~SelectionOwner();
    bool Owns() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
