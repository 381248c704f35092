/*
 * Runs the calculator's key-by-key state machine. Press dispatches each key. Digits build m_entry
 * as text while m_entering is set, operators fold Current() into m_accumulator through Apply, and
 * ShowResult ends typing by setting m_value. Apply and Fits set m_error on division by zero or on
 * a value the display cannot hold. While m_error is set, Press allows only a restart.
 */
#include "CalculatorEngine.h"

#include "DecimalText.h"

namespace vcat::calc {

namespace {

// Only digits count, so a sign or point uses up none of the display's digit limit.
int DigitCount(const QString &entry)
{
    int n = 0;
    for (QChar c : entry)
        n += c.isDigit() ? 1 : 0;
    return n;
}

} // namespace

void CalculatorEngine::Press(Key key)
{
    if (IsError()) {
        // An error leaves only a fresh start: clearing keys clear, a digit begins anew.
        if (key == Key::Clear || key == Key::ClearEntry || key == Key::Backspace) {
            ClearAll();
            return;
        }
        // Operators, Percent, Negate, Equals and the memory keys do nothing in the error state. A
        // digit or the point clears the state and is then typed below.
        if (key > Key::Point)
            return;
        ClearAll();
    }
    switch (key) {
    case Key::Point: TypePoint(); break;
    case Key::Add: PressOperator(Op::Add); break;
    case Key::Subtract: PressOperator(Op::Subtract); break;
    case Key::Multiply: PressOperator(Op::Multiply); break;
    case Key::Divide: PressOperator(Op::Divide); break;
    case Key::Percent: PressPercent(); break;
    case Key::Negate: PressNegate(); break;
    case Key::Equals: PressEquals(); break;
    case Key::Clear: ClearAll(); break;
    // CE drops the typed or shown number but keeps the pending operation and its left operand, so
    // 5 + 3 CE 4 = gives 9.
    case Key::ClearEntry:
        m_entering = false;
        m_awaitingOperand = false;
        m_value = 0;
        break;
    case Key::Backspace: PressBackspace(); break;
    case Key::MemoryClear: m_memory = 0; break;
    case Key::MemoryRecall: ShowResult(m_memory); break;
    case Key::MemoryAdd:
    case Key::MemorySubtract: {
        const Decimal v = Current();
        const Decimal memory = key == Key::MemoryAdd ? m_memory + v : m_memory - v;
        // Memory changes only when the new total fits. Otherwise the error state is set and memory
        // keeps its old value.
        if (!Fits(memory))
            return;
        m_memory = memory;
        ShowResult(v);
        break;
    }
    default:
        // The digit keys are the enum's first ten in order, so their offset from Digit0 gives the
        // character.
        TypeDigit(static_cast<char>('0' + static_cast<int>(key) - static_cast<int>(Key::Digit0)));
        break;
    }
}

void CalculatorEngine::SetValue(const Decimal &v)
{
    ClearAll();
    ShowResult(v);
}

Decimal CalculatorEngine::Current() const
{
    if (m_entering)
        return ParseDecimal(m_entry).value_or(Decimal(0));
    return m_value;
}

void CalculatorEngine::StartEntry()
{
    if (!m_entering && m_pending == Op::None)
        m_lastOp = Op::None;   // a new number after "=" starts a new calculation
    m_entry = QStringLiteral("0");
    m_entering = true;
    m_awaitingOperand = false;
}

void CalculatorEngine::TypeDigit(char digit)
{
    if (!m_entering)
        StartEntry();
    if (DigitCount(m_entry) >= DisplayDigits)
        return;
    // A lone 0 or -0 is replaced rather than extended, so 0 then 5 gives 5, not 05.
    if (m_entry == QLatin1String("0") || m_entry == QLatin1String("-0"))
        m_entry.chop(1);
    m_entry += QLatin1Char(digit);
}

void CalculatorEngine::TypePoint()
{
    if (!m_entering)
        StartEntry();
    if (!m_entry.contains(QLatin1Char('.')) && DigitCount(m_entry) < DisplayDigits)
        m_entry += QLatin1Char('.');
}

void CalculatorEngine::PressOperator(Op op)
{
    // When an operator is pending and a number has followed it, the pending operation runs first:
    // 2 + 3 × makes 5 the left operand of ×. If Apply fails, the new operator is not recorded.
    if (m_pending != Op::None && !m_awaitingOperand) {
        const std::optional<Decimal> result = Apply(m_accumulator, m_pending, Current());
        if (!result)
            return;
        m_accumulator = *result;
    } else if (m_pending == Op::None) {
        m_accumulator = Current();
    }
    // A second operator in a row only replaces the first.
    m_pending = op;
    m_awaitingOperand = true;
    m_entering = false;
    m_value = m_accumulator;
    m_lastOp = Op::None;
}

void CalculatorEngine::PressEquals()
{
    if (m_pending != Op::None) {
        const Decimal operand = Current();
        const std::optional<Decimal> result = Apply(m_accumulator, m_pending, operand);
        if (!result)
            return;
        // Keeping the operation and its right operand lets a later = repeat it: 2 + 3 = = shows 5,
        // then 8.
        m_lastOp = m_pending;
        m_lastOperand = operand;
        m_pending = Op::None;
        ShowResult(*result);
    } else if (m_lastOp != Op::None) {
        // "=" again repeats the last operation on the shown value.
        const std::optional<Decimal> result = Apply(Current(), m_lastOp, m_lastOperand);
        if (result)
            ShowResult(*result);
    } else {
        ShowResult(Current());
    }
}

// With + or − pending, x% is x percent of the left operand (200 + 10% = 220); with × or ÷ it
// is x/100 (200 × 10% = 20); alone it is x/100.
void CalculatorEngine::PressPercent()
{
    const Decimal x = Current();
    Decimal operand = x / 100;
    if (m_pending == Op::Add || m_pending == Op::Subtract)
        operand = m_accumulator * x / 100;
    // The percentage is only shown; the pending operation stays. A following = therefore applies
    // it, so 200 + 10 % = ends at 220.
    if (Fits(operand))
        ShowResult(operand);
}

void CalculatorEngine::PressNegate()
{
    if (m_entering) {
        // A bare 0 stays unsigned; otherwise the leading minus in the typed text is toggled.
        if (m_entry.startsWith(QLatin1Char('-')))
            m_entry.remove(0, 1);
        else if (m_entry != QLatin1String("0"))
            m_entry.prepend(QLatin1Char('-'));
        return;
    }
    // For a shown result, its negation becomes the new shown value.
    ShowResult(-Current());
}

void CalculatorEngine::PressBackspace()
{
    // Only what is being typed can be taken back; a result stays.
    if (!m_entering)
        return;
    m_entry.chop(1);
    // Chopping the last digit of -5 leaves -, which resets to 0.
    if (m_entry.isEmpty() || m_entry == QLatin1String("-"))
        m_entry = QStringLiteral("0");
}

void CalculatorEngine::ShowResult(const Decimal &v)
{
    m_value = v;
    m_entering = false;
    m_awaitingOperand = false;
}

std::optional<Decimal> CalculatorEngine::Apply(const Decimal &left, Op op, const Decimal &right)
{
    Decimal result = 0;
    switch (op) {
    case Op::Add: result = left + right; break;
    case Op::Subtract: result = left - right; break;
    case Op::Multiply: result = left * right; break;
    case Op::Divide:
        if (right == 0) {
            m_error = QStringLiteral("除数不能为零");
            return std::nullopt;
        }
        result = left / right;
        break;
    case Op::None: result = right; break;
    }
    // Every result goes through Fits, so a result too long for the display sets the error state
    // just as division by zero does.
    if (!Fits(result))
        return std::nullopt;
    return result;
}

bool CalculatorEngine::Fits(const Decimal &v)
{
    // A value fits exactly when FormatDecimal can render it within DisplayDigits.
    if (FormatDecimal(v, false))
        return true;
    m_error = QStringLiteral("溢出");
    return false;
}

void CalculatorEngine::ClearAll()
{
    m_entry.clear();
    m_entering = false;
    m_value = 0;
    m_accumulator = 0;
    m_pending = Op::None;
    m_awaitingOperand = false;
    m_lastOp = Op::None;
    m_lastOperand = 0;
    m_error.clear();
}

bool CalculatorEngine::IsCleared() const
{
    return !IsError() && !m_entering && m_pending == Op::None && m_value == 0;
}

QString CalculatorEngine::DisplayText() const
{
    if (IsError())
        return m_error;
    if (m_entering)
        return GroupThousands(m_entry);
    // A shown value that FormatDecimal cannot render, such as one set through SetValue, displays
    // the overflow text.
    return FormatDecimal(m_value, true).value_or(QStringLiteral("溢出"));
}

QString CalculatorEngine::PlainText() const
{
    if (IsError())
        return {};
    return FormatDecimal(Current(), false).value_or(QString());
}

} // namespace vcat::calc
