#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace vcat {

// One thing a template draws. Places are twips from the top-left of its band.
struct TemplateItem {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    int x = 0;
    int y = 0;
    int width = 0;      // text: box width; line: x2. kToRightEdge reaches the band's right edge
    int height = 0;     // text: box height; line: y2
    int alignment = 0;  // text: 0 left, 1 centre, 2 right
    int pointSize = 10;
    bool bold = false;
    QString text;       // may hold {field}, {page}, {pages}
};

struct TemplateBand {
    int height = 0; // twips; 0: the band takes no room
    QList<TemplateItem> items;
};

// A .rep file (format in docs/report-templates.md): a head band drawn at the top of every
// page and a tail band at the bottom.
struct ReportTemplate {
    TemplateBand head;
    TemplateBand tail;
};

constexpr int kToRightEdge = -1;

// A file that does not exist is an empty template. Throws ReportError for content it cannot
// read, naming the file and the line.
ReportTemplate LoadReportTemplate(const QString &path);
ReportTemplate ParseReportTemplate(const QString &text, const QString &source);

// Replaces {name} by fields[name] (names compared in lower case); an unknown name stays.
QString FillFields(const QString &text, const QHash<QString, QString> &fields);

} // namespace vcat
