#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

constexpr int Width = 19;
constexpr int Height = 24;
constexpr int TransparentIndex = 14;
constexpr int TransparentPixels = 201;
constexpr int TableOffset = 13; // right after the header and the logical screen
constexpr int TableSize = 16 * 3;

QByteArray readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QImage decoded(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Reads past the end as zeros and remembers that it did, so a truncated file
// fails one comparison instead of reading out of bounds.
struct ByteReader
{
    const QByteArray &bytes;
    int at = 0;
    bool overrun = false;

    int u8()
    {
        if (at >= bytes.size()) {
            overrun = true;
            ++at;
            return 0;
        }
        return quint8(bytes.at(at++));
    }
    int u16()
    {
        const int low = u8();
        return low | (u8() << 8);
    }
    QByteArray take(int n)
    {
        if (at + n > bytes.size())
            overrun = true;
        const QByteArray part = bytes.mid(at, n);
        at += n;
        return part;
    }
};

int luminance(QRgb c)
{
    return qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114;
}

} // namespace

class TestEmblemPictures : public QObject
{
    Q_OBJECT

private slots:
    void byteLayout_data();
    void byteLayout();
    void sharedColourTable();
    void qtDecodes_data();
    void qtDecodes();
    void facesDifferByTheExpression();

private:
    static void addPictures();
};

void TestEmblemPictures::addPictures()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("fileSize");

    QTest::newRow("calm") << QStringLiteral(":/emblem/calm.gif") << 219;
    QTest::newRow("grimace") << QStringLiteral(":/emblem/grimace.gif") << 220;
    QTest::newRow("wide") << QStringLiteral(":/emblem/wide.gif") << 222;
}

void TestEmblemPictures::byteLayout_data()
{
    addPictures();
}

// Walks the file block by block in the only order allowed: any extra block
// (looping, comment, a second frame) breaks the walk.
void TestEmblemPictures::byteLayout()
{
    QFETCH(QString, path);
    QFETCH(int, fileSize);

    const QByteArray bytes = readResource(path);
    QCOMPARE(bytes.size(), fileSize);
    ByteReader in {bytes};

    QCOMPARE(in.take(6), QByteArray("GIF89a"));

    // Logical screen.
    QCOMPARE(in.u16(), Width);
    QCOMPARE(in.u16(), Height);
    const int screenFlags = in.u8();
    QVERIFY(screenFlags & 0x80);     // global colour table present
    QCOMPARE(screenFlags & 0x07, 3); // 2^(3+1) = 16 entries
    QCOMPARE(in.u8(), 1);            // background colour index
    QCOMPARE(in.u8(), 0);            // no pixel aspect ratio
    QCOMPARE(in.at, TableOffset);
    in.take(TableSize);

    // Graphic control extension.
    QCOMPARE(in.u8(), 0x21);
    QCOMPARE(in.u8(), 0xF9);
    QCOMPARE(in.u8(), 4);
    const int controlFlags = in.u8();
    QCOMPARE(controlFlags >> 5, 0);       // reserved bits
    QCOMPARE((controlFlags >> 2) & 7, 1); // disposal: leave in place
    QCOMPARE(controlFlags & 0x02, 0);     // no user input
    QCOMPARE(controlFlags & 0x01, 1);     // transparency on
    QCOMPARE(in.u16(), 10);               // delay, hundredths of a second
    QCOMPARE(in.u8(), TransparentIndex);
    QCOMPARE(in.u8(), 0);

    // Image descriptor: whole screen, no local table, not interlaced.
    QCOMPARE(in.u8(), 0x2C);
    QCOMPARE(in.u16(), 0);
    QCOMPARE(in.u16(), 0);
    QCOMPARE(in.u16(), Width);
    QCOMPARE(in.u16(), Height);
    QCOMPARE(in.u8(), 0);

    // Coded image: one sub-block, then the terminator.
    QCOMPARE(in.u8(), 4);
    const int blockSize = in.u8();
    QVERIFY(blockSize > 0);
    const QByteArray coded = in.take(blockSize);
    QVERIFY(!in.overrun);
    QCOMPARE(quint8(coded.at(0)) & 0x1F, 16); // first 5-bit code is the clear code
    QCOMPARE(in.u8(), 0);

    QCOMPARE(in.u8(), 0x3B);
    QCOMPARE(in.at, bytes.size());
    QVERIFY(!in.overrun);
}

void TestEmblemPictures::sharedColourTable()
{
    const QByteArray calm = readResource(QStringLiteral(":/emblem/calm.gif"));
    const QByteArray grimace = readResource(QStringLiteral(":/emblem/grimace.gif"));
    const QByteArray wide = readResource(QStringLiteral(":/emblem/wide.gif"));
    QVERIFY(calm.size() > TableOffset + TableSize);

    const QByteArray table = calm.mid(TableOffset, TableSize);
    QCOMPARE(grimace.mid(TableOffset, TableSize), table);
    QCOMPARE(wide.mid(TableOffset, TableSize), table);

    QList<QRgb> colour;
    for (int i = 0; i < 16; ++i)
        colour << qRgb(quint8(table[3 * i]), quint8(table[3 * i + 1]), quint8(table[3 * i + 2]));

    // Outline, transparent and spare entries are black.
    for (int i : {0, 14, 15})
        QCOMPARE(colour[i], qRgb(0, 0, 0));
    // Horns darken from the off-white tip (1) to the olive base (5).
    for (int i = 1; i < 5; ++i)
        QVERIFY2(luminance(colour[i]) > luminance(colour[i + 1]), qPrintable(QString::number(i)));
    // Face reds, bright 11 to dark 8.
    for (int i = 6; i <= 11; ++i) {
        QVERIFY2(qRed(colour[i]) > 2 * qGreen(colour[i]) && qRed(colour[i]) > 2 * qBlue(colour[i]),
                 qPrintable(QString::number(i)));
        QVERIFY(qRed(colour[8]) <= qRed(colour[i]) && qRed(colour[i]) <= qRed(colour[11]));
    }
    // Greys at the tip of the goatee.
    for (int i : {12, 13}) {
        QCOMPARE(qRed(colour[i]), qGreen(colour[i]));
        QCOMPARE(qGreen(colour[i]), qBlue(colour[i]));
        QVERIFY(qRed(colour[i]) > 0);
    }
}

void TestEmblemPictures::qtDecodes_data()
{
    addPictures();
}

void TestEmblemPictures::qtDecodes()
{
    QFETCH(QString, path);

    const QImage image = decoded(path);
    QCOMPARE(image.size(), QSize(Width, Height));

    int transparent = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            QVERIFY2(alpha == 0 || alpha == 255, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            transparent += alpha == 0;
        }
    }
    QCOMPARE(transparent, TransparentPixels);
    // The goatee's point reaches the bottom row, in the middle.
    QCOMPARE(image.pixel(Width / 2, Height - 1), qRgb(0, 0, 0));
}

void TestEmblemPictures::facesDifferByTheExpression()
{
    const QImage calm = decoded(QStringLiteral(":/emblem/calm.gif"));
    const QImage grimace = decoded(QStringLiteral(":/emblem/grimace.gif"));
    const QImage wide = decoded(QStringLiteral(":/emblem/wide.gif"));
    QCOMPARE(calm.size(), QSize(Width, Height));
    QCOMPARE(grimace.size(), calm.size());
    QCOMPARE(wide.size(), calm.size());

    const auto differing = [](const QImage &a, const QImage &b) {
        int n = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    };
    QCOMPARE(differing(calm, grimace), 28);
    QCOMPARE(differing(grimace, wide), 21);
}

QTEST_MAIN(TestEmblemPictures)
#include "tst_emblem_pictures.moc"
