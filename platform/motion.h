#pragma once

#include <QObject>

#include <optional>

namespace platform {

// Whether the desktop wants things on screen to move. Read from where desktops keep it: GNOME's
// setting through the settings portal, the GTK settings files, KDE's animation speed, and the
// system settings on Windows and macOS. Only the desktop's preferences are read; nothing is written.
class Motion : public QObject
{
    Q_OBJECT

public:
    static Motion *instance();

    bool wanted() const;

    // Lets a test decide in place of the desktop; std::nullopt hands back to the desktop.
    static void setWantedForTesting(std::optional<bool> wanted);

signals:
    void wantedChanged(bool wanted);

private:
    Motion();
    // Reads the desktop's preference and follows it where the desktop tells of changes; one per system.
    void followDesktop();
    void setDesktopWanted(bool wanted);

    bool m_desktopWanted = true;
    std::optional<bool> m_testWanted;
};

} // namespace platform
