#pragma once

#include <functional>

class QUrl;

namespace platform {

// Opens a web address in the user's browser, or starts a new message in the mail program for a
// mailto: address, and returns at once. False when nothing could be started for it.
bool openUrl(const QUrl &url);

// Lets a test take the place of the browser; an empty function restores the real one.
void setUrlOpener(std::function<bool(const QUrl &)> opener);

} // namespace platform
