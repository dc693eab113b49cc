#include "help/aboutwindow.h"

#include "help/linkpanel.h"
#include "help/otherprogramsbox.h"
#include "identity/programinfo.h"
#include "platform/browser.h"
#include "platform/motion.h"
#include "platform/taskbar.h"
#include "platform/twips.h"
#include "platform/windowstate.h"
#include "widgets/clickablelabel.h"
#include "widgets/messagebox.h"
#include "widgets/readonlybox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QUrl>

namespace {

// Wide enough to show the other-programs panel whole, with the margin above it to its right.
constexpr int widenedClientWidth = 8955;
constexpr int clientWidth = 4890;
constexpr int clientHeight = 4200;
// Where a screen too narrow for that (a phone held upright) shows the panel: under the rest, as wide
// as the photo.
constexpr int tallClientHeight = clientHeight + 4005 + 105;
// Sets the author's name off towards the middle of the title bar.
const QString titlePadding(15, QLatin1Char(' '));

} // namespace

AboutWindow::AboutWindow(QWidget *parent)
    : FixedWindow(titlePadding + author::name, twips::size(clientWidth, clientHeight), parent,
                  Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("about"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);

    // Created bottom first: where two controls overlap, the later one is drawn in front.
    m_linkPanel = new LinkPanel(this);
    m_linkPanel->setGeometry(twips::rect(90, 3210, 4680, 900));

    m_otherPrograms = new OtherProgramsBox(this);
    m_otherPrograms->setGeometry(twips::rect(4980, 105, 3870, 4005));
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

    m_description = new widgets::ReadOnlyBox(this);
    m_description->setObjectName(QStringLiteral("Text2"));
    m_description->setGeometry(twips::rect(120, 105, 4635, 3105));
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_description->setWordWrapMode(QTextOption::WordWrap);
    m_description->setText(description());
    m_description->setAccessibleName(tr("О программе"));

    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setObjectName(QStringLiteral("Timer1"));
    m_blinkTimer->setInterval(blinkInterval);

    connect(m_linkPanel, &LinkPanel::openRequested, this, &AboutWindow::openLink);
    connect(m_linkPanel, &LinkPanel::widenRequested, this, &AboutWindow::widen);
    connect(m_blinkTimer, &QTimer::timeout, this, &AboutWindow::blink);
    connect(platform::Motion::instance(), &platform::Motion::wantedChanged, this, &AboutWindow::setBlinking);
    setBlinking(platform::Motion::instance()->wanted());

    QList<QWidget *> chain;
    const QList<widgets::ClickableLabel *> links = m_linkPanel->tabOrder();
    for (widgets::ClickableLabel *link : links)
        chain.append(link);
    chain << m_otherPrograms << m_description << m_photo;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // What the program is for comes first; the links are a Tab away.
    m_description->setFocus();
    fitScreen();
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
    m_description->hide();
    m_photo->show();
    m_otherPrograms->show();
    arrange(room());
    platform::keepOnScreen(this);
    // What the widening brought into view, rather than the hidden description or the label.
    m_otherPrograms->setFocus(Qt::OtherFocusReason);
}

void AboutWindow::arrange(const QSize &room)
{
    if (m_otherPrograms->isHidden())
        return;
    // The frame may be any width here; the width that counts is the client area's.
    const bool tall
        = room.width() < twips::toPixels(widenedClientWidth) && room.height() >= twips::toPixels(tallClientHeight);
    if (tall) {
        m_otherPrograms->setGeometry(twips::rect(150, clientHeight, 4560, 4005));
        setFixedSize(twips::size(clientWidth, tallClientHeight));
    } else {
        m_otherPrograms->setGeometry(twips::rect(4980, 105, 3870, 4005));
        setFixedSize(twips::toPixels(widenedClientWidth), twips::toPixels(clientHeight));
    }
}

void AboutWindow::setBlinking(bool blinking)
{
    // Where the desktop wants nothing to move, the words stay blue.
    if (blinking) {
        m_blinkTimer->start();
    } else {
        m_blinkTimer->stop();
        m_linkPanel->otherProgramsLabel()->setTextColor(LinkPanel::blue);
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
    widgets::ClickableLabel *words = m_linkPanel->otherProgramsLabel();
    words->setTextColor(words->textColor() == LinkPanel::blue ? LinkPanel::black : LinkPanel::blue);
}

void AboutWindow::openLink(const QUrl &url)
{
    // A link that cannot be opened is worth a word, not the end of the program.
    if (!platform::openUrl(url))
        widgets::errorBox(this, tr("Не удалось открыть ссылку") + QLatin1Char('\n') + url.toString());
}
