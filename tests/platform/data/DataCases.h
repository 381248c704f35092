#pragma once

#include "DataError.h"
#include "TestDatabases.h"

#include <QTest>

#include <functional>

namespace vcat::test {

// Runs op and gives the number of the DataError it throws, 0 when it throws none.
inline int ErrorOf(const std::function<void()> &op)
{
    try {
        op();
    } catch (const DataError &e) {
        return e.Number();
    }
    return 0;
}

// Runs op and gives the DataError it throws; fails the case when it throws none.
inline DataError ErrorFrom(const std::function<void()> &op)
{
    try {
        op();
    } catch (const DataError &e) {
        return e;
    }
    QTest::qFail("no DataError thrown", __FILE__, __LINE__);
    return DataError(0, QString());
}

} // namespace vcat::test
