#pragma once

#include <QString>
#include <QVariant>
#include <qwindowdefs.h>

#include <optional>

namespace vcat {

// Our stand-in for the host's calculator component. Settings first, then Show, which opens the
// calculator modally over the owner window and returns when the user has closed it.
//  - Left/Top: the window's place on the screen in twips; when not set it opens centred over
//    its owner (over the screen without one).
//  - StartValue: the number shown at first.
// The settings are virtual so that a caller's use of them can be recorded.
class Calculator {
public:
    virtual ~Calculator() = default;

    virtual void SetLeft(qint32 twips) { m_left = twips; }
    virtual void SetTop(qint32 twips) { m_top = twips; }
    virtual void SetStartValue(const QVariant &value) { m_startValue = value; }
    virtual void SetCaption(const QString &caption) { m_caption = caption; }

    std::optional<qint32> Left() const { return m_left; }
    std::optional<qint32> Top() const { return m_top; }
    QVariant StartValue() const { return m_startValue; }
    QString Caption() const { return m_caption; }

    // owner: the native handle of the asking window (0 for none). result: the number shown when
    // the window closed, as text without separators.
    virtual void Show(WId owner, QVariant &result);

private:
    std::optional<qint32> m_left;
    std::optional<qint32> m_top;
    QVariant m_startValue;
    QString m_caption;
};

} // namespace vcat
