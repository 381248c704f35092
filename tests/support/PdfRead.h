#pragma once

#include <QProcess>
#include <QString>

namespace vcat::test {

// The text of a PDF as pdftotext lays it out; pages end in form feeds.
inline QString PdfText(const QString &pdf)
{
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return {};
    return QString::fromUtf8(run.readAllStandardOutput());
}

// "842 x 595 pts (A4)" and the like, as pdfinfo names the first page's size.
inline QString PdfPageSize(const QString &pdf)
{
    QProcess run;
    run.start(QStringLiteral("pdfinfo"), {pdf});
    run.waitForFinished(60000);
    for (const QString &line : QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Page size:")))
            return line.mid(10).simplified();
    }
    return {};
}

} // namespace vcat::test
