#include "CellText.h"

namespace vcat {

namespace {

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

} // namespace

QString WithoutControlCharacters(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (!IsControl(c))
            clean.append(c);
    }
    return clean;
}

QValidator::State CellTextValidator::validate(QString &input, int &pos) const
{
    int removedBeforeCursor = 0;
    for (int i = 0; i < input.size() && i < pos; ++i) {
        if (IsControl(input.at(i)))
            ++removedBeforeCursor;
    }
    input = WithoutControlCharacters(input);
    pos = qMax(0, pos - removedBeforeCursor);
    return Acceptable;
}

} // namespace vcat
