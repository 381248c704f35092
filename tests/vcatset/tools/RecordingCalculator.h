#pragma once

#include "Calculator.h"

#include <QStringList>

namespace vcat::test {

// What a caller did with the calculators it was given, in order, across all of them.
struct CalculatorLog {
    QStringList calls;
    int created = 0;
    int destroyed = 0;
    WId owner = 0;
};

// A calculator that records its settings and Show instead of opening a window.
class RecordingCalculator final : public Calculator {
public:
    explicit RecordingCalculator(CalculatorLog &log) : m_log(log) { ++m_log.created; }
    ~RecordingCalculator() override { ++m_log.destroyed; }

    void SetLeft(qint32 twips) override { m_log.calls << QStringLiteral("Left %1").arg(twips); }
    void SetTop(qint32 twips) override { m_log.calls << QStringLiteral("Top %1").arg(twips); }
    void SetStartValue(const QVariant &value) override
    {
        m_log.calls << QStringLiteral("StartValue %1").arg(value.toString());
    }
    void SetCaption(const QString &caption) override { m_log.calls << QStringLiteral("Caption ") + caption; }
    void Show(WId owner, QVariant &result) override
    {
        m_log.calls << QStringLiteral("Show");
        m_log.owner = owner;
        result = 42;
    }

private:
    CalculatorLog &m_log;
};

} // namespace vcat::test
