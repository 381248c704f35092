#pragma once

#include <QDialog>

class QTextBrowser;

namespace vcat {

// Shows the component's help file (HTML or plain text) beside the editor.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Opens the file and brings the window up; a missing file is reported in a message.
    void ShowFile(const QString &path);
    QTextBrowser *Browser() const { return m_browser; }

signals:
    void Opened(const QString &path);

private:
    QTextBrowser *m_browser;
};

} // namespace vcat
