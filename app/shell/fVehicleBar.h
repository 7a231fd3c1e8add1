#pragma once
// TVehicleBar: the vehicle selection bar of the main window: the six lists
// Make, Model, Year, Body Type, Trim Level and Chassis (one set of entries
// shown in the ribbon's "Select Vehicle" group and on the docked "Vehicle
// Selection" toolbar) and the Go command.
//
// Each list is filled from the application data module's vehicle tree, whose
// levels load themselves from the vehicle service the first time they are
// needed; every entry carries its tree node. Choosing an entry refills the
// lists below it down to the chassis, each set to its first entry. A
// complete choice is announced on the dispatcher (kMsgVehicleSelected, the
// window's own receiver as sender, so the window does not hear itself); a
// vehicle selected elsewhere arrives as the same message and is shown without a
// new announcement. The bar never loads a vehicle's content: Go does, by
// selecting the chosen vehicle.
//
// A load that fails (the server stopped, the session ended) leaves the bar
// as it was before the choice that needed it, so the lists always describe
// one complete path and Go keeps meaning what the bar shows; choosing the
// entry again, even the one already shown, loads again.
#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/core/VehicleMessages.h"
#include "app/shell/VehicleChoice.h"

class QComboBox;

namespace torvane {

class TMainForm;
class hvVehicle2;

// The bar follows a new connection: an empty Make list is filled
// (app/core/VehicleSelectionListeners.h).
void ContributeVehicleBarListener();

class TVehicleBar : public QObject, public TVehicleChoice {
    Q_OBJECT
public:
    // Connects to the window's six lists and attaches the Go command.
    explicit TVehicleBar(TMainForm& form);
    ~TVehicleBar() override;

    // The Make list from the tree's makes (loaded with their first branch
    // when the tree is empty), the first make chosen.
    void FillMakeCombo();
    // One list from the entry chosen in the list above it.
    void FillModelCombo();
    void FillYearCombo();
    void FillBodyTypeCombo();
    void FillTrimCombo();
    void FillChassisCombo();

    // Every list's text is one of its entries.
    bool IsBarVehicleComplete() const;
    // Announces the chosen vehicle (kMsgVehicleSelected) after copying it into the
    // selected vehicle; nothing while the bar is being set from a vehicle
    // or the choice is incomplete.
    void BroadcastBarVehicle();
    // Sets the six lists from a vehicle, loading levels as needed, without
    // an announcement.
    void ShowVehicleInBar(hvVehicle2& vehicle);
    // Trim Level and Chassis shown only with two or more entries.
    void UpdateOptionalCombos();
    void RepaintVehicleBars();
    // kMsgMakeVehiclesLoaded: the models of Make changed; refilled when Make is the
    // chosen make (without an announcement).
    void MakeVehiclesLoaded(ThvMake* make);

    // "/ShowVehicle <id>" or "/ShowVehicle <company's key> <company id>",
    // any number of times, in order.
    void HandleShowVehicleSwitch();
    void ShowVehicleParameter(int index);
    // Go: selects the selected vehicle.
    void DisplayInfoActionExecute();

private:
    QComboBox* List(TVehicleBarList list) const;
    void* ChosenNode(TVehicleBarList list) const override;
    void FillMakeList();
    void FillLevel(TVehicleBarList list);
    // The list's choice changed (user or program): the level below follows.
    void ListChanged(TVehicleBarList list);
    // Chooses the entry and refills the levels below, also when the entry
    // was chosen already.
    void Choose(TVehicleBarList list, int index);
    // Chooses the entry whose text matches (without case); none: the list
    // and those below lose their choice.
    void ChooseText(TVehicleBarList list, const std::string& text);
    void SetOptionalVisible(TVehicleBarList list, bool visible);

    // The entries and choice of every list, kept after each change that
    // went through, and put back when a load fails.
    struct TListState {
        std::vector<std::pair<QString, QVariant>> Entries;
        int Current = -1;
    };
    using TBarState = std::array<TListState, 6>;
    TBarState SaveState() const;
    void RestoreState(const TBarState& state);
    // Runs a change of the lists; on failure puts the last good state back
    // and lets the failure go on.
    template <class F> void Guarded(F&& change);
    // The user chose an entry of the list (also the one shown already).
    void UserChose(TVehicleBarList list);

    TMainForm& form_;
    int setting_ = 0;
    TBarState lastGood_;
    // The change the index signal handled, so the activation that follows
    // it does not refill a second time.
    int handledLevel_ = -1;
    int handledIndex_ = -1;
};

} // namespace torvane
