#pragma once

#include "ReportTemplate.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace vcat {

class ReportGrid;

// The body of a report: a copy of the grid's cells and layout, row 0 being the header row
// that every page repeats. Widths and heights in twips, alignments as grid codes.
struct ReportBody {
    std::vector<int> colWidths;
    std::vector<int> colAlignments;
    std::vector<int> rowHeights;
    std::vector<QStringList> rows;

    static ReportBody FromGrid(const ReportGrid &grid);
};

// Everything one rendering needs, read before any page is drawn.
struct ReportContent {
    ReportTemplate head; // its head band is drawn
    ReportTemplate tail; // its tail band is drawn
    QHash<QString, QString> headFields;
    QHash<QString, QString> tailFields;
    ReportBody body;
};

} // namespace vcat
