#pragma once

class QLineEdit;

// Makes a box refuse what core/shared/typedtext.h names: a keystroke or a
// paste that would bring such a character in is not taken, and the box
// says why beside itself, in a tooltip under it. The box is laid out left to right whatever its text, so
// that a number reads the same in any language. The box's name in the
// sentence is its accessible name, else its object name.
void refuseInvisibleCharacters(QLineEdit* box);
