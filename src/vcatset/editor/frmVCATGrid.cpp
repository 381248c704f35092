#include "frmVCAT.h"

#include "EditGrid.h"
#include "EditGridRows.h"
#include "EntryRules.h"
#include "GuardedCall.h"
#include "LimitType.h"
#include "CategoryStore.h"
#include "Texts.h"

#include <QStatusBar>

namespace vcat {

namespace {


struct GridColumn {
    qint16 header;   // text id
    int width;       // twips
    int maxLength;
    int kind;
    int option;
    const char *keys; // what a key opens in the cell; shown as its tooltip and on the status bar
};

constexpr GridColumn Columns[] = {
    {39, 700, kSignWidth, GridInput::PlainText, 1, ""},
    {40, 1500, kNameWidth, GridInput::PlainText, 1, ""},
    {41, 1500, kTypeWidth, GridInput::PickList, 0, "按空格、F4 或 Alt+↓ 打开限制类型列表"},
    {42, 2300, kLimitCodesWidth, GridInput::Reference, 0, "按 Ctrl+Enter 打开科目参照，选中的科目编码加入单元格"},
};

} // namespace

void frmVCAT::LoadGrid()
{
    EditGrid &g = *grdDisMod;
    g.SetRows(1);
    g.SetRow(0);
    g.SetRowHeight(0, 300);
    g.SetCol(0);
    g.SetColWidth(0, 0);
    for (int c = 1; c <= 4; ++c) {
        const GridColumn &column = Columns[c - 1];
        g.SetCol(c);
        g.SetText(LoadText(column.header)); // Row is 0: the header cell
        g.SetColAlignment(c, 1);
        g.SetCellAlignment(4);
        g.SetColWidth(c, column.width);
        g.SetColumnInput(c, column.maxLength, column.kind, column.option);
        g.SetColumnToolTip(c, QString::fromUtf8(column.keys));
    }
    const QList<CategoryRow> rows = CategoryStore::ReadCategoryRows();
    int e = 0;
    for (CategoryRow row : rows) {
        // Untyped (preset) categories are unrestricted, and say so.
        if (row.typeNull)
            row.typeText = NoLimitTypeText();
        // Field by field: a TAB or line break stored in a name stays in its own cell.
        g.AddRow(row.Cells());
        g.SetRowHeight(++e, 255);
    }
    if (!rows.isEmpty()) {
        g.SetRow(1);
        g.SetCol(1);
        RefreshInUseMarker(1);
        SetCommandsEnabled(true);
    } else {
        SetCommandsEnabled(false);
    }
}

const EditorRows &frmVCAT::Rows() const
{
    return *m_rows;
}

void frmVCAT::RefreshInUseMarker(int row)
{
    // The marker stands for the category stored under the row: the new entry row has none yet,
    // and a sign typed over a stored one (refused as a duplicate, say) must not lock the cell.
    QString usage;
    if (row >= 1 && row != grdDisMod->NewRowIndex()) {
        if (const auto stored = CategoryStore::StoredUnder(grdDisMod->TextMatrix(row, 0)))
            usage = CategoryStore::IsCategoryUsed(stored->sign);
    }
    m_rowInUse = !usage.isEmpty();
    Picture1->setVisible(m_rowInUse);
}

void frmVCAT::ConnectGrid()
{
    EditGrid *g = grdDisMod;
    m_rows = std::make_unique<EditGridRows>(*g);
    connect(g, &EditGrid::KeyPress, this, [this](int *keyCode) {
        RunGuarded([&] { grdDisMod_KeyPress(*keyCode); });
    });
    connect(g, &EditGrid::AfterCellEdit, this, [this](QString *text, int *result, int row, int col) {
        RunGuarded([&] { grdDisMod_AfterCellEdit(*text, *result, row, col); });
    });
    connect(g, &EditGrid::BeforeRowLeave, this, [this](int *cancel, int row, int *focusCol) {
        // A failure while judging or saving the row keeps the user on it, never lets it go
        // unsaved.
        bool done = false;
        RunGuarded([&] {
            grdDisMod_BeforeRowLeave(*cancel, row, *focusCol);
            done = true;
        });
        if (!done)
            *cancel = RowLeave::Stay;
    });
    connect(g, &EditGrid::NewRowCancel, this, [this] { RunGuarded([this] { grdDisMod_NewRowCancel(); }); });
    connect(g, &EditGrid::FillList, this, [this](int row, int col, GridList *list) {
        RunGuarded([&] { grdDisMod_FillList(row, col, *list); });
    });
    connect(g, &EditGrid::ReferenceClick, this, [this](QString *text, int row, int col) {
        RunGuarded([&] { grdDisMod_ReferenceClick(*text, row, col); });
    });
    connect(g, &EditGrid::MouseUp, this, [this](int button, int shift, int x, int y) {
        RunGuarded([&] { grdDisMod_MouseUp(button, shift, x, y); });
    });
    connect(g, &EditGrid::RowChange, this, [this] { RunGuarded([this] { grdDisMod_RowChange(); }); });
    // A key that only the help names is a key nobody finds: the current cell says its own.
    connect(g, &EditGrid::CellChange, this, [this](int, int col) {
        const QString keys = grdDisMod->ColumnToolTip(col);
        if (keys.isEmpty())
            m_statusBar->clearMessage();
        else
            m_statusBar->showMessage(keys);
    });
}

void frmVCAT::grdDisMod_FillList(int, int, GridList &list)
{
    for (const QString &text : LimitTypeTexts())
        list.AddItem(text);
}

void frmVCAT::grdDisMod_MouseUp(int button, int, int x, int y)
{
    RefreshInUseMarker(grdDisMod->Row());
    // The grid reports positions in the window's own coordinates.
    if (button == 2)
        PopupRight(window(), QPoint(x, y));
}

void frmVCAT::grdDisMod_RowChange() { RefreshInUseMarker(grdDisMod->Row()); }

} // namespace vcat
