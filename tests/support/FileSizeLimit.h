#pragma once
// A full disk for the length of a scope: files this process writes cannot
// grow past `bytes` (RLIMIT_FSIZE, with SIGXFSZ ignored so that the write
// fails with EFBIG instead of ending the process). The old limit and the old
// handler come back when it goes.
#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_set = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        m_set = m_set && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test cannot hold then).
    bool Holds() const { return m_set; }

private:
    rlimit m_saved{};
    bool m_set = false;
    void (*m_oldHandler)(int) = SIG_DFL;
};
