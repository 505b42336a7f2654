#pragma once
// A video stream from PipeWire on a connection handed over by the desktop
// portal: its frames are copied on PipeWire's own thread, and the newest
// kept for whoever reads it.
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

class PipeWireStream {
public:
    // Connects on `fd` (taken over, closed in the end) to the node `node`.
    PipeWireStream(int fd, std::uint32_t node);
    ~PipeWireStream();
    PipeWireStream(const PipeWireStream&) = delete;
    PipeWireStream& operator=(const PipeWireStream&) = delete;

    // The newest frame, Format_RGB32; null until one came.
    QImage Newest() const;
    // Frames received so far.
    long Frames() const;
    // Why the stream does not run, in one line; empty while it does (or starts).
    std::string Problem() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};
