#pragma once
// The state-matrix page's grids of the VEZ analysis window: the bordered table of colour
// grids (captions on the left and on top, the 6 x 6 matrix, its edge strips) and the
// balance grid that covers the table on the balance view. The window fills them.

#include "views/vez/pages/vezmatrixcharts.h"

#include <QFrame>

#include <array>

class ChartWidget;
class QAction;
class QMenu;

class VezMatrixPage : public QWidget {
    Q_OBJECT
public:
    explicit VezMatrixPage(QWidget* parent = nullptr);

    vez::StateMatrixCharts charts();
    // The charts whose double-clicks the window routes (the table's value grids).
    std::array<ChartWidget*, 5> matrixCharts() const {
        return {Chart6, Chart7, Chart8, Chart9, Chart11};
    }
    // Puts the charts in place: the caption and edge strips are one eighth of the
    // row-caption column high, so the eight caption cells line up with the rows.
    void TabSheet1Resize();
    void retranslateUi();

    QFrame* Table = nullptr;
    ChartWidget* Chart5 = nullptr;  // column captions
    ChartWidget* Chart11 = nullptr; // row captions
    ChartWidget* Chart6 = nullptr;  // the matrix
    ChartWidget* Chart8 = nullptr;  // right column
    ChartWidget* Chart7 = nullptr;  // bottom row
    ChartWidget* Chart9 = nullptr;  // corner
    ChartWidget* Chart10 = nullptr; // top-right caption
    ChartWidget* Chart15 = nullptr; // the balance grid
    QMenu* PopupMenu1 = nullptr;
    QAction* CopyMStoclipbrd1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
