#pragma once

#include <QRadioButton>

namespace vcat {

// An option button whose caption wraps inside its box instead of being cut off: the long
// caption of the five-category scheme needs two lines at the given size. Lines break only at
// the blanks between the names, never inside a name.
class PresetOption : public QRadioButton {
    Q_OBJECT
public:
    explicit PresetOption(QWidget *parent = nullptr);

    // The caption's lines as drawn.
    QStringList CaptionLines() const;
    // Where the caption is drawn.
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

} // namespace vcat
