/*
 * Decides from the arguments alone whether the program starts or only prints an answer. A first
 * parse, made without an application object, returns nothing when it meets only declared options
 * and neither help nor version. Otherwise a core application and the translations are set up, and
 * a fresh Parser reads the same arguments again to word the answer. Errors are tested first, then
 * help, then version.
 */
#include "app/commandline.h"

#include "app/application.h"
#include "app/console.h"
#include "identity/programinfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

namespace startup {

namespace {

// Differs from the 1 that DisplayCheck exits with when the platform or the display fails.
constexpr int usageError = 2;

// What QGuiApplication, QApplication and the X11 platform read from the command line.
const char *const qtOptionsWithValue[] = {"platform",      "platformpluginpath",
                                          "platformtheme", "plugin",
                                          "qmljsdebugger", "qwindowgeometry",
                                          "geometry",      "qwindowicon",
                                          "icon",          "qwindowtitle",
                                          "title",         "session",
                                          "display",       "name",
                                          "visual",        "style",
                                          "stylesheet"};
const char *const qtFlags[] = {"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"};

struct Parser
{
    QCommandLineParser parser;
    QCommandLineOption help {{QStringLiteral("h"), QStringLiteral("help")},
                             QCoreApplication::translate("commandline", "Показать эту справку и выйти.")};
    QCommandLineOption version {{QStringLiteral("v"), QStringLiteral("version")},
                                QCoreApplication::translate("commandline", "Показать версию программы и выйти.")};

    Parser()
    {
        // Qt's options have one dash and long names: -platform xcb, -style fusion.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            QCoreApplication::translate("commandline",
                                        "Шуточные предсказания на следующий цикл.\n"
                                        "Стандартные параметры Qt, такие как -platform и -style, тоже действуют."));
        parser.addOption(help);
        parser.addOption(version);
        // Declared with a value name so that "-platform xcb" takes xcb as its value; otherwise xcb
        // would count as a positional argument and be refused by handleCommandLine().
        for (const char *name : qtOptionsWithValue) {
            QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        for (const char *name : qtFlags) {
            QCommandLineOption option(QString::fromLatin1(name));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }
};

// Converted by hand because QCoreApplication::arguments() needs an application object, and the
// first parse runs before there is one.
QStringList arguments(int argc, char *argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

} // namespace

std::optional<int> handleCommandLine(int argc, char *argv[])
{
    // Copied before QCoreApplication is built, since Qt may remove options it recognises from
    // argv; both parses must see the same list.
    const QStringList args = arguments(argc, argv);
    {
        // parse() only reports, where process() would print and exit by itself. "-style fusion"
        // ends here with nothing to say; "notes.txt", "--help" or an unknown option goes on below.
        Parser quick;
        if (quick.parser.parse(args) && quick.parser.positionalArguments().isEmpty() && !quick.parser.isSet(quick.help)
            && !quick.parser.isSet(quick.version))
            return std::nullopt;
    }

    // Something to say: in Russian, like the windows. A core application needs no display.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qel-predictions"));
    QCoreApplication::setApplicationVersion(program::version);
    installRussianTranslations();
    Parser cli;
    if (!cli.parser.parse(args)) {
        writeToConsole(stderr, QStringLiteral("qel-predictions: %1\n").arg(cli.parser.errorText()));
        return usageError;
    }
    // Only the first extra argument is named: "a.txt b.txt" complains about a.txt.
    if (!cli.parser.positionalArguments().isEmpty()) {
        writeToConsole(
            stderr,
            QStringLiteral("qel-predictions: %1\n")
                .arg(QCoreApplication::translate("commandline", "лишний аргумент «%1»; программа не открывает файлов.")
                         .arg(cli.parser.positionalArguments().constFirst())));
        return usageError;
    }
    if (cli.parser.isSet(cli.help)) {
        writeToConsole(stdout, cli.parser.helpText());
        return 0;
    }
    // Only the version request is left: every other case has returned by now.
    writeToConsole(stdout, QStringLiteral("qel-predictions %1\n").arg(program::version));
    return 0;
}

} // namespace startup
