#include "app/platformchoice.h"

#include <vector>

namespace startup {

void applyPreferredPlatform(int &argc, char **&argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    static QByteArray platform;
    platform = preferredPlatform(arguments);
    if (platform.isEmpty())
        return;
    // QApplication keeps the array; it must outlive main()'s use of it.
    static std::vector<char *> extended;
    static char option[] = "-platform";
    extended.assign(argv, argv + argc);
    extended.push_back(option);
    extended.push_back(platform.data());
    extended.push_back(nullptr);
    argc += 2;
    argv = extended.data();
}

} // namespace startup
