#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a box takes from the keyboard or a paste. The windows refuse the
// characters named here before any reading rule sees them, and say why with
// refusedCharacterNotice; everything else is the reading rules' business.
// Control characters cannot be seen, and the marks that set the direction
// of text would show "5,21" as "12,5": neither belongs in a number or a name.

// C0 and C1 control characters (a tab included), DEL, and the directional
// marks, embeddings, overrides and isolates (U+061C, U+200E, U+200F,
// U+202A–U+202E, U+2066–U+2069) and the invisible U+FEFF.
bool isRefusedCharacter(char32_t c);

// The first refused character of a UTF-8 text, if there is one.
std::optional<char32_t> firstRefusedCharacter(std::string_view utf8);

// One Italian sentence naming the box and the character by its code:
// "«Tensione» non accetta il carattere U+202E, un segno che cambia il verso
// del testo: il testo resta com'era."
std::string refusedCharacterNotice(char32_t c, std::string_view box);
