#pragma once

#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace vcat {

class Calculator;

namespace basVcat {

// Shows the accounting calendar modally, without an owner, and returns when it has closed.
void ShowCalendar();

// Opens a fresh calculator over owner. left and top (twips) reach the calculator only when
// given and not 0.
void ShowCalculator(QWidget *owner, const QVariant &left = QVariant(), const QVariant &top = QVariant());

// Makes the calculators that ShowCalculator opens; an empty factory restores the host's.
using CalculatorFactory = std::function<std::unique_ptr<Calculator>()>;
void SetCalculatorFactory(CalculatorFactory factory);

} // namespace basVcat
} // namespace vcat
