#pragma once
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

// The folder tree the font scan tests walk: real fonts under mixed-case
// names, files that are not taken, a subfolder, a link back up the tree
// and a folder and a file that only root may read.
//
//   A.TTF b.ttf c.Fon d.fot e.otf f.ttc readme z.ttf (unreadable)
//   locked/ (unreadable) h.ttf
//   sub/ g.fnt  loop -> ..
struct FontTree {
    static constexpr const char* kWine = "/usr/share/wine/fonts/";

    QTemporaryDir dir;
    QString root;

    FontTree()
    {
        root = dir.path();
        // Another (unprivileged) user walks it too.
        chmod(QFile::encodeName(root).constData(), 0755);
        const QString wine = QString::fromLatin1(kWine);
        Copy(wine + "marlett.ttf", "A.TTF");
        Copy(wine + "small_fonts.ttf", "b.ttf");
        Copy(wine + "sserife.fon", "c.Fon");
        Write("d.fot", "not really a font resource file");
        Copy(QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"),
             "e.otf");
        Write("f.ttc", "collection");
        Write("readme", "fonts below");
        Copy(wine + "webdings.ttf", "z.ttf");
        QDir(root).mkpath(QStringLiteral("sub"));
        QDir(root).mkpath(QStringLiteral("locked"));
        Copy(wine + "vgasys.fon", "sub/g.fnt");
        Copy(wine + "wingding.ttf", "locked/h.ttf");
        symlink("..", QFile::encodeName(root + "/sub/loop").constData());
        chmod(QFile::encodeName(root + "/locked").constData(), 0);
        chmod(QFile::encodeName(root + "/z.ttf").constData(), 0);
    }
    ~FontTree() { chmod(QFile::encodeName(root + "/locked").constData(), 0755); }

    QString Path(const char* name) const { return root + QLatin1Char('/') + QLatin1String(name); }

    // What a scan adds, in order, for a user who can read what it can.
    QStringList Expected(bool canReadLocked) const
    {
        QStringList files{Path("A.TTF"), Path("b.ttf"), Path("c.Fon"), Path("d.fot")};
        if (canReadLocked)
            files << Path("z.ttf") << Path("locked/h.ttf");
        files << Path("sub/g.fnt");
        return files;
    }

    static bool IsRoot() { return geteuid() == 0; }

private:
    void Copy(const QString& from, const char* to)
    {
        QFile::copy(from, Path(to));
        QFile(Path(to)).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::ReadOther);
    }
    void Write(const char* name, const char* text)
    {
        QFile f(Path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                         QFile::ReadOther);
    }
};
