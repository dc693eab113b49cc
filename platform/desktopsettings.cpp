#include "platform/desktopsettings.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::desktopsettings {

namespace {

// A desktop writes a few KiB here (kdeglobals with a colour scheme stays near 10 KiB); a file many
// times larger is not one it wrote, and is not worth the start-up time or memory.
constexpr qint64 sizeLimit = 64 * 1024;

// The file's bytes, when it is a regular file of at most sizeLimit that can be read. Opened without
// blocking and checked before reading: a FIFO, a device or a folder in its place says nothing and
// never holds up start-up.
std::optional<QByteArray> readSmallFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> content;
    struct stat status;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= sizeLimit) {
        QByteArray bytes(qsizetype(sizeLimit) + 1, Qt::Uninitialized);
        qsizetype total = 0;
        for (;;) {
            const ssize_t got = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            total += got;
            if (total == bytes.size())
                break;
        }
        // A file that grew past the limit while being read is treated as the one too large from the start.
        if (total <= sizeLimit) {
            bytes.truncate(total);
            content = bytes;
        }
    }
    ::close(fd);
    return content;
}

// The value of `key` in `[group]` of an INI file as GTK and KDE write them: a later line wins, as
// both read them.
std::optional<QString> iniValue(const QByteArray &content, const QString &group, const QString &key)
{
    std::optional<QString> value;
    QString current;
    const QList<QByteArray> lines = content.split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || current != group || line.left(equals).trimmed() != key)
            continue;
        QString found = line.mid(equals + 1).trimmed();
        if (found.size() >= 2 && found.startsWith(QLatin1Char('"')) && found.endsWith(QLatin1Char('"')))
            found = found.mid(1, found.size() - 2);
        value = found;
    }
    return value;
}

// The first of the user's and the system's configuration files whose text says something decides.
template<typename Reader> std::optional<bool> firstSaid(const QString &file, Reader read)
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &folder : folders) {
        const std::optional<QByteArray> content = readSmallFile(folder + QLatin1Char('/') + file);
        if (!content)
            continue;
        if (const std::optional<bool> said = read(*content))
            return said;
    }
    return std::nullopt;
}

std::optional<QString> setting(const QByteArray &content, const QString &group, const QString &key)
{
    if (const std::optional<QString> value = iniValue(content, group, key))
        return value->trimmed().toLower();
    return std::nullopt;
}

bool isOff(const QString &value)
{
    return value == QLatin1String("false") || value == QLatin1String("0") || value == QLatin1String("no");
}

} // namespace

std::optional<bool> gtkAnimationsWanted(const QByteArray &settingsIni)
{
    const auto value = setting(settingsIni, QStringLiteral("Settings"), QStringLiteral("gtk-enable-animations"));
    if (!value)
        return std::nullopt;
    return !isOff(*value);
}

std::optional<bool> kdeAnimationsWanted(const QByteArray &kdeglobals)
{
    const auto factor = setting(kdeglobals, QStringLiteral("KDE"), QStringLiteral("AnimationDurationFactor"));
    if (!factor)
        return std::nullopt;
    bool number = false;
    const double speed = factor->toDouble(&number);
    return !(number && speed == 0.0);
}

bool animationsWanted()
{
    for (const char *gtk : {"gtk-4.0/settings.ini", "gtk-3.0/settings.ini"}) {
        if (const auto wanted = firstSaid(QLatin1String(gtk), gtkAnimationsWanted))
            return *wanted;
    }
    return firstSaid(QStringLiteral("kdeglobals"), kdeAnimationsWanted).value_or(true);
}

} // namespace platform::desktopsettings
