#pragma once

#include "Decimal.h"

#include <QString>

#include <optional>

namespace vcat::calc {

enum class Key {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Point, Add, Subtract, Multiply, Divide, Percent, Negate, Equals,
    Clear, ClearEntry, Backspace, MemoryClear, MemoryRecall, MemoryAdd, MemorySubtract,
};

// The arithmetic of a desk calculator, left to right as keyed (2 + 3 × 4 = gives 20), without
// any window. Values are exact decimals; the display rounds to its 16 digits.
class CalculatorEngine {
public:
    CalculatorEngine() = default;

    void Press(Key key);
    // Shows v as a result, as after "=".
    void SetValue(const Decimal &v);

    // What the display shows: the number with thousands separators, or the error text.
    QString DisplayText() const;
    // The shown number without separators (for the clipboard); empty in the error state.
    QString PlainText() const;
    bool IsError() const { return !m_error.isEmpty(); }
    bool HoldsMemory() const { return m_memory != 0; }
    // Nothing pending, nothing typed, 0 shown.
    bool IsCleared() const;

private:
    enum class Op { None, Add, Subtract, Multiply, Divide };

    Decimal Current() const;
    void TypeDigit(char digit);
    void TypePoint();
    void StartEntry();
    void PressOperator(Op op);
    void PressEquals();
    void PressPercent();
    void PressNegate();
    void PressBackspace();
    void ShowResult(const Decimal &v);
    std::optional<Decimal> Apply(const Decimal &left, Op op, const Decimal &right);
    // False, with the error state set, when v needs more digits than the display has.
    bool Fits(const Decimal &v);
    void ClearAll();

    QString m_entry;             // the number being typed, as typed ("-12.50")
    bool m_entering = false;
    Decimal m_value = 0;         // shown when nothing is being typed
    Decimal m_accumulator = 0;   // left operand of the pending operation
    Op m_pending = Op::None;
    bool m_awaitingOperand = false;   // an operator was the last key
    Op m_lastOp = Op::None;           // repeated by "=" after "="
    Decimal m_lastOperand = 0;
    Decimal m_memory = 0;
    QString m_error;
};

} // namespace vcat::calc
