// The S waves in the main window: which model has them, and the menu item
// that traces them. The tracing itself is TraceRais's, with the S table.

#include "ui/main/form1.h"

#include <QAction>

using namespace vellaro;

const TableV* TForm1::tableSCourante() const
{
    if (Modele == 0)
        return OndesS.VS[0] ? &*OndesS.VS[0] : nullptr;
    // Any rewrite of row 1 (a click on the graph, a table file) leaves a P
    // row that no S table goes with.
    if (OndesS.VS[1] && V[1] == OndesS.LigneP1)
        return &*OndesS.VS[1];
    return nullptr;
}

void TForm1::fixeTableS1(const std::optional<TableV>& table)
{
    OndesS.VS[1] = table;
    OndesS.LigneP1 = V[1];
    MajRaisS();
}

void TForm1::MajRaisS()
{
    if (!RaisS)
        return;
    const bool avecS = tableSCourante() != nullptr;
    RaisS->setEnabled(avecS);
    const QString explication =
        avecS ? QStringLiteral("Trace les rais des ondes S à partir du même foyer.")
              : QStringLiteral("Ce modèle ne donne pas de célérité des ondes S : "
                               "seules les ondes P peuvent y être tracées.");
    RaisS->setStatusTip(explication);
    RaisS->setToolTip(explication);
}

void TForm1::RaisSClick()
{
    TraceRais(Onde::S);
}
