/*
 * Builds the calculator dialog around one CalculatorEngine. Each button click, shortcut or typed
 * character goes through Press, and Refresh then redraws the display and memory mark from the
 * engine. The window keeps no arithmetic state of its own, so the engine alone decides what is
 * shown and copied. Buttons never take focus, so keyPressEvent receives every key.
 */
#include "CalculatorWindow.h"

#include "CjkFont.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vcat::calc {

namespace {

// One calculator button: its object name, caption, grid cell and the engine key a click sends.
struct KeyButton {
    const char *name;     // object name of the button
    const char *caption;
    Key key;
    int row;
    int col;
};

// Rows 0 to 5 fill four columns. = sits at row 6, column 2 and is spanned over two columns by the
// constructor, leaving columns 0 and 1 of that row to the copy key.
constexpr KeyButton Keys[] = {
    {"keyMC", "MC", Key::MemoryClear, 0, 0},       {"keyMR", "MR", Key::MemoryRecall, 0, 1},
    {"keyMPlus", "M+", Key::MemoryAdd, 0, 2},      {"keyMMinus", "M−", Key::MemorySubtract, 0, 3},
    {"keyBack", "←", Key::Backspace, 1, 0},        {"keyCE", "CE", Key::ClearEntry, 1, 1},
    {"keyC", "C", Key::Clear, 1, 2},               {"keyNegate", "±", Key::Negate, 1, 3},
    {"key7", "7", Key::Digit7, 2, 0},              {"key8", "8", Key::Digit8, 2, 1},
    {"key9", "9", Key::Digit9, 2, 2},              {"keyDivide", "÷", Key::Divide, 2, 3},
    {"key4", "4", Key::Digit4, 3, 0},              {"key5", "5", Key::Digit5, 3, 1},
    {"key6", "6", Key::Digit6, 3, 2},              {"keyMultiply", "×", Key::Multiply, 3, 3},
    {"key1", "1", Key::Digit1, 4, 0},              {"key2", "2", Key::Digit2, 4, 1},
    {"key3", "3", Key::Digit3, 4, 2},              {"keySubtract", "−", Key::Subtract, 4, 3},
    {"key0", "0", Key::Digit0, 5, 0},              {"keyPoint", ".", Key::Point, 5, 1},
    {"keyPercent", "%", Key::Percent, 5, 2},       {"keyAdd", "+", Key::Add, 5, 3},
    {"keyEquals", "=", Key::Equals, 6, 2},
};

// Keys typed as characters.
std::optional<Key> KeyForText(QChar c)
{
    // Digits map by their offset from Digit0, which relies on Digit0 to Digit9 coming first in the
    // enum, in order.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (c.unicode() - '0'));
    switch (c.unicode()) {
    case '.': return Key::Point;
    case '+': return Key::Add;
    // A typed minus always means Subtract; negation comes only from F9 or the ± key.
    case '-': return Key::Subtract;
    case '*': return Key::Multiply;
    case '/': return Key::Divide;
    case '%': return Key::Percent;
    case '=': return Key::Equals;
    default: return std::nullopt;
    }
}

} // namespace

CalculatorWindow::CalculatorWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("calculator"));
    setFont(CjkFont(10));
    auto *layout = new QVBoxLayout(this);

    auto *displayRow = new QHBoxLayout;
    m_memoryMark = new QLabel(this);
    m_memoryMark->setObjectName(QStringLiteral("memoryMark"));
    // The mark has a fixed width whether or not M is shown, so the display never shifts sideways.
    m_memoryMark->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("MM")));
    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("display"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameShape(QFrame::Panel);
    m_display->setFrameShadow(QFrame::Sunken);
    m_display->setFont(CjkFont(16));
    // The display text can be selected with the mouse as well as copied with the copy key.
    m_display->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for 16 digits, a sign, a point and five separators.
    m_display->setMinimumWidth(QFontMetrics(m_display->font()).horizontalAdvance(QStringLiteral("-8,888,888,888,888,888.8")) + 12);
    displayRow->addWidget(m_memoryMark);
    displayRow->addWidget(m_display, 1);
    layout->addLayout(displayRow);

    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    for (const KeyButton &k : Keys) {
        QPushButton *button = new QPushButton(QString::fromUtf8(k.caption), this);
        button->setObjectName(QLatin1String(k.name));
        const Key key = k.key;
        // Each lambda captures its own key by value, so every button sends its own key.
        connect(button, &QPushButton::clicked, this, [this, key] { Press(key); });
        // Only = spans two columns, matching its place in the key table.
        grid->addWidget(button, k.row, k.col, 1, k.key == Key::Equals ? 2 : 1);
    }
    auto *copy = new QPushButton(QStringLiteral("复制"), this);
    copy->setObjectName(QStringLiteral("keyCopy"));
    copy->setToolTip(QStringLiteral("把结果复制到剪贴板 (Ctrl+C)"));
    connect(copy, &QPushButton::clicked, this, &CalculatorWindow::CopyResult);
    grid->addWidget(copy, 6, 0, 1, 2);
    // The keyboard always reaches the window: no key keeps the focus, none is a default.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        // Buttons are at least two text lines tall.
        button->setMinimumHeight(fontMetrics().height() * 2);
    }
    // The dialog takes the layout's size hint as a fixed size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Shows the engine's starting state before any key is pressed.
    Refresh();
}

void CalculatorWindow::Press(Key key)
{
    m_engine.Press(key);
    Refresh();
}

void CalculatorWindow::SetValue(const Decimal &v)
{
    m_engine.SetValue(v);
    Refresh();
}

void CalculatorWindow::CopyResult()
{
    const QString text = m_engine.PlainText();
    // Nothing is copied in the error state, where PlainText is empty.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void CalculatorWindow::Refresh()
{
    m_display->setText(m_engine.DisplayText());
    m_memoryMark->setText(m_engine.HoldsMemory() ? QStringLiteral("M") : QString());
}

void CalculatorWindow::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    // Ctrl shortcuts are checked first so Ctrl+C copies. Other Ctrl combinations fall through to
    // the plain keys below.
    if (ctrl) {
        switch (event->key()) {
        case Qt::Key_C: CopyResult(); return;
        case Qt::Key_L: Press(Key::MemoryClear); return;
        case Qt::Key_R: Press(Key::MemoryRecall); return;
        case Qt::Key_P: Press(Key::MemoryAdd); return;
        case Qt::Key_Q: Press(Key::MemorySubtract); return;
        default: break;
        }
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Press(Key::Equals); return;
    case Qt::Key_Backspace: Press(Key::Backspace); return;
    case Qt::Key_Delete: Press(Key::ClearEntry); return;
    case Qt::Key_F9: Press(Key::Negate); return;
    // The first Esc clears; Esc closes the window only when the engine is already cleared.
    case Qt::Key_Escape:
        if (m_engine.IsCleared())
            reject();
        else
            Press(Key::Clear);
        return;
    default: break;
    }
    // Characters are mapped only without Ctrl, so Ctrl with a digit types nothing. Only the first
    // character of the event's text is used.
    if (!ctrl && !event->text().isEmpty()) {
        if (const std::optional<Key> key = KeyForText(event->text().at(0))) {
            Press(*key);
            return;
        }
    }
    // Keys not handled here go to QDialog.
    QDialog::keyPressEvent(event);
}

} // namespace vcat::calc
