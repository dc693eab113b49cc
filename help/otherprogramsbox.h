#pragma once

#include "widgets/readonlybox.h"

// The list of the author's other programs that widening the About window uncovers. Its rules,
// lines of hyphens between the entries, run exactly as wide as the box, however many hyphens
// they hold, so that no line is wider than the box; the text keeps its hyphens.
class OtherProgramsBox : public widgets::ReadOnlyBox
{
    Q_OBJECT

public:
    explicit OtherProgramsBox(QWidget *parent);

    // The list as the program carries it, with the author's web host filled in; CR LF line breaks.
    static QString text();

protected:
    bool viewportEvent(QEvent *event) override;

private:
    void fitRules();
};
