#include "Tools.h"

#include "Calculator.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vcat::basVcat {

namespace {

// Nearest whole twip, halves to even; beyond the 32-bit range the nearest end of it.
qint32 ToTwips(double value)
{
    constexpr double low = std::numeric_limits<qint32>::min();
    constexpr double high = std::numeric_limits<qint32>::max();
    return static_cast<qint32>(std::nearbyint(std::clamp(value, low, high)));
}

CalculatorFactory &Factory()
{
    static CalculatorFactory factory;
    return factory;
}

} // namespace

void SetCalculatorFactory(CalculatorFactory factory)
{
    Factory() = std::move(factory);
}

void ShowCalculator(QWidget *owner, const QVariant &left, const QVariant &top)
{
    // A left-out place counts as 0, and 0 leaves the calculator's own setting alone.
    const double leftValue = left.isValid() ? left.toDouble() : 0;
    const double topValue = top.isValid() ? top.toDouble() : 0;
    std::unique_ptr<Calculator> calculator = Factory() ? Factory()() : std::make_unique<Calculator>();
    if (leftValue != 0)
        calculator->SetLeft(ToTwips(leftValue));
    if (topValue != 0)
        calculator->SetTop(ToTwips(topValue));
    calculator->SetStartValue(0);
    calculator->SetCaption(QStringLiteral("计算器"));
    const WId handle = owner ? owner->window()->winId() : 0;
    QVariant result;
    calculator->Show(handle, result);
}

} // namespace vcat::basVcat
