#pragma once

#include "ReportContent.h"

#include <QList>

class QPagedPaintDevice;

namespace vcat {

// The rows of the body on each page: indexes into ReportBody::rows, the header row left out.
// A page holds at least one row, so a row taller than the room still prints.
QList<QList<int>> PaginateBody(const ReportBody &body, int roomTwips);

// Draws the report onto a device whose page layout is already set: on every page the head
// band, the header row, that page's rows and the tail band with page numbers.
void RenderReport(const ReportContent &content, QPagedPaintDevice &device);

} // namespace vcat
