#pragma once

#include "widgets/fixedwindow.h"

#include <QPointer>

class AboutWindow;
class Emblem;
class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace widgets {
class Announcer;
class ReadOnlyBox;
} // namespace widgets

// The main window: three groups of toggle buttons, one per question about the start of the period,
// the Predict and Help buttons, the box that shows the prophecy and the emblem.
class PredictionWindow : public widgets::FixedWindow
{
    Q_OBJECT

public:
    explicit PredictionWindow(QWidget *parent = nullptr);
    ~PredictionWindow() override;

    static QString title();

    // Empty until Help is first pressed, and again once that window is closed.
    AboutWindow *aboutWindow() const;
    Emblem *emblem() const { return m_emblem; }

    // The layout drawn for a desktop, and the one for a finger on a screen that leaves the client
    // area this much room.
    void arrangeForDesk();
    void arrangeForTouch(const QSize &room);

public slots:
    void predict();
    void showContact();
    void showAbout();

protected:
    void arrange(const QSize &room) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void returnFocus();

    QGroupBox *m_weekdayFrame;
    QGroupBox *m_monthDayFrame;
    QGroupBox *m_dayTimeFrame;
    QButtonGroup *m_weekdayButtons;
    QButtonGroup *m_monthDayButtons;
    QButtonGroup *m_dayTimeButtons;
    QPushButton *m_predictButton;
    QPushButton *m_helpButton;
    widgets::ReadOnlyBox *m_resultBox;
    widgets::Announcer *m_announcer;
    Emblem *m_emblem;
    QPointer<AboutWindow> m_aboutWindow;
};
