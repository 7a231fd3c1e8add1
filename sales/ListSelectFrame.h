#pragma once
// The accounting list select frames: a grid of one cached list of the
// accounting package from which the user picks one entry. TListSelectFrame
// holds what the three share (fill, select by id with the id kept until the
// first fill, the focused entry's id); each frame names its list and columns.
#include <string>

#include "app/shell/fBase.h"

namespace torvane {

class TGridView;
class TPickerModel;
class TQBSalesTaxCode;
class TQBItemSalesTax;
class TQBSalesRep;

class TListSelectFrame : public TBasePage {
    Q_OBJECT
public:
    ~TListSelectFrame() override;

    TGridView* View() const { return view_; }
    TPickerModel* Model() const { return model_; }
    // Shows the list: every row anew, the first focused, then the pending id
    // selected (and forgotten).
    void Fill();
    // What a drop-down does when it opens: reads the list again when stale
    // and fills the grid when it was re-read or was never filled.
    void FillOnDropDown();
    // Reads the list again when stale, leaving the grid as it is.
    void RefreshListWhenStale() { RefreshList(); }
    // Focuses the row of that list id (without case); nothing when no row
    // has it. Before the first fill the id is kept for it.
    void SelectById(const std::string& listId);
    const std::string& PendingId() const { return pendingId_; }
    // The list id of the focused row; empty without one.
    std::string FocusedId() const;

protected:
    struct TColumn {
        const char* Caption;
        bool Hidden = false;
    };
    // Column 0 is always the hidden "List Id".
    TListSelectFrame(QWidget* owner, const char* name, std::vector<TColumn> columns);
    // The number of entries and the cells of one (column 0 its list id).
    virtual int ListCount() = 0;
    virtual QList<QVariant> ListCells(int at) = 0;
    // The position in the list of the focused row's entry; -1 when none.
    int FocusedListIndex();
    virtual int IndexOfListId(const std::string& listId) = 0;
    // Reads the list again when it is stale; answers whether it did.
    virtual bool RefreshList() = 0;

private:
    TGridView* view_;
    TPickerModel* model_;
    std::string pendingId_;
};

class TTaxCodeSelectFrame : public TListSelectFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTaxCodeSelectFrame(QWidget* owner = nullptr);
    TQBSalesTaxCode* GetSelected();
    std::string GetSelectedName();

protected:
    int ListCount() override;
    QList<QVariant> ListCells(int at) override;
    int IndexOfListId(const std::string& listId) override;
    bool RefreshList() override;
};

class TSalesTaxSelectFrame : public TListSelectFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TSalesTaxSelectFrame(QWidget* owner = nullptr);
    TQBItemSalesTax* GetSelected();
    std::string GetSelectedName();
    // The selected entry's list id; else the pending id; else empty.
    std::string GetSelectedListId();

protected:
    int ListCount() override;
    QList<QVariant> ListCells(int at) override;
    int IndexOfListId(const std::string& listId) override;
    bool RefreshList() override;
};

class TSalesRepSelectFrame : public TListSelectFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TSalesRepSelectFrame(QWidget* owner = nullptr);
    TQBSalesRep* GetSelected();
    // The selected rep's initials.
    std::string GetSelectedName();

protected:
    int ListCount() override;
    QList<QVariant> ListCells(int at) override;
    int IndexOfListId(const std::string& listId) override;
    bool RefreshList() override;
};

} // namespace torvane
