#include "HelpFile.h"

#include <chm_lib.h>

#include <QRegularExpression>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

int CollectFile(chmFile*, chmUnitInfo* info, void* context) {
    static_cast<QStringList*>(context)->append(QString::fromUtf8(info->path));
    return CHM_ENUMERATOR_CONTINUE;
}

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

uint64_t LittleEndian64(const unsigned char* bytes) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// A help file cut short reads back its missing parts as zeros without an error, so the
// length its header records is checked against the file's.
bool CutShort(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // The "ITSF" header names where its section 0 lies; that section records the length.
    unsigned char header[0x48];
    unsigned char section[16];
    bool cutShort = false;
    if (std::fread(header, 1, sizeof header, file) == sizeof header &&
        std::memcmp(header, "ITSF", 4) == 0) {
        const uint64_t at = LittleEndian64(header + 0x38);
        if (at > static_cast<uint64_t>(st.st_size) ||
            std::fseek(file, static_cast<long>(at), SEEK_SET) != 0 ||
            std::fread(section, 1, sizeof section, file) != sizeof section)
            cutShort = true;
        else
            cutShort = LittleEndian64(section + 8) > static_cast<uint64_t>(st.st_size);
    }
    std::fclose(file);
    return cutShort;
}

} // namespace

std::unique_ptr<THelpFile> THelpFile::Open(const std::string& path) {
    if (CutShort(path))
        return nullptr;
    chmFile* handle = chm_open(path.c_str());
    if (!handle)
        return nullptr;
    return std::unique_ptr<THelpFile>(new THelpFile(handle));
}

THelpFile::~THelpFile() {
    chm_close(handle_);
}

std::optional<QByteArray> THelpFile::Read(const QString& path) const {
    const QByteArray name = path.toUtf8();
    chmUnitInfo info{};
    if (chm_resolve_object(handle_, name.constData(), &info) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    if (info.length > static_cast<LONGUINT64>(MaxObjectSize))
        return std::nullopt;
    const auto size = static_cast<qsizetype>(info.length);
    QByteArray bytes(size, Qt::Uninitialized);
    if (size == 0)
        return bytes;
    const LONGINT64 read = chm_retrieve_object(
        handle_, &info, reinterpret_cast<unsigned char*>(bytes.data()), 0, info.length);
    if (read != static_cast<LONGINT64>(size))
        return std::nullopt;
    return bytes;
}

QStringList THelpFile::Files() const {
    QStringList files;
    chm_enumerate(handle_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, CollectFile, &files);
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
