#pragma once

#include <QString>

#include <stdexcept>

namespace vcat {

// A report that cannot be made: unreadable template, missing head table, file not written.
// The text is Chinese and says what and where.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromStdString(what()); }
};

} // namespace vcat
