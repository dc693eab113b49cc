#include "app/commandline.h"

#include "app/platformchoice.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

// The command line as the program's main() reads it: the input's NUL-separated parts are the
// arguments after the program's name, in the system's encoding and with any bytes a shell passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<QByteArray> parts {QByteArrayLiteral("qel-predictions")};
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!input.isEmpty()) {
        for (const QByteArray &part : input.split('\0'))
            parts.push_back(part);
    }
    std::vector<char *> argv;
    for (QByteArray &part : parts)
        argv.push_back(part.data());
    argv.push_back(nullptr);
    int argc = int(parts.size());
    if (!startup::handleCommandLine(argc, argv.data())) {
        QStringList arguments;
        for (const QByteArray &part : parts)
            arguments.append(QString::fromLocal8Bit(part));
        startup::preferredPlatform(arguments);
    }
    return 0;
}
