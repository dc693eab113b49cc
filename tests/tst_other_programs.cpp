#include "identity/programinfo.h"
#include "widgets/fonts.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// 406 lines as the panel shows them: 405 line breaks, the last of which ends the text, so that
// the last line shown is empty.
constexpr int lineBreaks = 405;
constexpr int nominalCharacters = 16008;
constexpr int separatorCount = 18;
const QString separator(69, u'-');

// The About window puts the author's web host where the text holds this token.
const QString webHostToken = u"{webHost}"_s;

// The panel is 3870 × 4005 twips, 15 twips to the pixel.
constexpr int panelWidth = 3870 / 15;
constexpr int panelHeight = 4005 / 15;
// QTextDocument's default margin, on each side of the text.
constexpr int documentMargin = 4;
// Windows draws a text box's sunken edge 2 px wide on each side and a scroll bar 17 px wide
// (SM_CXVSCROLL at 96 dpi); the panel's scroll bar is always there.
constexpr int windowsTextWidth = panelWidth - 2 * 2 - 17 - 2 * documentMargin;
// Room left at the end of the widest line, so that a slightly different rasteriser or hinting
// cannot push its last word onto a line of its own.
constexpr qreal spare = 4;

QString panelText()
{
    QFile file(u":/texts/other_programs.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The lines as the panel shows them, without the empty one after the final line break.
QStringList panelLines()
{
    QStringList lines = panelText().split(u"\r\n"_s);
    lines.removeLast();
    return lines;
}

// What Fusion leaves for text in a box of the panel's size, after its frame and scroll bar.
qreal fusionTextWidth()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    if (!fusion)
        return 0;
    QPlainTextEdit box;
    box.setStyle(fusion.get());
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.resize(panelWidth, panelHeight);
    box.show(); // lays out the frame, the scroll bar and the viewport
    return box.viewport()->width() - 2 * box.document()->documentMargin();
}

} // namespace

class TestOtherPrograms : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void separators();
    void sections_data();
    void sections();
    void noLinks();
    void linesFitThePanel_data();
    void linesFitThePanel();
};

void TestOtherPrograms::form()
{
    QFile file(u":/texts/other_programs.txt"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "byte order mark");
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    QVERIFY2(!decode.hasError(), "not UTF-8");

    QVERIFY(text.endsWith(u"\r\n"));
    QCOMPARE(text.count(u'\n'), text.count(u"\r\n")); // no bare LF
    QCOMPARE(text.count(u'\r'), text.count(u"\r\n")); // no bare CR
    QCOMPARE(int(text.count(u"\r\n")), lineBreaks);
    const QStringList lines = panelLines();
    QVERIFY2(qAbs(text.size() - nominalCharacters) * 20 <= nominalCharacters,
             qPrintable(u"%1 characters, expected %2 ± 5 %"_s.arg(text.size()).arg(nominalCharacters)));

    int textLines = 0;
    int handBroken = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        QVERIFY2(!line.contains(u'\t'), qPrintable(u"tab on line %1"_s.arg(i + 1)));
        QVERIFY2(line.isEmpty() || !line.back().isSpace(), qPrintable(u"trailing blank on line %1"_s.arg(i + 1)));
        if (line.isEmpty() || line == separator)
            continue;
        ++textLines;
        if (line.size() >= 30 && line.size() <= 45)
            ++handBroken;
    }
    // Most lines are broken by hand at 30 to 45 characters, not left to the panel's word wrap.
    QVERIFY2(handBroken * 5 > textLines * 4,
             qPrintable(u"only %1 of %2 lines are 30 to 45 characters long"_s.arg(handBroken).arg(textLines)));
}

// A separator line above, between and below the sections of the programs.
void TestOtherPrograms::separators()
{
    const QStringList lines = panelLines();
    QList<int> at;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i] == separator)
            at.append(i);
    }
    QCOMPARE(at.size(), separatorCount);
    QCOMPARE(at.first(), 0);
    QCOMPARE(at.last(), lines.size() - 1);
}

void TestOtherPrograms::sections_data()
{
    QTest::addColumn<QStringList>("section");

    const QStringList lines = panelLines();
    int start = -1;
    int number = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i] != separator)
            continue;
        if (start >= 0)
            QTest::addRow("section %d", ++number) << lines.mid(start + 1, i - start - 1);
        start = i;
    }
}

void TestOtherPrograms::sections()
{
    QFETCH(QStringList, section);

    QVERIFY2(section.size() > 2 && section.first().isEmpty(), "does not start with an empty line");
    QVERIFY2(!section[1].isEmpty() && !section[1].front().isSpace(), "no name line after the empty line");
    const QString body = section.join(u'\n');
    static const QRegularExpression archiveSize(u"Размер архива: \\d+(,\\d+)? (Кб|Мб)"_s);
    static const QRegularExpression version(u"[Вв]ерсия:? \\d+\\.\\d+"_s);
    QVERIFY2(body.contains(archiveSize), "no archive size");
    QVERIFY2(body.contains(version), "no version");
    QVERIFY2(body.contains(u"Для кого:"), "does not say for whom");
}

// The panel's text is plain, not clickable: an address in it would only send readers to a stranger.
void TestOtherPrograms::noLinks()
{
    const QString text = panelText();
    QVERIFY(!text.isEmpty());
    for (const char *marker : {"http", "www.", "ftp:", "@"})
        QVERIFY2(!text.contains(QLatin1StringView(marker), Qt::CaseInsensitive), marker);

    static const QRegularExpression host(u"\\b(?:[a-z0-9-]+\\.)+(?:com|net|org|ru|su|info|biz|ua|by)\\b"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = host.match(text);
    QVERIFY2(!match.hasMatch(), qPrintable(u"host name "_s + match.captured()));

    // A misspelt token would reach the reader as it stands.
    QString rest = text;
    rest.remove(webHostToken);
    QVERIFY2(!rest.contains(u'{') && !rest.contains(u'}'), "a brace outside the web host token");
}

void TestOtherPrograms::linesFitThePanel_data()
{
    QTest::addColumn<qreal>("textWidth");

    QTest::newRow("Fusion") << fusionTextWidth();
    QTest::newRow("Windows") << qreal(windowsTextWidth);
}

// The panel wraps words itself, so a line wider than its text area would leave a word alone on a line.
void TestOtherPrograms::linesFitThePanel()
{
    QFETCH(qreal, textWidth);
    QVERIFY(textWidth > 0);

    // The font of the About window.
    widgets::installBundledFont();
    QFont font(u"Liberation Sans"_s);
    font.setPointSize(8);
    QVERIFY2(QFontInfo(font).family() == u"Liberation Sans", "the built-in Liberation Sans did not load");
    // Measured at 96 dpi, whatever the test platform's screen reports.
    QImage at96dpi(1, 1, QImage::Format_RGB32);
    at96dpi.setDotsPerMeterX(3780);
    at96dpi.setDotsPerMeterY(3780);
    // Desktops hint glyphs differently, and full hinting rounds every advance: the widest counts.
    QList<QFontMetricsF> metrics;
    for (const auto hinting : {QFont::PreferDefaultHinting, QFont::PreferFullHinting, QFont::PreferNoHinting}) {
        QFont hinted = font;
        hinted.setHintingPreference(hinting);
        metrics.append(QFontMetricsF(hinted, &at96dpi));
    }

    const QStringList lines = panelLines();
    QVERIFY(!lines.isEmpty());
    for (int i = 0; i < lines.size(); ++i) {
        // A run of hyphens offers no place to break, so a separator runs to the edge by design.
        if (lines[i] == separator)
            continue;
        QString shown = lines[i];
        shown.replace(webHostToken, author::webHost);
        qreal width = 0;
        for (const QFontMetricsF &m : metrics)
            width = std::max(width, m.horizontalAdvance(shown));
        QVERIFY2(width + spare <= textWidth,
                 qPrintable(u"line %1 is %2 px wide, %3 px available: %4"_s.arg(i + 1)
                                .arg(width, 0, 'f', 2)
                                .arg(textWidth)
                                .arg(shown)));
    }
}

QTEST_MAIN(TestOtherPrograms)

#include "tst_other_programs.moc"
