#pragma once
// A compiled HTML help file (".chm") read with libmspack: its pages, pictures and style
// sheets, and the contents and index that the help viewer shows beside the page.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct mschm_decompressor;
struct mschmd_file;
struct mschmd_header;

class THelpFile {
public:
    /// The largest object read out of a help file; anything larger counts as damaged.
    static constexpr qint64 MaxObjectSize = qint64{64} << 20;

    /// Opens the help file at path (the file system's bytes); nothing when it is missing,
    /// not a compiled help file, shorter than its header says (cut short), or its directory
    /// cannot be read.
    static std::unique_ptr<THelpFile> Open(const std::string& path);
    ~THelpFile();
    THelpFile(const THelpFile&) = delete;
    THelpFile& operator=(const THelpFile&) = delete;

    /// The whole object at path inside the file ("/benefits.htm", any case); nothing when the
    /// file has no such object or it cannot be read whole (damaged data).
    std::optional<QByteArray> Read(const QString& path) const;
    /// The paths of the files inside, as "/name".
    QStringList Files() const;
    /// The path of the contents file (".hhc") and of the index file (".hhk"); empty when
    /// the help file has none.
    QString ContentsFile() const;
    QString IndexFile() const;

private:
    explicit THelpFile(const std::string& path) : path_(path) {}
    mschmd_file* Find(const QByteArray& path) const;

    std::string path_; // the decompressor holds on to its characters
    mschm_decompressor* decompressor_ = nullptr;
    mschmd_header* header_ = nullptr;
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
