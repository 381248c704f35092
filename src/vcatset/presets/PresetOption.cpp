#include "PresetOption.h"

#include <QFontInfo>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

#include <algorithm>

namespace vcat {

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
    QTextLayout layout(text(), font());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(CaptionRect().width());
        lines << text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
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

    QRect textRect = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
    textRect.setRight(rect().right());
    textRect.setTop(rect().top());
    textRect.setBottom(rect().bottom());

    QTextLayout layout(opt.text, font());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    int lineCount = 0;
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(textRect.width());
        widest = std::max(widest, line.naturalTextWidth());
        ++lineCount;
    }
    layout.endLayout();
    if (lineCount == 0)
        return;

    // CJK faces carry a generous line gap; wrapped lines are drawn closer (down to one em) so
    // that they stay inside the box the option was given.
    const QFontMetricsF fm(font());
    const qreal em = QFontInfo(font()).pixelSize();
    const qreal pitch = std::clamp(textRect.height() / qreal(lineCount), em, fm.lineSpacing());
    const qreal top = textRect.top() + (textRect.height() - pitch * lineCount) / 2;
    for (int i = 0; i < lineCount; ++i) {
        QTextLine line = layout.lineAt(i);
        const qreal baseline = top + i * pitch + (pitch + fm.ascent() - fm.descent()) / 2;
        line.setPosition(QPointF(0, baseline - fm.ascent()));
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                             QPalette::WindowText));
    layout.draw(&p, QPointF(textRect.left(), 0));

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = QRectF(textRect.left() - 1, top, widest + 2, pitch * lineCount).toAlignedRect()
                     & rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool PresetOption::hitButton(const QPoint &pos) const
{
    // The whole box answers a click, like the caption of an ordinary option button.
    return rect().contains(pos);
}

} // namespace vcat
