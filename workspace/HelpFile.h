#pragma once
// A compiled HTML help file (".chm") read with chmlib: its pages, pictures and style sheets,
// and the contents and index that the help viewer shows beside the page.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct chmFile;

class THelpFile {
public:
    /// The largest object read out of a help file; anything larger counts as damaged.
    static constexpr qint64 MaxObjectSize = qint64{64} << 20;

    /// Opens the help file at path (the file system's bytes); nothing when it is missing,
    /// not a compiled help file, or shorter than its header says (cut short).
    static std::unique_ptr<THelpFile> Open(const std::string& path);
    ~THelpFile();
    THelpFile(const THelpFile&) = delete;
    THelpFile& operator=(const THelpFile&) = delete;

    /// The whole object at path inside the file ("/benefits.htm"); nothing when the file
    /// has no such object or it cannot be read whole (a truncated file).
    std::optional<QByteArray> Read(const QString& path) const;
    /// The paths of the files inside, as "/name".
    QStringList Files() const;
    /// The path of the contents file (".hhc") and of the index file (".hhk"); empty when
    /// the help file has none.
    QString ContentsFile() const;
    QString IndexFile() const;

private:
    explicit THelpFile(chmFile* handle) : handle_(handle) {}
    chmFile* handle_;
};

/// One entry of a contents or index file: its text, the page it opens ("page.htm#anchor")
/// and its nesting level (0 at the top).
struct THelpEntry {
    int level;
    QString name;
    QString local;
};

/// The entries of a contents or index file (nested HTML lists of "text/sitemap" objects
/// with the parameters "Name" and "Local"), in order. Anything else in it is skipped.
std::vector<THelpEntry> ReadSitemap(const QString& html);
