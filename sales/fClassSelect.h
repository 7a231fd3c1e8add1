#pragma once
// TClassSelectPage: the accounting package's classes as a tree of classes and
// sub-classes, the drop-down of the line items' and the header's class
// fields. Its hosts call Populate and SelectClass when it opens.
#include <string>

#include "app/shell/fBase.h"

namespace torvane {

class TGridView;
class TPickerModel;

class TClassSelectPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TClassSelectPage(QWidget* owner = nullptr);
    ~TClassSelectPage() override;

    enum TColumn { ClassIdColumn, ClassNameColumn, FullNameColumn };

    TGridView* ClassTreeList() const { return tree_; }
    // Re-reads the class list when stale and builds the tree anew.
    void Populate();
    // Focuses the class of that list id; nothing when no node has it.
    void SelectClass(const std::string& classId);
    std::string GetSelectedClassId() const;
    std::string GetSelectedFullName() const;

private:
    TGridView* tree_;
    TPickerModel* model_;
};

} // namespace torvane
