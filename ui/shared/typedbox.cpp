#include "ui/shared/typedbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>
#include <optional>

#include "core/shared/typedtext.h"
#include "ui/shared/utf8.h"

namespace {

// Refuses an edit that would bring a refused character in, and remembers
// which one for the box's sentence. A text a program set (a name read from
// a file may hold a line feed) is not validated; Return on it takes it
// without those characters (fixup), so that the box can still be confirmed.
class InvisibleCharacters : public QValidator {
public:
    using QValidator::QValidator;
    mutable std::optional<char32_t> refused;

    State validate(QString& input, int&) const override
    {
        for (const char32_t c : input.toUcs4())
            if (isRefusedCharacter(c)) {
                refused = c;
                return Invalid;
            }
        return Acceptable;
    }

    void fixup(QString& input) const override
    {
        QString kept;
        for (const char32_t c : input.toUcs4())
            if (!isRefusedCharacter(c))
                kept += QString::fromUcs4(&c, 1);
        input = kept;
    }
};

}  // namespace

void refuseInvisibleCharacters(QLineEdit* box)
{
    auto* validator = new InvisibleCharacters(box);
    box->setValidator(validator);
    // A widget already left to right gets no change event, and its text
    // would then take the direction of its first strong letter.
    box->setLayoutDirection(Qt::LeftToRight);
    QEvent changed(QEvent::LayoutDirectionChange);
    QCoreApplication::sendEvent(box, &changed);
    QObject::connect(box, &QLineEdit::inputRejected, box, [box, validator] {
        if (!validator->refused)
            return;
        const QString name = box->accessibleName().isEmpty() ? box->objectName() : box->accessibleName();
        const QString notice = qtext(refusedCharacterNotice(*validator->refused, name.toStdString()));
        validator->refused.reset();
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), notice, box);
    });
}
