#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <set>
#include <utility>

// The program-wide stop flag of a font-directory scan: 0 lets a scan run,
// non-zero ends it at its next directory entry. Touched only by the UI thread.
extern int g_bStopFontScan;

// Font files a scan hands over: fon, fnt, ttf and fot, compared without
// regard to case. The extension is the text after the last "." of the full
// path, so a file without one is never taken.
bool IsFontFileName(const QString& path);

// A font file's bytes, read through the one descriptor its check was made
// on: opened without waiting, then taken only when it is a regular file no
// larger than any font. A name swapped for a pipe or a device meanwhile is
// never opened a second time, so nothing waits on it. nullopt otherwise.
std::optional<QByteArray> ReadFontFile(const QString& path);

// What a scan asks of its caller at each directory entry.
struct FontScanHooks {
    std::function<bool()> stopRequested;           // checked before every entry
    std::function<void()> pumpEvents;              // so a progress window stays alive
    std::function<void(const QString&)> fontFile;  // a font file, full path
};

// Walks a directory tree depth first: a directory's own files before its
// subdirectories, each directory's entries in name order without regard to
// case. A directory reached a second time (a symbolic link back up the tree)
// is not walked again, and one that cannot be read is skipped. Only regular
// files are handed over; the scan opens none of them.
class FontDirectoryScanner {
public:
    explicit FontDirectoryScanner(FontScanHooks hooks) : m_hooks(std::move(hooks)) {}

    void ScanFontDirectory(const QString& dir);

private:
    bool Stop() const { return m_hooks.stopRequested && m_hooks.stopRequested(); }

    FontScanHooks m_hooks;
    std::set<std::pair<unsigned long long, unsigned long long>> m_visited;  // device, inode
};
