#include "PresetOption.h"

#include <QFontInfo>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace vcat {

namespace {

// Whole names per line, as many as fit; a name wider than the line stands alone.
QStringList WrapAtBlanks(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString line;
    for (const QString &name : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? name : line + QLatin1Char(' ') + name;
        if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
            line = longer;
        } else {
            lines << line;
            line = name;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

PresetOption::PresetOption(QWidget *parent) : QRadioButton(parent) {}

QRect PresetOption::CaptionRect() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    QRect textRect = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
    textRect.setRight(rect().right());
    textRect.setTop(rect().top());
    textRect.setBottom(rect().bottom());
    return textRect;
}

QStringList PresetOption::CaptionLines() const
{
    return WrapAtBlanks(text(), fontMetrics(), CaptionRect().width());
}

void PresetOption::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);

    // Indicator from the style; the caption is laid out here so that it can wrap.
    QStyleOptionButton indicator = opt;
    indicator.text.clear();
    indicator.state &= ~QStyle::State_HasFocus;
    p.drawControl(QStyle::CE_RadioButton, indicator);

    const QRect textRect = CaptionRect();
    const QStringList lines = CaptionLines();
    if (lines.isEmpty())
        return;
    const QFontMetricsF fm(font());
    qreal widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));

    // CJK faces carry a generous line gap; wrapped lines are drawn closer (down to one em) so
    // that they stay inside the box the option was given.
    const qreal em = QFontInfo(font()).pixelSize();
    const qreal pitch = std::clamp(textRect.height() / qreal(lines.size()), em, fm.lineSpacing());
    const qreal top = textRect.top() + (textRect.height() - pitch * lines.size()) / 2;
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    for (int i = 0; i < lines.size(); ++i) {
        const qreal baseline = top + i * pitch + (pitch + fm.ascent() - fm.descent()) / 2;
        p.drawText(QPointF(textRect.left(), baseline), lines.at(i));
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = QRectF(textRect.left() - 1, top, widest + 2, pitch * lines.size()).toAlignedRect() & rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool PresetOption::hitButton(const QPoint &pos) const
{
    // The whole box answers a click, like the caption of an ordinary option button.
    return rect().contains(pos);
}

} // namespace vcat
