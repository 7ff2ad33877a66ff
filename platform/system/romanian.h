#pragma once
// The programs speak Romanian everywhere, the standard parts of the toolkit included:
// the default locale is Romanian (month and day names of calendars, number and date
// editors), and the toolkit's own texts (file, print and page dialogs, message-box
// buttons, the edit boxes' context menus) are given in Romanian. No Debian package
// ships the toolkit's Romanian translation, so the texts the programs show are kept here.
namespace sys {

// Sets the Romanian locale as the default and installs the Romanian toolkit texts on
// the running application. Call once, after the application object exists.
void SpeakRomanian();

} // namespace sys
