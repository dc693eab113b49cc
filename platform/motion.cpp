/*
 * Keeps one answer for the whole program: the test's when set, otherwise the desktop's.
 */
#include "platform/motion.h"

namespace platform {

Motion::Motion()
{
    followDesktop();
}

Motion *Motion::instance()
{
    static Motion *motion = new Motion;
    return motion;
}

bool Motion::wanted() const
{
    return m_testWanted.value_or(m_desktopWanted);
}

void Motion::setWantedForTesting(std::optional<bool> wanted)
{
    Motion *motion = instance();
    const bool before = motion->wanted();
    motion->m_testWanted = wanted;
    // Compares effective answers: with a test value of false in force, a desktop change stays
    // silent.
    if (motion->wanted() != before)
        emit motion->wantedChanged(motion->wanted());
}

void Motion::setDesktopWanted(bool wanted)
{
    const bool before = this->wanted();
    m_desktopWanted = wanted;
    // Stored even while a test value hides it.
    if (this->wanted() != before)
        emit wantedChanged(this->wanted());
}

} // namespace platform
