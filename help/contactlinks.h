#pragma once

class QUrl;

// The addresses behind the About window's links, built from the author's details and never read
// back from the captions.
namespace contactlinks {

QUrl webSite();
QUrl icqPage(); // adds the author to the user's ICQ contacts
QUrl mail();

} // namespace contactlinks
