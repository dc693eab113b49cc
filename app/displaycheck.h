#pragma once

// Qt ends the program with an abort and a message about platform plugins when no display answers,
// and with a line in English when the display goes away later; that tells a user little. Watched
// from before the application object is built to the end: where no display answers, one clear
// message and exit status 1 instead, and a clear message when the display is lost.
namespace startup {

class DisplayCheck
{
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;

    // The application object stands: what Qt said meanwhile goes on as usual, and so does what it
    // says from now on, but for the loss of the display.
    void passed();
};

} // namespace startup
