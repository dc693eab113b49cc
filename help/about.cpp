#include "help/about.h"

#include "help/author.h"
#include "platform/browser.h"
#include "platform/clickablelabel.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "platform/ui.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing built-in resource %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// The panel's lines sit one line height apart; the labels on them follow the font, not fixed twips.
constexpr int panelFirstLineTop = 195;

} // namespace

about::about(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("about"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    platform::setUpFixedWindow(this, QStringLiteral("               ") + author::name, twips::size(4890, 4200));

    // Created bottom first: where two controls overlap, the later one is drawn in front.
    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(twips::rect(90, 3210, 4680, 900));

    Text1 = new QPlainTextEdit(this);
    Text1->setGeometry(twips::rect(4980, 105, 3870, 4005));
    platform::makeReadOnly(Text1);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Wrap between words only: the separator lines of hyphens then run to the edge instead of
    // spilling a few hyphens onto a line of their own.
    Text1->setWordWrapMode(QTextOption::WordWrap);
    platform::setBoxText(Text1, resourceText(QStringLiteral(":/texts/other_programs.txt")));
    Text1->setAccessibleName(tr("Другие мои программы"));
    // Out of view until the window is widened, so out of the Tab chain as well.
    Text1->setFocusPolicy(Qt::NoFocus);

    Picture1 = new QLabel(this);
    Picture1->setGeometry(twips::rect(150, 105, 4560, 3105));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(2);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(QPixmap(QStringLiteral(":/photo.jpg")));
    Picture1->setToolTip(tr(" Привет с большого бодуна "));
    Picture1->setAccessibleName(tr("Фотография автора"));

    Text2 = new QPlainTextEdit(this);
    Text2->setGeometry(twips::rect(120, 105, 4635, 3105));
    platform::makeReadOnly(Text2);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setWordWrapMode(QTextOption::WordWrap);
    platform::setBoxText(Text2, description());
    Text2->setAccessibleName(tr("О программе"));

    Label5 = new QLabel(Frame1);
    Label5->setGeometry(twips::rect(90, panelFirstLineTop, 3495, 600));
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5->setText(tr("Отзывы и свои предложения присылайте на") + QLatin1Char('\n')
                    + tr("Другие мои программы Вы найдёте на") + QLatin1Char('\n')
                    + tr("Режим On-Line тоже приветствуется на ICQ"));

    Label9 = createLink(author::email, tr(" Только без мата !!! "), 3540, 0, 1095);
    Label10 = createLink(author::webHost,
                         tr(" Бесплатные программы для учащихся, учителей, программистов и Web-дизайнеров "), 3120, 1,
                         1500);
    Label4 = createLink(author::icqNumber, tr(" Добавить ") + author::name + tr(" в свой список ICQ контактов "), 3480,
                        2, 900);

    connect(Label9, &platform::ClickableLabel::clicked, this, &about::writeMail);
    connect(Label10, &platform::ClickableLabel::clicked, this, &about::openWebSite);
    connect(Label4, &platform::ClickableLabel::clicked, this, &about::openIcqPage);

    // Lies on the first words of the second sentence, which are its own text, so that they blink.
    // Like the links it paints the panel's background, over exactly its twin: two antialiased
    // copies of the same glyphs, one drawn over the other, would look bold.
    const QString otherPrograms = tr("Другие мои программы");
    Label6 = createLink(otherPrograms, tr(" Показать список программ "), 90, 1,
                        QFontMetrics(font()).horizontalAdvance(otherPrograms) * twips::perPixel);
    connect(Label6, &platform::ClickableLabel::clicked, this, &about::widen);

    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &about::blink);
    Timer1->start();

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Picture1);
    platform::centerOnScreen(this);
}

QString about::description()
{
    return tr("Надеюсь, что данная программа будет интересна женщинам. Предсказание или пророчество основных событий "
              "распространяется на период времени, равный промежутку между началом \"критических дней\" двух циклов. "
              "\r\n"
              "Характер пророчеств зависит от того, в какой день недели, какого числа и в какое время суток начались "
              "\"критические дни\".\r\n"
              "Что самое странное, по отзывам пользователей, предсказания сбываются !!!\r\n"
              "Вот уж не ожидал такую мистику.\r\n");
}

platform::ClickableLabel *about::createLink(const QString &text, const QString &toolTip, int left, int line, int width)
{
    // One line high: the opaque background must not clip the tops of the line below.
    const int lineHeight = QFontMetrics(font()).lineSpacing() * twips::perPixel;
    auto *label = new platform::ClickableLabel(Frame1);
    label->setText(text);
    label->setGeometry(twips::rect(left, panelFirstLineTop + line * lineHeight, width, std::min(225, lineHeight)));
    label->setAutoFillBackground(true);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(toolTip);
    platform::setTextColor(label, platform::blue);
    return label;
}

void about::widen()
{
    // The frame may be any width here; the width that counts is the client area's.
    setFixedSize(twips::toPixels(8955), height());
    Text2->hide();
    Text1->setFocusPolicy(Qt::StrongFocus);
}

void about::blink()
{
    platform::setTextColor(Label6, platform::textColor(Label6) == platform::blue ? platform::black : platform::blue);
}

// The addresses are built from the author's details, never read back from the captions.
QUrl about::webSiteUrl()
{
    return QUrl(QStringLiteral("http://") + author::webHost, QUrl::StrictMode);
}

QUrl about::icqUrl()
{
    return QUrl(QStringLiteral("http://") + author::whitePagesHost + QStringLiteral("/whitepages/cmd.php?uin=")
                    + author::icqNumber + QStringLiteral("&action=add"),
                QUrl::StrictMode);
}

QUrl about::mailUrl()
{
    return QUrl(QStringLiteral("mailto:") + author::email, QUrl::StrictMode);
}

void about::openWebSite()
{
    openLink(webSiteUrl());
}

void about::openIcqPage()
{
    openLink(icqUrl());
}

void about::writeMail()
{
    openLink(mailUrl());
}

void about::openLink(const QUrl &url)
{
    // A link that cannot be opened is worth a word, not the end of the program.
    if (!platform::openUrl(url)) {
        platform::messageBox(this, tr("Не удалось открыть ссылку") + QLatin1Char('\n') + url.toString(),
                             tr("          Ошибка"));
    }
}
