// The Extraction area: Extract, reading the engines' results, the candidate lists and the pairs.
#include "workbench/gui/frmTwinex.h"

// ---- BEGIN stand-in of the Projects helper: fills the Extraction page's list models until the area wires
//      its own; to be replaced at merge by the Extraction area's versions of these two methods.
#include <QStandardItemModel>
#include <QTreeView>
// ---- END stand-in

namespace twinlex {

void TfrmTwinex::ConnectExtraction() {}

void TfrmTwinex::lstSrceCullaClick() {}

// ---- BEGIN stand-in of the Projects helper (see above).
void TfrmTwinex::ShowSourceCandidates(const std::vector<int>& rows) {
  QStandardItemModel* model = ui.tsAligner->lstSrceCullaModel;
  model->removeRows(0, model->rowCount());
  for (int i : rows) {
    const SemeUnit& unit = ws.FSourceCandidates.Unit(i);
    QList<QStandardItem*> items{new QStandardItem(ws.FSourceCandidates.Term(i)),
                                new QStandardItem(QString::number(unit.Occurrences)),
                                new QStandardItem(QString::number(unit.Forms.size()))};
    items.front()->setData(i, Qt::UserRole);
    model->appendRow(items);
  }
}

void TfrmTwinex::ClearTargetCandidates() {
  QStandardItemModel* model = ui.tsAligner->lstTrgtCullaModel;
  model->removeRows(0, model->rowCount());
}
// ---- END stand-in

}  // namespace twinlex
