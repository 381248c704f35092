// The editor's open and close in this process against a bare dialog filled from one select.
#include "BareEditor.h"
#include "BenchRegistry.h"
#include "PairRounds.h"
#include "frmVCAT.h"

#include <QCoreApplication>
#include <QDialog>

namespace vcat::bench {
namespace {

void EditorOpen(benchmark::State &state, EngineLedgers e)
{
    BenchLedger &ledger = e.Wide();
    ReportPair(
        state, 10,
        Timed([&ledger] {
            ledger.Install();
            frmVCAT editor;
            editor.show();
            QCoreApplication::processEvents();
            editor.close(); // the editor's close releases gLedger and the recordsets
        }),
        Timed([&ledger] {
            auto dialog = OpenBareEditor(ledger.Db().Connection());
            QCoreApplication::processEvents();
            dialog->reject();
        }));
}

} // namespace

void RegisterEditorOpen(const EngineLedgers &e)
{
    Pair(("EditorOpen/" + e.engine.toStdString() + "/1000").c_str(), EditorOpen, e);
}

} // namespace vcat::bench
