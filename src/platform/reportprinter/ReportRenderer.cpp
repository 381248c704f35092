/*
 * Draws a ReportContent onto a paged device, with all layout in twips. PaginateBody first splits
 * the body rows after row 0, the column header, into pages that fit between the head and tail
 * bands. RenderReport then draws each page in order: the head band, the repeated header row, that
 * page's rows and the tail band. Scale turns twips into the device's logical pixels. DrawBand
 * fills band text from field maps, into which the renderer puts "pages" once and "page" for each
 * page. Pen and font are painter state shared by these steps, so each step sets what it relies on
 * before drawing.
 */
#include "ReportRenderer.h"

#include "GridAlignment.h"
#include "TwipsPerInch.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <numeric>

namespace vcat {

namespace {

// Taken off both sides of the cell, so a cell's text is elided to its width less 120 twips.
constexpr int kCellPadding = 60; // twips between a cell's border and its text
constexpr int kBodyPointSize = 10;

// The report's face. WenQuanYi first: the PDF text of Noto CJK maps some ideographs (目, 页) to
// their look-alike radicals, so a copied or searched listing would not match.
QFont ReportFont(int pointSize, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("SimSun")});
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// Twips to device pixels and back for one device.
class Scale {
public:
    // Holds the device's logical DPI. X and Y scale twips by DPI / TwipsPerInch, and TwipsX and
    // TwipsY do the reverse. They widen to 64 bits before multiplying so a large pixel count times
    // TwipsPerInch stays in range, and the division truncates. For example, 1000 px at 600 DPI
    // with 1440 per inch gives 2400 twips.
    explicit Scale(const QPaintDevice &device) : m_x(device.logicalDpiX()), m_y(device.logicalDpiY()) {}
    qreal X(qreal twips) const { return twips * m_x / TwipsPerInch; }
    qreal Y(qreal twips) const { return twips * m_y / TwipsPerInch; }
    int TwipsX(int px) const { return int(qint64(px) * TwipsPerInch / m_x); }
    int TwipsY(int px) const { return int(qint64(px) * TwipsPerInch / m_y); }

private:
    int m_x;
    int m_y;
};

void DrawBand(QPainter &painter, const Scale &s, const TemplateBand &band, int top, int width,
              const QHash<QString, QString> &fields)
{
    for (const TemplateItem &item : band.items) {
        // An item with kToRightEdge reaches the width passed in, which RenderReport gives as the
        // page width; any other item ends at x + width.
        const int right = item.width == kToRightEdge ? width : item.x + item.width;
        if (item.kind == TemplateItem::Kind::Line) {
            // A zero-width pen is Qt's cosmetic pen: one device pixel wide whatever the scale.
            painter.setPen(QPen(Qt::black, 0));
            painter.drawLine(QPointF(s.X(item.x), s.Y(top + item.y)), QPointF(s.X(right), s.Y(top + item.height)));
            continue;
        }
        // Indexed by item.alignment. The parser only stores 0, 1 or 2, in the same left, centre,
        // right order.
        static constexpr Qt::Alignment kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        painter.setFont(ReportFont(item.pointSize, item.bold));
        const QRectF box(s.X(item.x), s.Y(top + item.y), s.X(right - item.x), s.Y(item.height));
        painter.drawText(box, int(kHorizontal[item.alignment] | Qt::AlignVCenter) | Qt::TextSingleLine,
                         FillFields(item.text, fields));
    }
}

// Draws one body row left to right from left, each column's width scaled by widthFactor. Each cell
// gets its border drawn with the current pen, and its text is aligned per column. A row with fewer
// cells than columns gets empty text from value().
void DrawRow(QPainter &painter, const Scale &s, const ReportBody &body, int row, qreal left, int top,
             qreal widthFactor)
{
    const QStringList &cells = body.rows[row];
    qreal x = left;
    const int height = body.rowHeights[row];
    for (size_t c = 0; c < body.colWidths.size(); ++c) {
        const qreal width = body.colWidths[c] * widthFactor;
        const QRectF cell(s.X(x), s.Y(top), s.X(width), s.Y(height));
        painter.drawRect(cell);
        const QRectF textBox = cell.adjusted(s.X(kCellPadding), 0, -s.X(kCellPadding), 0);
        // Elision measures with the painter's current font, so the caller must set the header or
        // body font before calling.
        const QString text = painter.fontMetrics().elidedText(cells.value(int(c)), Qt::ElideRight,
                                                               int(textBox.width()));
        painter.drawText(textBox, int(GridAlignmentToQt(body.colAlignments[c])) | Qt::TextSingleLine, text);
        x += width;
    }
}

} // namespace

// Each page's budget starts with the header row's height, because that row repeats on every page.
// A page is closed only when it already holds a row, so a row taller than the room gets a page of
// its own. With room 1000, a header of 200 and rows of 300, 300, 300: rows 1 and 2 use 800, row 3
// would make 1100, so it starts page 2.
QList<QList<int>> PaginateBody(const ReportBody &body, int roomTwips)
{
    QList<QList<int>> pages;
    const int header = body.rowHeights.empty() ? 0 : body.rowHeights.front();
    QList<int> page;
    int used = header;
    for (int r = 1; r < int(body.rows.size()); ++r) {
        if (!page.isEmpty() && used + body.rowHeights[r] > roomTwips) {
            pages.append(page);
            page.clear();
            used = header;
        }
        page.append(r);
        used += body.rowHeights[r];
    }
    // An empty body still yields one empty page, so head and tail print once.
    if (!page.isEmpty() || pages.isEmpty())
        pages.append(page);
    return pages;
}

void RenderReport(const ReportContent &content, QPagedPaintDevice &device)
{
    QPainter painter(&device);
    const Scale s(device);
    const int pageWidth = s.TwipsX(device.width());
    const int pageHeight = s.TwipsY(device.height());
    const TemplateBand &head = content.head.head;
    const TemplateBand &tail = content.tail.tail;
    const ReportBody &body = content.body;

    // With columns of 12000 twips on a 10000-twip page, the factor is 10000/12000 and left is 0.
    // With 8000 twips, the factor is 1 and left is 1000.
    const int tableWidth = std::accumulate(body.colWidths.begin(), body.colWidths.end(), 0);
    // A table wider than the page is narrowed to fit; a narrower one is centred.
    const qreal widthFactor = tableWidth > pageWidth ? qreal(pageWidth) / tableWidth : 1.0;
    const qreal left = tableWidth > pageWidth ? 0.0 : (pageWidth - tableWidth) / 2.0;

    // The room for body rows is the page height less both bands; a band of height 0 takes none.
    const QList<QList<int>> pages = PaginateBody(body, pageHeight - head.height - tail.height);
    QHash<QString, QString> headFields = content.headFields;
    QHash<QString, QString> tailFields = content.tailFields;
    // Known only once pagination is done, so every page can show the total.
    const QString pageCount = QString::number(pages.size());
    headFields.insert(QStringLiteral("pages"), pageCount);
    tailFields.insert(QStringLiteral("pages"), pageCount);

    const QFont bodyFont = ReportFont(kBodyPointSize);
    const QFont headerFont = ReportFont(kBodyPointSize, true);
    for (int p = 0; p < pages.size(); ++p) {
        // The first page is already open once the painter begins on the device; each later page is
        // opened here.
        if (p > 0)
            device.newPage();
        const QString pageNo = QString::number(p + 1);
        headFields.insert(QStringLiteral("page"), pageNo);
        tailFields.insert(QStringLiteral("page"), pageNo);
        DrawBand(painter, s, head, 0, pageWidth, headFields);

        // Set after DrawBand, which may leave its own pen and font, so the borders are always a
        // hairline.
        painter.setPen(QPen(Qt::black, 0));
        int top = head.height;
        // The header row is drawn bold at the top of every page whenever the body has any rows.
        if (!body.rows.empty()) {
            painter.setFont(headerFont);
            DrawRow(painter, s, body, 0, left, top, widthFactor);
            top += body.rowHeights.front();
        }
        painter.setFont(bodyFont);
        for (int row : pages.at(p)) {
            DrawRow(painter, s, body, row, left, top, widthFactor);
            top += body.rowHeights[row];
        }
        // Anchored to the page bottom rather than to the last row drawn.
        DrawBand(painter, s, tail, pageHeight - tail.height, pageWidth, tailFields);
    }
}

} // namespace vcat
