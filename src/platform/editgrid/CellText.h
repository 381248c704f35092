#pragma once

#include "CellCharacters.h"

#include <QString>
#include <QValidator>

namespace vcat {

// The text as a cell shows it: a TAB as →, each line break character (CR, LF, line and
// paragraph separators) as ¶, any other control character as ¬. These are in the CJK face the
// windows use, where the control pictures are not. The cell keeps the text itself.
QString VisibleControlCharacters(const QString &text);

// Drops control characters and half surrogate pairs from whatever is typed or pasted into a
// cell editor.
class CellTextValidator final : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

} // namespace vcat
