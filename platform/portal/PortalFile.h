#pragma once
// The picture file a desktop portal answers a screenshot with. Portals save
// each screenshot among the user's files (KDE's in ~/Pictures, GNOME's in
// ~, the wlroots one in /tmp) and leave it there; once read, the file is
// removed, but only when it is what the portal made for this request.
#include <QByteArray>

#include <ctime>
#include <string>

struct PortalFile {
    QByteArray bytes;     // the file's contents; empty when it could not be read
    std::string problem;  // why not, in one line
    bool removed = false;
};

// Reads `path`, then removes it when it is a regular file (not a link) of
// this user's with no other name, modified no earlier than `requested`
// (when the request went out, less a little for coarse file times) and
// still the file that was read. Anything else is read and left alone.
PortalFile TakePortalFile(const std::string& path, std::time_t requested);
