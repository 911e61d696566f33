#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/shared/typedtext.h"

namespace {

TEST(TypedText, FindsTheFirstCharacterABoxRefuses)
{
    struct Row {
        const char* name;
        std::string text;
        std::optional<char32_t> refused;
    };
    const Row rows[] = {
        {"a number", "4,5 V", std::nullopt},
        {"accents, an emoji and a non-breaking space", "Stella «cometa» — è 🔥\u00A0", std::nullopt},
        {"Hebrew letters, which are text", "\u05D0\u05D1", std::nullopt},
        {"a bell", "5\a", U'\a'},
        {"a tab", "\t5", U'\t'},
        {"a line feed", "a\nb", U'\n'},
        {"DEL", "5\x7F", U'\x7F'},
        {"a C1 control, in UTF-8", "5\u0085", U'\u0085'},
        {"a right-to-left override", "5,\u202E21", U'\u202E'},
        {"a left-to-right mark", "\u200E5", U'\u200E'},
        {"a right-to-left isolate and its end", "\u2067x\u2069", U'\u2067'},
        {"the Arabic letter mark", "\u061C", U'\u061C'},
        {"an invisible mark at the start", "\uFEFF5", U'\uFEFF'},
        {"the first of two", "1\u202D2\a", U'\u202D'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(firstRefusedCharacter(row.text), row.refused);
    }
}

TEST(TypedText, TheNoticeNamesTheBoxTheCodeAndWhy)
{
    EXPECT_EQ(refusedCharacterNotice(U'\u202E', "Tensione"),
              "«Tensione» non accetta il carattere U+202E, un segno invisibile che cambia il verso del testo: il "
              "testo resta com'era.");
    EXPECT_EQ(refusedCharacterNotice(U'\a', "Numero di LED"),
              "«Numero di LED» non accetta il carattere U+0007, un carattere di controllo, che non si vede: il testo "
              "resta com'era.");
}

}  // namespace
