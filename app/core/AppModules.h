#pragma once
// What the application core needs of the modules that live in later folders
// (scheduling/, content/): the scheduling data module and the content data
// module. The application data module creates each through the factory the
// program registers at start; without a registered factory it uses these
// base classes, whose answers are neutral (nothing installed, nothing
// configured, nothing to do).
//
// The real classes derive from these bases and keep their own globals
// (SchedulingData, DataAbstractData) pointing at the one instance.
#include <functional>
#include <memory>

class QWidget;

namespace torvane {

class TApplicationData;

// The scheduling data module, as the main window and the application data
// module use it.
class ISchedulingData {
public:
    virtual ~ISchedulingData() = default;

    // Tests of the accounting package; the configured test gates every sales
    // command of the main window.
    virtual bool IsQuickBooksInstalled() { return false; }
    virtual bool IsQuickBooksConfigured() { return false; }
    virtual bool IsQuickBooksRunning() { return false; }
    // Starts the accounting package's program.
    virtual void LaunchQuickBooks(bool /*wait*/) {}
    // Once per installation offers the set-up of the weekly market report.
    virtual void PromptNPDParticipation() {}
    // Open the transaction editor for a new estimate, work order or invoice.
    virtual void CreateEstimate() {}
    virtual void CreateWorkOrder() {}
    virtual void CreateInvoice() {}
    // True: the editor is not opened after a bay change.
    virtual bool SkipInstallerAdjustment() { return false; }
    // The modal set-up wizard of the accounting link.
    virtual void RunQuickBooksWizard() {}
    // The scheduling options dialog, opened on the named page (empty: the
    // first page; "TQuickBooksOptions": the accounting page).
    virtual void ShowSchedulingOptions(const char* /*pageClassName*/) {}
    // Drops every cached accounting list.
    virtual void ResetQBLists() {}
};

// The content data module.
class IDataAbstractData {
public:
    virtual ~IDataAbstractData() = default;
    // Loads the common-install tables once per run.
    virtual void LoadCommonInstallStructure() {}
};

// Factories the program registers before the main window is created. Each
// receives the application data module that owns the new object.
using TSchedulingDataFactory = std::function<std::unique_ptr<ISchedulingData>(TApplicationData& owner)>;
using TDataAbstractDataFactory = std::function<std::unique_ptr<IDataAbstractData>(TApplicationData& owner)>;

void RegisterSchedulingDataFactory(TSchedulingDataFactory factory);
void RegisterDataAbstractDataFactory(TDataAbstractDataFactory factory);

// The registered factories (empty functions when none was registered).
const TSchedulingDataFactory& SchedulingDataFactory();
const TDataAbstractDataFactory& DataAbstractDataFactory();

} // namespace torvane
