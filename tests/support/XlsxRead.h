#pragma once

#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

namespace vcat::test {

// One member of a zip archive (an .xlsx file is one), as unzip gives it.
inline QByteArray ZipMember(const QString &archive, const QString &member)
{
    QProcess run;
    run.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    run.waitForFinished(60000);
    return run.readAllStandardOutput();
}

// The texts of a workbook's shared strings, in their order, XML entities resolved.
inline QStringList SharedStrings(const QString &xlsx)
{
    QStringList texts;
    QXmlStreamReader xml(ZipMember(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t"))
            texts.append(xml.readElementText());
    }
    return texts;
}

} // namespace vcat::test
