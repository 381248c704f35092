/*
 * A help dialog wrapping one text browser: the constructor sets it up once, and ShowFile loads a
 * file into it, brings the window forward and emits Opened.
 */
#include "HelpWindow.h"

#include "CjkFont.h"
#include "MessageService.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vcat {

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("帮助"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setFont(CjkFont(10));
    m_browser->setOpenExternalLinks(false);
    resize(640, 480);
}

void HelpWindow::ShowFile(const QString &path)
{
    QFile file(path);
    // An unreadable file leaves the window as it was, neither shown nor signalled.
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("找不到帮助文件：") + path, MsgStyle::Information, QStringLiteral("提示信息"));
        return;
    }
    // The file is read as UTF-8 and shown as HTML when Qt guesses rich text, else as plain text.
    const QString text = QString::fromUtf8(file.readAll());
    if (Qt::mightBeRichText(text))
        m_browser->setHtml(text);
    else
        m_browser->setPlainText(text);
    if (!m_browser->documentTitle().isEmpty())
        setWindowTitle(m_browser->documentTitle());
    show();
    raise();
    activateWindow();
    emit Opened(path);
}

} // namespace vcat
