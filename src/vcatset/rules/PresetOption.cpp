#include "PresetOption.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace vcat {

PresetOption::PresetOption(QWidget *parent) : QRadioButton(parent) {}

void PresetOption::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;

    // Indicator (and focus frame) from the style, caption drawn by us with word wrap.
    QStyleOptionButton indicator = opt;
    indicator.text.clear();
    indicator.state &= ~QStyle::State_HasFocus;
    p.drawControl(QStyle::CE_RadioButton, indicator);

    QRect textRect = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
    textRect.setRight(rect().right());
    textRect.setTop(rect().top());
    textRect.setBottom(rect().bottom());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                             QPalette::WindowText));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
               caption);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = p.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                                    caption).adjusted(-1, 0, 1, 0) & rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool PresetOption::hitButton(const QPoint &pos) const
{
    // The whole box answers a click, like the caption of an ordinary option button.
    return rect().contains(pos);
}

} // namespace vcat
