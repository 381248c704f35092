#pragma once

#include "CalculatorEngine.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vcat::calc {

// The calculator's window: a display with thousands separators, a memory mark and the keys.
// Every key also answers the keyboard; Ctrl+C and the copy key put the shown number on the
// clipboard. Esc clears, and closes the window when there is nothing left to clear.
class CalculatorWindow : public QDialog {
    Q_OBJECT
public:
    explicit CalculatorWindow(QWidget *parent = nullptr);

    CalculatorEngine &Engine() { return m_engine; }
    // Puts the shown number, without separators, on the clipboard.
    void CopyResult();
    void Press(Key key);
    void SetValue(const Decimal &v);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *AddKey(const char *name, const QString &caption, int row, int col, int colSpan = 1);
    void Refresh();

    CalculatorEngine m_engine;
    QLabel *m_display = nullptr;
    QLabel *m_memoryMark = nullptr;
};

} // namespace vcat::calc
