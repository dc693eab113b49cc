#include "help/aboutwindow.h"

#include "common/programinfo.h"
#include "help/contactlinks.h"
#include "platform/browser.h"
#include "platform/clickablelabel.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"
#include "platform/motion.h"
#include "platform/twips.h"
#include "platform/ui.h"

#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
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

// The panel's lines follow the font, not fixed twips: the labels on them sit where Qt puts the lines.
constexpr int panelFirstLineTop = 195;
// Wide enough to show the other-programs panel whole, with the margin above it to its right.
constexpr int widenedClientWidth = 8955;
// Sets the author's name off towards the middle of the title bar.
const QString titlePadding(15, QLatin1Char(' '));

// A label on one of the panel's three lines that looks and acts like a link.
platform::ClickableLabel *createLink(const QLabel *sentences, const QString &objectName, const QString &text,
                                     const QString &toolTip, int left, int line, int width)
{
    // One line high: the opaque background must not clip the tops of the line below.
    const int lineHeight = QFontMetrics(sentences->font()).lineSpacing() * twips::perPixel;
    auto *label = new platform::ClickableLabel(sentences->parentWidget());
    label->setObjectName(objectName);
    label->setText(text);
    label->setGeometry(twips::rect(left, 0, width, std::min(225, lineHeight)));
    label->move(label->x(), sentences->y() + platform::lineTop(sentences, line));
    label->setAutoFillBackground(true);
    platform::paintPanelBehind(label);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(toolTip);
    platform::setTextColor(label, platform::blue);
    return label;
}

} // namespace

AboutWindow::AboutWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("about"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    platform::setUpFixedWindow(this, titlePadding + author::name, twips::size(4890, 4200));

    // Created bottom first: where two controls overlap, the later one is drawn in front.
    auto *linkPanel = new QGroupBox(this);
    linkPanel->setObjectName(QStringLiteral("Frame1"));
    linkPanel->setGeometry(twips::rect(90, 3210, 4680, 900));

    m_otherPrograms = new QPlainTextEdit(this);
    m_otherPrograms->setObjectName(QStringLiteral("Text1"));
    m_otherPrograms->setGeometry(twips::rect(4980, 105, 3870, 4005));
    platform::makeReadOnly(m_otherPrograms);
    m_otherPrograms->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_otherPrograms->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wrap between words only: the separator lines of hyphens then run to the edge instead of
    // spilling a few hyphens onto a line of their own.
    m_otherPrograms->setWordWrapMode(QTextOption::WordWrap);
    platform::setBoxText(m_otherPrograms,
                         resourceText(QStringLiteral(":/texts/other_programs.txt"))
                             .replace(QLatin1String("{webHost}"), author::webHost));
    platform::fitRulesToWidth(m_otherPrograms);
    m_otherPrograms->setAccessibleName(tr("Другие мои программы"));
    // Out of view until the window is widened: hidden, so that neither Tab nor a screen reader finds it.
    m_otherPrograms->hide();

    m_photo = new QLabel(this);
    m_photo->setObjectName(QStringLiteral("Picture1"));
    m_photo->setGeometry(twips::rect(150, 105, 4560, 3105));
    m_photo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_photo->setLineWidth(2);
    m_photo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_photo->setPixmap(QPixmap(QStringLiteral(":/photo.jpg")));
    m_photo->setToolTip(tr(" Привет с большого бодуна "));
    m_photo->setAccessibleName(tr("Фотография автора"));
    // Covered by the description until the window is widened.
    m_photo->hide();

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("Text2"));
    m_description->setGeometry(twips::rect(120, 105, 4635, 3105));
    platform::makeReadOnly(m_description);
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_description->setWordWrapMode(QTextOption::WordWrap);
    platform::setBoxText(m_description, description());
    m_description->setAccessibleName(tr("О программе"));

    auto *sentences = new QLabel(linkPanel);
    sentences->setObjectName(QStringLiteral("Label5"));
    sentences->setGeometry(twips::rect(90, panelFirstLineTop, 3495, 600));
    sentences->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sentences->setText(tr("Отзывы и свои предложения присылайте на") + QLatin1Char('\n')
                       + tr("Другие мои программы Вы найдёте на") + QLatin1Char('\n')
                       + tr("Режим On-Line тоже приветствуется на ICQ"));

    auto *mailLink
        = createLink(sentences, QStringLiteral("Label9"), author::email, tr(" Только без мата !!! "), 3540, 0, 1095);
    auto *webLink = createLink(sentences, QStringLiteral("Label10"), author::webHost,
                               tr(" Бесплатные программы для учащихся, учителей, программистов и Web-дизайнеров "),
                               3120, 1, 1500);
    auto *icqLink = createLink(sentences, QStringLiteral("Label4"), author::icqNumber,
                               tr(" Добавить ") + author::name + tr(" в свой список ICQ контактов "), 3480, 2, 900);
    mailLink->makeLink(contactlinks::mail().toString());
    webLink->makeLink(contactlinks::webSite().toString());
    icqLink->makeLink(contactlinks::icqPage().toString());
    connect(mailLink, &platform::ClickableLabel::clicked, this, [this] { openLink(contactlinks::mail()); });
    connect(webLink, &platform::ClickableLabel::clicked, this, [this] { openLink(contactlinks::webSite()); });
    connect(icqLink, &platform::ClickableLabel::clicked, this, [this] { openLink(contactlinks::icqPage()); });

    // Lies on the first words of the second sentence, which are its own text, so that they blink.
    // Like the links it paints the panel's background, over exactly its twin: two antialiased
    // copies of the same glyphs, one drawn over the other, would look bold.
    const QString otherPrograms = tr("Другие мои программы");
    m_otherProgramsLink
        = createLink(sentences, QStringLiteral("Label6"), otherPrograms, tr(" Показать список программ "), 90, 1,
                     QFontMetrics(font()).horizontalAdvance(otherPrograms) * twips::perPixel);
    m_otherProgramsLink->makeLink();
    connect(m_otherProgramsLink, &platform::ClickableLabel::clicked, this, &AboutWindow::widen);
    platform::keepReadable(linkPanel, {platform::blue, platform::black});

    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setObjectName(QStringLiteral("Timer1"));
    m_blinkTimer->setInterval(blinkInterval);
    connect(m_blinkTimer, &QTimer::timeout, this, &AboutWindow::blink);
    connect(platform::Motion::instance(), &platform::Motion::wantedChanged, this, &AboutWindow::setBlinking);
    setBlinking(platform::Motion::instance()->wanted());

    setTabOrder(mailLink, webLink);
    setTabOrder(webLink, icqLink);
    setTabOrder(icqLink, m_otherProgramsLink);
    setTabOrder(m_otherProgramsLink, m_otherPrograms);
    setTabOrder(m_otherPrograms, m_description);
    setTabOrder(m_description, m_photo);
    // What the program is for comes first; the links are a Tab away.
    m_description->setFocus();
    platform::centerOnScreen(this);
    platform::keepOffTaskBar(this);
}

QString AboutWindow::description()
{
    return tr("Надеюсь, что данная программа будет интересна женщинам. Предсказание или пророчество основных событий "
              "распространяется на период времени, равный промежутку между началом \"критических дней\" двух циклов. "
              "\r\n"
              "Характер пророчеств зависит от того, в какой день недели, какого числа и в какое время суток начались "
              "\"критические дни\".\r\n"
              "Что самое странное, по отзывам пользователей, предсказания сбываются !!!\r\n"
              "Вот уж не ожидал такую мистику.\r\n");
}

void AboutWindow::widen()
{
    // The frame may be any width here; the width that counts is the client area's.
    setFixedSize(twips::toPixels(widenedClientWidth), height());
    platform::keepOnScreen(this);
    m_description->hide();
    m_photo->show();
    m_otherPrograms->show();
    // What the widening brought into view, rather than the hidden description or the label.
    m_otherPrograms->setFocus(Qt::OtherFocusReason);
}

void AboutWindow::setBlinking(bool blinking)
{
    // Where the desktop wants nothing to move, the words stay blue.
    if (blinking) {
        m_blinkTimer->start();
    } else {
        m_blinkTimer->stop();
        platform::setTextColor(m_otherProgramsLink, platform::blue);
    }
}

void AboutWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutWindow::blink()
{
    platform::setTextColor(m_otherProgramsLink,
                           platform::textColor(m_otherProgramsLink) == platform::blue ? platform::black
                                                                                      : platform::blue);
}

void AboutWindow::openLink(const QUrl &url)
{
    // A link that cannot be opened is worth a word, not the end of the program.
    if (!platform::openUrl(url))
        platform::errorBox(this, tr("Не удалось открыть ссылку") + QLatin1Char('\n') + url.toString());
}
