#include "ListPageParts.h"

#include <QApplication>
#include <QHeaderView>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridGroupModel.h"
#include "app/kit/GridView.h"
#include "app/shell/fBase.h"

namespace torvane {

void SetListRowColors(TGridView* grid, const QColor& evenColor, bool blackAndWhite) {
    QPalette palette = QApplication::palette(grid);
    QFont font = QApplication::font(grid);
    if (blackAndWhite) {
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::AlternateBase, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::Midlight, QColor(0xC0, 0xC0, 0xC0));
        font = QFont(QStringLiteral("Arial"));
        font.setPixelSize(12);
    } else {
        palette.setColor(QPalette::Base, evenColor);
        palette.setColor(QPalette::AlternateBase, palette.color(QPalette::Window));
    }
    grid->setAlternatingRowColors(true);
    grid->setPalette(palette);
    grid->setFont(font);
    if (!blackAndWhite)
        TBasePage::SetGridLineColor(grid);
}

void GroupListRows(TGridView* grid, TGridGroupModel* groups, int column) {
    groups->SetGroupColumn(column);
    // The pages' rows are read-only alike.
    groups->SetSourceFlagsByColumn(true);
    // The group model keeps its groups in the grid's order of their values,
    // and orders each group's rows by the grid's sort itself.
    grid->Proxy()->SetGroupsInModelOrder();
}

void PlaceGroupCaptions(TGridView* grid) {
    const int first = FirstVisibleColumn(*grid->header());
    if (auto* groups = qobject_cast<TGridGroupModel*>(grid->SourceModel()); groups && first >= 0)
        groups->SetCaptionColumn(first);
}

void FitListRows(TGridView* grid) {
    // The caption goes into the first column shown, which the grid shows
    // across the row.
    PlaceGroupCaptions(grid);
    grid->SetGroupCaptionsSpan(true);
    grid->FitColumnsToRowsInView();
}

} // namespace torvane
