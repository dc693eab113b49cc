#pragma once

// Qt ends the program with an abort and a message about platform plugins when no display answers;
// that tells a user little. Watched from before the application object is built until it is:
// where no display answers, one clear message and exit status 1 instead.
namespace startup {

class DisplayCheck
{
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;

    // The application object stands: what Qt said meanwhile goes on as usual.
    void passed();
};

} // namespace startup
