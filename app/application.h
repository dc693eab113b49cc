#pragma once

// What the program sets up once its application object exists, and every test that shows its
// windows sets up the same way.
namespace startup {

// The program's name, version and desktop file name; the bundled font as the application font; Qt's
// own texts (context menus, standard buttons) in Russian, whatever the user's locale.
void setUpApplication();

// Qt's Russian translations; false when the system has none.
bool installRussianTranslations();

} // namespace startup
