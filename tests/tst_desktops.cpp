#include "app/application.h"
#include "childprocess.h"
#include "help/aboutwindow.h"
#include "help/linkpanel.h"
#include "prediction/emblem.h"
#include "prediction/predictionwindow.h"
#include "widgets/clickablelabel.h"
#include "widgets/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

// The windows on desktops other than the one they were drawn on: a system with other fonts, other
// scale factors and screens, a dark palette, a locale that is not Russian.

namespace {

// A fontconfig set-up that offers the fonts of one folder and nothing else.
QString writeFontConfig(const QString &folder, const QString &fontDir)
{
    const QString path = folder + QStringLiteral("/fonts.conf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                              "  <dir>%1</dir>\n  <cachedir>%2/cache</cachedir>\n"
                              "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n")
                   .arg(fontDir, folder)
                   .toUtf8());
    return path;
}

const QString dejaVuDir = QStringLiteral("/usr/share/fonts/truetype/dejavu");

AboutWindow *about(PredictionWindow &window)
{
    window.showAbout();
    AboutWindow *about = window.aboutWindow();
    about->blinkTimer()->stop();
    return about;
}

// Relative luminance and contrast ratio after the Web Content Accessibility Guidelines.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Runs in children, under a scale factor and two screens side by side.
class ChildChecks : public QObject
{
    Q_OBJECT

private slots:
    void linksOnTheirLines_data();
    void linksOnTheirLines();
    void otherProgramsFitTheirBox();
    void wideningStaysOnScreen_data();
    void wideningStaysOnScreen();
    void wideningOnANarrowScreen();
    // Not a check: saves what the windows look like, for the parent to compare.
    void saveLooks();
};

void ChildChecks::linksOnTheirLines_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("line");
    QTest::newRow("e-mail") << "Label9" << 0;
    QTest::newRow("web site") << "Label10" << 1;
    QTest::newRow("ICQ") << "Label4" << 2;
    QTest::newRow("other programs") << "Label6" << 1;
}

// A label with the sentence's own words, put where the link is on that line, must cover the
// sentence glyph for glyph: then the link's text stands on the sentence's baseline. Label6 is that
// label already.
void ChildChecks::linksOnTheirLines()
{
    QFETCH(QString, link);
    QFETCH(int, line);
    PredictionWindow window;
    AboutWindow *about = ::about(window);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    auto *panel = about->findChild<QGroupBox *>(QStringLiteral("Frame1"));
    auto *sentences = panel->findChild<QLabel *>(QStringLiteral("Label5"));
    auto *label = panel->findChild<widgets::ClickableLabel *>(link);
    const QColor sentenceColor = sentences->palette().color(QPalette::WindowText);

    widgets::ClickableLabel *probe = label;
    std::unique_ptr<widgets::ClickableLabel> copy;
    if (link != QLatin1String("Label6")) {
        // The sentence alone, with none of the links over it.
        const QList<widgets::ClickableLabel *> links = panel->findChildren<widgets::ClickableLabel *>();
        for (widgets::ClickableLabel *other : links)
            other->hide();
        copy = std::make_unique<widgets::ClickableLabel>(panel);
        copy->setFont(label->font());
        copy->setAutoFillBackground(true);
        LinkPanel::paintPanelBehind(copy.get());
        copy->setText(sentences->text().split(QLatin1Char('\n')).at(line));
        copy->setGeometry(sentences->x(), label->y(), sentences->width(), label->height());
        probe = copy.get();
    }
    probe->setTextColor(sentenceColor);
    // The links' underline is theirs alone; the glyphs are what must match.
    QFont plain = probe->font();
    plain.setUnderline(false);
    probe->setFont(plain);
    probe->hide();
    const QImage sentence = panel->grab().toImage();
    probe->show();
    const QImage covered = panel->grab().toImage();
    QVERIFY2(covered == sentence,
             qPrintable(QStringLiteral("%1 is not on the line of its sentence at scale %2")
                            .arg(link)
                            .arg(about->devicePixelRatioF())));
}

void ChildChecks::otherProgramsFitTheirBox()
{
    PredictionWindow window;
    AboutWindow *about = ::about(window);
    about->widen();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    auto *box = about->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    QTRY_VERIFY(box->isVisible());
    // Every line fits: there is nothing to scroll to sideways, so no bar, visible or not.
    QCOMPARE(box->horizontalScrollBar()->maximum(), 0);
    QVERIFY(!box->horizontalScrollBar()->isVisible());
    // The rules still run across the box, not just a part of it.
    const QTextBlock rule = box->document()->firstBlock();
    QCOMPARE(rule.text(), QString(69, QLatin1Char('-')));
    QVERIFY(rule.layout()->lineAt(0).naturalTextWidth() > box->viewport()->width() * 0.9);
}

void ChildChecks::wideningStaysOnScreen_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("place");
    for (int screen : {0, 1}) {
        for (const char *place : {"centred", "left edge", "right edge", "below the bottom"})
            QTest::addRow("screen %d, %s", screen, place) << screen << QString::fromLatin1(place);
    }
}

void ChildChecks::wideningStaysOnScreen()
{
    QFETCH(int, screen);
    QFETCH(QString, place);
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    const QRect area = screens[screen]->availableGeometry();

    PredictionWindow window;
    AboutWindow *about = ::about(window);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    const QSize frame = about->frameGeometry().size();
    QPoint topLeft = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frame, area).topLeft();
    if (place == QLatin1String("left edge"))
        topLeft.setX(area.left());
    else if (place == QLatin1String("right edge"))
        topLeft.setX(area.right() + 1 - frame.width());
    else if (place == QLatin1String("below the bottom"))
        topLeft.setY(area.bottom() + 1 - frame.height() + 20);
    about->move(topLeft);
    QTRY_COMPARE(about->frameGeometry().topLeft(), topLeft);
    // Qt 6.11's offscreen platform tells the window of its new screen a moment later.
    QTRY_COMPARE(about->screen(), screens[screen]);

    about->widen();
    const QRect widened = about->frameGeometry();
    QVERIFY2(area.contains(widened),
             qPrintable(QStringLiteral("%1 x %2 at %3, %4 leaves %5 x %6 at %7, %8")
                            .arg(widened.width())
                            .arg(widened.height())
                            .arg(widened.x())
                            .arg(widened.y())
                            .arg(area.width())
                            .arg(area.height())
                            .arg(area.x())
                            .arg(area.y())));
    // Qt 6.11's offscreen platform tells the window of its new screen a moment later.
    QTRY_COMPARE(about->screen(), screens[screen]);
    QCOMPARE(about->width(), 597);
    // It moves only as far as it must: where there was room, the left edge stays.
    const bool room = topLeft.x() + widened.width() - 1 <= area.right();
    if (room)
        QCOMPARE(widened.x(), topLeft.x());
    else
        QCOMPARE(widened.right(), area.right());
    if (place != QLatin1String("below the bottom"))
        QCOMPARE(widened.y(), topLeft.y());
}

// A screen narrower than the widened window, a phone's held upright: the panel goes under the rest
// instead of beside it, and all of it stays in view.
void ChildChecks::wideningOnANarrowScreen()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(area.width() < 597);
    PredictionWindow window;
    AboutWindow *about = ::about(window);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    about->widen();
    QTRY_VERIFY(area.contains(about->frameGeometry()));
    QCOMPARE(about->width(), 326);
    auto *box = about->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    auto *panel = about->findChild<QGroupBox *>(QStringLiteral("Frame1"));
    auto *photo = about->findChild<QLabel *>(QStringLiteral("Picture1"));
    QVERIFY(box->isVisible() && photo->isVisible());
    QVERIFY(about->rect().contains(box->geometry()));
    QVERIFY(box->y() > panel->geometry().bottom());
    QVERIFY(!box->geometry().intersects(photo->geometry()));
    QCOMPARE(QApplication::focusWidget(), box);
}

void ChildChecks::saveLooks()
{
    const QString folder = qEnvironmentVariable("QEL_LOOKS");
    PredictionWindow window;
    window.emblem()->timer()->stop();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.grab().save(folder + QStringLiteral("/main.png")));
    AboutWindow *about = ::about(window);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QVERIFY(about->grab().save(folder + QStringLiteral("/about.png")));
    about->widen();
    QTRY_COMPARE(about->width(), 597);
    QVERIFY(about->grab().save(folder + QStringLiteral("/about-widened.png")));
}

// Runs with only DejaVu offered by the system.
class TestDesktops : public QObject
{
    Q_OBJECT

public:
    explicit TestDesktops(const QString &scratch) : m_scratch(scratch) { }

private slots:
    void bundledFaceWithOnlyDejaVu();
    void looksAsWithLiberationInstalled_data();
    void looksAsWithLiberationInstalled();
    void atEveryScale_data();
    void atEveryScale();
    void onAPhoneScreen();
    void fixedWindowsReturnToNormal_data();
    void fixedWindowsReturnToNormal();
    void readableUnderAnyPalette_data();
    void readableUnderAnyPalette();
    void qtTextsInRussian();

private:
    QString m_scratch;
    QString m_looks[2];
};

void TestDesktops::bundledFaceWithOnlyDejaVu()
{
    // The set-up hides the system's Liberation Sans: without the bundled face the windows get another.
    QFontDatabase::removeAllApplicationFonts();
    QVERIFY(QFontInfo(widgets::dialogFont()).family() != QLatin1String("Liberation Sans"));
    widgets::installBundledFont();

    PredictionWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AboutWindow *about = ::about(window);
    const QList<QWidget *> widgets {&window, window.findChild<QWidget *>(QStringLiteral("Option3(0)")),
                                    about->findChild<QWidget *>(QStringLiteral("Label5")),
                                    about->findChild<QWidget *>(QStringLiteral("Text1"))};
    for (const QWidget *widget : widgets) {
        const QFontInfo info(widget->font());
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(info.style(), QFont::StyleNormal);
        QCOMPARE(info.pixelSize(), 11); // 8 points at 96 dpi
    }
}

void TestDesktops::looksAsWithLiberationInstalled_data()
{
    // The rows first: a failed child below must fail the test, not leave it without data.
    QTest::addColumn<QString>("picture");
    QTest::newRow("main window") << "main.png";
    QTest::newRow("About window") << "about.png";
    QTest::newRow("widened About window") << "about-widened.png";

    // Both windows drawn twice, each time in a child: with only Liberation Sans and with only DejaVu.
    for (int i = 0; i < 2; ++i) {
        QDir(m_scratch).mkpath(QStringLiteral("looks%1/fonts").arg(i));
        m_looks[i] = m_scratch + QStringLiteral("/looks%1").arg(i);
    }
    QFile::copy(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"),
                m_looks[0] + QStringLiteral("/fonts/LiberationSans-Regular.ttf"));
    const QString fontDirs[2] = {m_looks[0] + QStringLiteral("/fonts"), dejaVuDir};
    for (int i = 0; i < 2; ++i) {
        const child::Result result
            = child::run({QStringLiteral("saveLooks")},
                         {{QStringLiteral("FONTCONFIG_FILE"), writeFontConfig(m_looks[i], fontDirs[i])},
                          {QStringLiteral("QEL_LOOKS"), m_looks[i]}});
        QVERIFY2(result.exitCode == 0, qPrintable(result.log));
    }
}

void TestDesktops::looksAsWithLiberationInstalled()
{
    QFETCH(QString, picture);
    const QImage withLiberation(m_looks[0] + QLatin1Char('/') + picture);
    const QImage withDejaVu(m_looks[1] + QLatin1Char('/') + picture);
    QVERIFY(!withLiberation.isNull());
    QCOMPARE(withDejaVu, withLiberation);
}

void TestDesktops::atEveryScale_data()
{
    QTest::addColumn<QString>("scale");
    QTest::newRow("1x") << "1";
    QTest::newRow("1.5x") << "1.5";
    QTest::newRow("2x") << "2";
}

void TestDesktops::atEveryScale()
{
    QFETCH(QString, scale);
    // Two screens side by side, in device pixels: 1600 x 1200 and 2048 x 1536.
    const QString screens = m_scratch + QStringLiteral("/screens.json");
    QFile file(screens);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96},
        {"name": "right", "x": 1600, "y": 0, "width": 2048, "height": 1536, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    file.close();
    const child::Result result
        = child::run({QStringLiteral("linksOnTheirLines"), QStringLiteral("otherProgramsFitTheirBox"),
                      QStringLiteral("wideningStaysOnScreen")},
                     {{QStringLiteral("QT_SCALE_FACTOR"), scale},
                      {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens}});
    QVERIFY2(result.exitCode == 0, qPrintable(result.log));
}

void TestDesktops::onAPhoneScreen()
{
    // 360 x 640 at twice the pixels, as a phone's browser gives the page.
    const QString screens = m_scratch + QStringLiteral("/phone.json");
    QFile file(screens);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"screens": [
        {"name": "phone", "x": 0, "y": 0, "width": 720, "height": 1280, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    file.close();
    const child::Result result
        = child::run({QStringLiteral("otherProgramsFitTheirBox"), QStringLiteral("wideningOnANarrowScreen")},
                     {{QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2")},
                      {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens}});
    QVERIFY2(result.exitCode == 0, qPrintable(result.log));
}

void TestDesktops::fixedWindowsReturnToNormal_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("state");
    for (const char *window : {"main", "About", "widened About"}) {
        QTest::addRow("%s maximized", window) << QString::fromLatin1(window) << int(Qt::WindowMaximized);
        QTest::addRow("%s full screen", window) << QString::fromLatin1(window) << int(Qt::WindowFullScreen);
    }
}

// Whoever maximizes a window or makes it full screen (the offscreen platform obliges, like a window
// manager that ignores the fixed size), it comes back to its place and size.
void TestDesktops::fixedWindowsReturnToNormal()
{
    QFETCH(QString, window);
    QFETCH(int, state);
    PredictionWindow mainWindow;
    mainWindow.emblem()->timer()->stop();
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QWidget *target = &mainWindow;
    if (window != QLatin1String("main")) {
        target = ::about(mainWindow);
        if (window == QLatin1String("widened About"))
            mainWindow.aboutWindow()->widen();
        QVERIFY(QTest::qWaitForWindowExposed(target));
    }
    const QRect normal = target->geometry();

    target->windowHandle()->setWindowStates(Qt::WindowStates(state));
    QTRY_COMPARE(target->windowHandle()->windowStates(), Qt::WindowNoState);
    QTRY_COMPARE(target->geometry(), normal);
    QCOMPARE(target->windowState(), Qt::WindowNoState);
}

void TestDesktops::readableUnderAnyPalette_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("keepsSystemColours");
    QTest::newRow("light") << QColor(0xEF, 0xEF, 0xEF) << QColor(Qt::black) << true;
    QTest::newRow("dark") << QColor(0x2B, 0x2B, 0x2B) << QColor(0xEE, 0xEE, 0xEE) << false;
    QTest::newRow("mid grey") << QColor(0x80, 0x80, 0x80) << QColor(Qt::black) << false;
    QTest::newRow("dark blue") << QColor(0x10, 0x18, 0x40) << QColor(Qt::white) << false;
}

void TestDesktops::readableUnderAnyPalette()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(bool, keepsSystemColours);
    const QPalette system = QApplication::palette();
    QPalette theme(window);
    theme.setColor(QPalette::WindowText, text);
    theme.setColor(QPalette::ButtonText, text);
    QApplication::setPalette(theme);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(system); });

    PredictionWindow mainWindow;
    mainWindow.show();
    AboutWindow *about = ::about(mainWindow);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    auto *panel = about->findChild<QGroupBox *>(QStringLiteral("Frame1"));
    for (int phase = 0; phase < 2; ++phase) {
        const QImage picture = panel->grab().toImage();
        const qreal scale = picture.devicePixelRatio();
        for (const char *name : {"Label5", "Label6", "Label9", "Label10", "Label4"}) {
            const QLabel *label = panel->findChild<QLabel *>(QLatin1String(name));
            // What stands behind the text is what was drawn there; its colour is the label's.
            const QColor ground = picture.pixelColor(label->pos() * scale);
            const QColor ink = label->palette().color(QPalette::WindowText);
            QVERIFY2(contrast(ink, ground) >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3 in phase %4")
                                    .arg(QLatin1String(name), ink.name(), ground.name())
                                    .arg(phase)));
        }
        about->blink();
    }
    // A theme that keeps the fixed colours readable is left alone.
    QCOMPARE(panel->palette().color(QPalette::Window) == about->palette().color(QPalette::Window), keepsSystemColours);
}

void TestDesktops::qtTextsInRussian()
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")))
        QSKIP("Qt's Russian translations are not installed");
    PredictionWindow window;
    auto *resultBox = window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    const std::unique_ptr<QMenu> menu(resultBox->createStandardContextMenu());
    const QList<QAction *> actions = menu->actions();
    QVERIFY(!actions.isEmpty());
    for (const QAction *action : actions) {
        if (action->isSeparator())
            continue;
        const QString text = action->text();
        QVERIFY2(std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; }),
                 qPrintable(text));
    }
}

int main(int argc, char *argv[])
{
    // The parent offers only DejaVu; children inherit that unless told otherwise. The locale is
    // not Russian (CTest runs under C.UTF-8).
    QTemporaryDir scratch;
    if (!child::isChild())
        qputenv("FONTCONFIG_FILE", writeFontConfig(scratch.path(), dejaVuDir).toLocal8Bit());
    QApplication app(argc, argv);
    startup::setUpApplication();
    if (child::isChild()) {
        ChildChecks checks;
        return QTest::qExec(&checks, argc, argv);
    }
    TestDesktops test(scratch.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktops.moc"
