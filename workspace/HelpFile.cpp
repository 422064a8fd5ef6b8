#include "HelpFile.h"

#include <mspack.h>

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// libmspack reads and writes through these. The help file is read from disk; each object is
// extracted into memory, so the "file name" given for the output is the address of the
// QByteArray that receives it.
struct THelpStream {
    std::FILE* file = nullptr;
    QByteArray* out = nullptr;
};

THelpStream* Stream(mspack_file* file) {
    return reinterpret_cast<THelpStream*>(file);
}

mspack_file* OpenStream(mspack_system*, const char* name, int mode) {
    auto* stream = new THelpStream;
    // Closed on exec: the file stays open while the viewer lives, and a program the viewer
    // starts (the browser of a link) has no business with it.
    if (mode == MSPACK_SYS_OPEN_READ)
        stream->file = std::fopen(name, "rbe");
    else if (mode == MSPACK_SYS_OPEN_WRITE)
        stream->out = reinterpret_cast<QByteArray*>(const_cast<char*>(name));
    if (!stream->file && !stream->out) {
        delete stream;
        return nullptr;
    }
    return reinterpret_cast<mspack_file*>(stream);
}

void CloseStream(mspack_file* file) {
    if (Stream(file)->file)
        std::fclose(Stream(file)->file);
    delete Stream(file);
}

int ReadStream(mspack_file* file, void* buffer, int bytes) {
    std::FILE* in = Stream(file)->file;
    if (!in || bytes < 0)
        return -1;
    const size_t read = std::fread(buffer, 1, static_cast<size_t>(bytes), in);
    return read == 0 && std::ferror(in) ? -1 : static_cast<int>(read);
}

int WriteStream(mspack_file* file, void* buffer, int bytes) {
    QByteArray* out = Stream(file)->out;
    if (!out || bytes < 0)
        return -1;
    out->append(static_cast<const char*>(buffer), bytes);
    return bytes;
}

int SeekStream(mspack_file* file, off_t offset, int mode) {
    std::FILE* in = Stream(file)->file;
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
                       : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR
                                                     : SEEK_END;
    return in ? ::fseeko(in, offset, whence) : -1;
}

off_t TellStream(mspack_file* file) {
    std::FILE* in = Stream(file)->file;
    return in ? ::ftello(in) : -1;
}

void Message(mspack_file*, const char*, ...) {} // warnings about a damaged file: no one to tell

void* Allocate(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}

void Copy(void* from, void* to, size_t bytes) {
    std::memcpy(to, from, bytes);
}

mspack_system HelpSystem = {OpenStream, CloseStream, ReadStream, WriteStream,
                            SeekStream, TellStream,  Message,    Allocate,
                            std::free,  Copy,        nullptr};

QString FileEndingWith(const QStringList& files, QLatin1StringView suffix) {
    for (const QString& file : files)
        if (file.endsWith(suffix, Qt::CaseInsensitive))
            return file;
    return {};
}

// A parameter value with its character references resolved.
QString AttributeText(const QString& raw) {
    static const QRegularExpression reference(QStringLiteral("&(#x[0-9A-Fa-f]+|#[0-9]+|[a-z]+);"));
    QString text;
    qsizetype done = 0;
    for (auto it = reference.globalMatch(raw); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        char32_t c = 0;
        if (name.startsWith(u"#x"))
            c = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(u'#'))
            c = name.mid(1).toUInt();
        else if (name == u"amp")
            c = u'&';
        else if (name == u"lt")
            c = u'<';
        else if (name == u"gt")
            c = u'>';
        else if (name == u"quot")
            c = u'"';
        else if (name == u"apos")
            c = u'\'';
        else if (name == u"nbsp")
            c = 0xA0;
        if (c == 0 || c > 0x10FFFF)
            continue; // not one we know: left as written
        text += raw.mid(done, m.capturedStart() - done);
        text += QString::fromUcs4(&c, 1);
        done = m.capturedEnd();
    }
    return text + raw.mid(done);
}

QString Attribute(const QString& tag, QLatin1StringView name) {
    static const QRegularExpression pattern(
        QStringLiteral(R"re(([A-Za-z-]+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re"));
    for (auto it = pattern.globalMatch(tag); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (int group = 2; group <= 4; ++group)
            if (m.capturedStart(group) >= 0)
                return AttributeText(m.captured(group));
    }
    return {};
}

} // namespace

std::unique_ptr<THelpFile> THelpFile::Open(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    int selfTest = MSPACK_ERR_OK;
    MSPACK_SYS_SELFTEST(selfTest);
    if (selfTest != MSPACK_ERR_OK)
        return nullptr;
    std::unique_ptr<THelpFile> file(new THelpFile(path));
    file->decompressor_ = mspack_create_chm_decompressor(&HelpSystem);
    if (!file->decompressor_)
        return nullptr;
    // The whole directory is read here, page by page in order: its page links are never
    // followed, so a damaged link cannot send the reader round in circles.
    file->header_ = file->decompressor_->open(file->decompressor_, file->path_.c_str());
    if (!file->header_)
        return nullptr;
    // A help file cut short would show the pages that happen to lie before the cut.
    if (file->header_->length > st.st_size)
        return nullptr;
    return file;
}

THelpFile::~THelpFile() {
    if (header_)
        decompressor_->close(decompressor_, header_);
    if (decompressor_)
        mspack_destroy_chm_decompressor(decompressor_);
}

mschmd_file* THelpFile::Find(const QByteArray& path) const {
    for (mschmd_file* file = header_->files; file; file = file->next)
        if (qstricmp(file->filename, path.constData()) == 0)
            return file;
    return nullptr;
}

std::optional<QByteArray> THelpFile::Read(const QString& path) const {
    mschmd_file* file = Find(path.toUtf8());
    if (!file || file->length < 0 || file->length > MaxObjectSize)
        return std::nullopt;
    // Without these in the directory, libmspack would look them up through the on-disk
    // index, whose links it does not guard against loops.
    const mschmd_sec_mscompressed& compressed = header_->sec1;
    if (file->section->id == 1 &&
        !(compressed.content && compressed.control && compressed.rtable && compressed.spaninfo))
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(file->length));
    if (decompressor_->extract(decompressor_, file, reinterpret_cast<const char*>(&bytes)) !=
            MSPACK_ERR_OK ||
        bytes.size() != file->length)
        return std::nullopt;
    return bytes;
}

QStringList THelpFile::Files() const {
    // The pages, pictures and style sheets: not the folders, nor the system's own files
    // ("/#SYSTEM", "/$WWKeywordLinks/...").
    QStringList files;
    for (const mschmd_file* file = header_->files; file; file = file->next) {
        const char* name = file->filename;
        if (name[0] == '/' && name[1] != '#' && name[1] != '$' &&
            name[std::strlen(name) - 1] != '/')
            files.append(QString::fromUtf8(name));
    }
    return files;
}

QString THelpFile::ContentsFile() const {
    return FileEndingWith(Files(), QLatin1StringView(".hhc"));
}

QString THelpFile::IndexFile() const {
    return FileEndingWith(Files(), QLatin1StringView(".hhk"));
}

std::vector<THelpEntry> ReadSitemap(const QString& html) {
    static const QRegularExpression tagPattern(QStringLiteral(R"(<(/?)([A-Za-z]+)([^>]*)>)"));
    std::vector<THelpEntry> entries;
    int level = -1; // inside the first list, entries stand at level 0
    bool inEntry = false;
    THelpEntry entry{};
    for (auto it = tagPattern.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString tag = m.captured(2).toLower();
        if (tag == u"ul") {
            level += closing ? -1 : 1;
        } else if (tag == u"object") {
            if (!closing) {
                inEntry = Attribute(m.captured(3), QLatin1StringView("type"))
                              .compare(QStringLiteral("text/sitemap"), Qt::CaseInsensitive) == 0;
                entry = {std::max(level, 0), {}, {}};
            } else if (inEntry) {
                inEntry = false;
                if (!entry.name.isEmpty())
                    entries.push_back(entry);
            }
        } else if (tag == u"param" && inEntry) {
            const QString name = Attribute(m.captured(3), QLatin1StringView("name"));
            const QString value = Attribute(m.captured(3), QLatin1StringView("value"));
            if (name.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0 &&
                entry.name.isEmpty())
                entry.name = value;
            else if (name.compare(QStringLiteral("Local"), Qt::CaseInsensitive) == 0 &&
                     entry.local.isEmpty())
                entry.local = value;
        }
    }
    return entries;
}
