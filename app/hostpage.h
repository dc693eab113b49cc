#pragma once

namespace startup {

// In a web page the program tells the page when it ends and mirrors its windows for screen
// readers; on a desktop there is no page and nothing to do.
void connectHostPage();

} // namespace startup
