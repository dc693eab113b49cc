#include "platform/settingsportal.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServer>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QEventLoop>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// The settings portal's answers as they reach the program: over a real D-Bus connection (a private
// peer-to-peer one, no bus daemon), marshalled and read back by libdbus and Qt. A stand-in portal
// answers Read with an error or a reply of any arguments of the types D-Bus has, variants in
// variants, and first sends a SettingChanged signal of any group, key and value. The input's bytes
// choose each type and value in turn.
namespace {

class Bytes
{
public:
    Bytes(const uint8_t *data, size_t size) : m_data(data), m_left(size) { }

    uint8_t byte()
    {
        if (m_left == 0)
            return 0;
        --m_left;
        return *m_data++;
    }
    quint64 number(int bytes)
    {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | byte();
        return value;
    }
    QByteArray chunk()
    {
        const size_t length = std::min<size_t>(byte(), m_left);
        const QByteArray bytes(reinterpret_cast<const char *>(m_data), qsizetype(length));
        m_data += length;
        m_left -= length;
        return bytes;
    }
    QString text() { return QString::fromUtf8(chunk()); }

private:
    const uint8_t *m_data;
    size_t m_left;
};

QVariant value(Bytes &in, int depth)
{
    switch (in.byte() % 17) {
    case 0:
        return bool(in.byte() & 1);
    case 1:
        return QVariant::fromValue(uchar(in.byte()));
    case 2:
        return QVariant::fromValue(short(in.number(2)));
    case 3:
        return QVariant::fromValue(ushort(in.number(2)));
    case 4:
        return int(in.number(4));
    case 5:
        return uint(in.number(4));
    case 6:
        return qlonglong(in.number(8));
    case 7:
        return qulonglong(in.number(8));
    case 8: {
        const quint64 bits = in.number(8);
        double number;
        memcpy(&number, &bits, sizeof number);
        return number;
    }
    case 9:
        return in.text();
    case 10: {
        // Qt empties a path D-Bus would refuse, and leaks a reply it cannot marshal.
        const QDBusObjectPath path(in.text());
        return QVariant::fromValue(path.path().isEmpty() ? QDBusObjectPath(QStringLiteral("/")) : path);
    }
    case 11: {
        // Only signatures D-Bus carries: Qt 6.4 leaks a reply it cannot marshal, on the sender's side.
        static const char *const signatures[] = {"b", "v", "s", "as", "a{sv}", "(bs)", "ay"};
        return QVariant::fromValue(QDBusSignature(QLatin1String(signatures[in.byte() % std::size(signatures)])));
    }
    case 12: {
        QStringList list;
        for (int i = in.byte() % 4; i > 0; --i)
            list << in.text();
        return list;
    }
    case 13:
        return in.chunk();
    case 14: {
        QVariantMap map;
        for (int i = in.byte() % 3; i > 0 && depth < 8; --i)
            map.insert(in.text(), QVariant::fromValue(QDBusVariant(value(in, depth + 1))));
        return map;
    }
    default:
        // The portal wraps its value in variants, as deep as the bytes say.
        return depth < 8 ? QVariant::fromValue(QDBusVariant(value(in, depth + 1))) : QVariant(true);
    }
}

// What one input makes the stand-in portal answer: an error, or any arguments; those of a
// SettingChanged signal (group, key, value) first when the input says so.
struct Answer
{
    bool error = false;
    QString errorName;
    QString errorText;
    QVariantList arguments;
};

Answer answer(Bytes &in)
{
    Answer said;
    const uint8_t shape = in.byte();
    said.error = shape & 1;
    if (said.error) {
        said.errorName = in.text();
        said.errorText = in.text();
        return said;
    }
    if (shape & 2) {
        said.arguments << (in.byte() & 1 ? platform::settingsportal::group : in.text());
        said.arguments << (in.byte() & 1 ? platform::settingsportal::key : in.text());
        said.arguments << QVariant::fromValue(QDBusVariant(value(in, 0)));
    }
    for (int i = in.byte() % 4; i > 0; --i)
        said.arguments << value(in, 0);
    return said;
}

class StandInPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    Answer next;
    QDBusConnection connection {QString()};

public slots:
    void Read(const QString &, const QString &, const QDBusMessage &call)
    {
        call.setDelayedReply(true);
        const QDBusMessage reply
            = next.error ? call.createErrorReply(next.errorName, next.errorText) : call.createReply(next.arguments);
        // What Qt cannot put on the wire (an invalid error name, say) never reaches the program.
        if (!connection.send(reply))
            connection.send(call.createErrorReply(QDBusError::InternalError, QString()));
    }
};

struct Session
{
    int argc = 1;
    char name[16] = "fuzz";
    char *argv[2] = {name, nullptr};
    QCoreApplication application {argc, argv};
    QDBusServer server {QStringLiteral("unix:tmpdir=/tmp")};
    StandInPortal portal;
    QDBusConnection client {QString()};

    Session()
    {
        QEventLoop connected;
        QObject::connect(&server, &QDBusServer::newConnection, &connected, [&](const QDBusConnection &peer) {
            portal.connection = peer;
            portal.connection.registerObject(platform::settingsportal::path, &portal, QDBusConnection::ExportAllSlots);
            connected.quit();
        });
        client = QDBusConnection::connectToPeer(server.address(), QStringLiteral("portal"));
        if (!client.isConnected())
            qFatal("no peer connection: %s", qPrintable(client.lastError().message()));
        connected.exec();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace platform::settingsportal;
    static Session session;
    Bytes in(data, size);
    session.portal.next = answer(in);
    QDBusMessage read = QDBusMessage::createMethodCall(QString(), path, interface, QStringLiteral("Read"));
    read << group << key;
    QDBusPendingCallWatcher watcher(session.client.asyncCall(read, 5000));
    QEventLoop answered;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &answered, &QEventLoop::quit);
    if (!watcher.isFinished())
        answered.exec();
    const QDBusMessage reply = watcher.reply();
    animationsWanted(reply);
    // Qt hands a signal to a slot when the signal's argument types start with the slot's.
    if (reply.signature().startsWith(QLatin1String("ssv"))) {
        const QVariantList arguments = reply.arguments();
        animationsChanged(arguments[0].toString(), arguments[1].toString(), qdbus_cast<QDBusVariant>(arguments[2]));
    }
    return 0;
}

#include "portalreply.moc"
