#pragma once
// A file or socket descriptor of ours, closed when its owner ends.
#include <unistd.h>

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // -1 when the call that made it failed.
    int Get() const { return m_fd; }

private:
    int m_fd;
};
