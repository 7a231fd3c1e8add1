#pragma once
// TInstallsPage: the "Custom Installs" page. Its folder sheet lists the
// vehicle folders of one node of the install navigator (a model year or
// "Other"); its view sheet holds the project view (TInstallsBase), which
// manages a vehicle folder's projects or shows one project. A double click on
// a row manages that vehicle folder.
//
// The navigator is reached as IInstallCategories: the project view selects a
// project's node through it, the page a vehicle folder's node.
#include <string>

#include "app/shell/fBase.h"

class QAbstractItemModel;
class QModelIndex;
class QStackedWidget;

namespace torvane {

class IInstallCategories;
class TGridView;
class TInstallsBase;
class TInstallsModel;

class TInstallsPage : public TBasePage {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 15;
    enum TSheet { FoldersSheet = 0, ViewSheet = 1 };
    enum TColumn { NameColumn = 0, UpdatedColumn = 1, FolderColumn = 2 };
    static constexpr int kInstallsWatermark = 14;
    static constexpr int kFolderImage = 37;

    Q_INVOKABLE explicit TInstallsPage(QWidget* owner = nullptr);
    ~TInstallsPage() override;

    // The vehicle folders of one model year, named without the year.
    void ShowCategoryInstalls(int Year);
    // The vehicle folders whose name starts with no year, named in full.
    void ShowUncategorizedInstalls();
    // The projects of a vehicle folder, its node selected in the navigator.
    void ManageInstall(const std::string& Folder);
    // One project's pictures.
    void ViewInstall(const std::string& Folder);
    void SelectFolderNode(const std::string& Folder);
    static std::string StripFirstWord(const std::string& Name);
    void UpdateGridBackground();
    // The Folder of the row (a model row) is managed.
    void InstallsViewCellDblClick(int row);

    void PageActivated() override;
    void ApplySettings() override;
    void LoadLayout() override;
    void SaveLayout() override;

    // The navigator the page and its project view select nodes in (the main
    // window's install navigator unless set).
    void SetInstallCategories(IInstallCategories* categories);

    int ActiveSheet() const;
    TGridView* InstallsGrid() const { return FInstallsGrid; }
    QAbstractItemModel* InstallsView() const;
    TInstallsBase* InstallFrame() const { return FInstallFrame; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowInstalls(int year);

    QStackedWidget* FPageControl;
    TGridView* FInstallsGrid;
    TInstallsModel* FInstallsView;
    TInstallsBase* FInstallFrame;
};

} // namespace torvane
