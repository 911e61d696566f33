#pragma once

// Names the program to Qt and the desktop (application name, desktop entry,
// window icon), before its first window is made.
void identifyApplication();

// Qt's own texts (the file and print dialogs, standard buttons, the context
// menus of text boxes) in Italian, from Debian's qt6-translations-l10n in
// Qt's translations folder, whatever the desktop's language: the program's
// own texts are Italian too. False when the translation is not there; Qt's
// texts then stay in English.
bool translateQtIntoItalian();
