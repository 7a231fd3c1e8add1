#pragma once
// TVehicleBar: the vehicle guide's selection bar in the main window: the six
// lists Make, Model, Year, Body Type, Trim Level and Chassis (one set of
// entries shown in the ribbon's "Select Vehicle" group and on the docked
// "Vehicle Selection" toolbar) and the Go command. The guide contributes both
// places to the shell (guide/VehicleBarShell.cpp); the bar makes its lists
// when the first of them is built and lives as long as the window.
//
// Each list is filled from the application data module's vehicle tree, whose
// levels load themselves from the vehicle service the first time they are
// needed; every entry carries its tree node. Choosing an entry refills the
// lists below it down to the chassis, each set to its first entry. A
// complete choice is announced on the dispatcher (kMsgVehicleSelected, the
// bar's own receiver as sender, so the bar does not hear itself); a vehicle
// selected elsewhere arrives as the same message and is shown without a new
// announcement. The bar never loads a vehicle's content: Go does, by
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

#include "guide/VehicleChoice.h"
#include "utils/hvMessageDispatcher.h"

class QComboBox;
class QToolBar;

namespace torvane {

class TMainForm;
class hvVehicle2;

// Quick Search's window message: the bar comes to the front with the focus
// in its Make list.
inline constexpr int WM_SHOWVEHICLEBAR = 0x808;

class TVehicleBar : public QObject, public TVehicleChoice {
    Q_OBJECT
public:
    // The window's bar, made with its lists on first use.
    static TVehicleBar& Of(TMainForm& form);
    // The main window's bar; null without a main window or before its
    // ribbon was built.
    static TVehicleBar* OfMainWindow();

    // Makes the six lists (placed by the ribbon's group) and attaches the
    // Go command.
    explicit TVehicleBar(TMainForm& form);
    ~TVehicleBar() override;

    // The list of the ribbon (the docked bar's copy shares its entries).
    QComboBox* List(TVehicleBarList list) const;
    // The docked "Vehicle Selection" toolbar; null until it is built.
    QToolBar* DockedBar() const { return docked_; }
    // Puts a copy of each list, with its caption, and Go on the docked bar.
    void FillDockedBar(QToolBar& bar);
    // A vehicle is being shown in the bar: its changes announce nothing.
    bool Filling() const { return filling_ > 0; }

    // Follows the vehicle messages of the application data module, once it
    // exists; StopListening before the window lets go of its lists.
    void Listen();
    void StopListening();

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
    void* ChosenNode(TVehicleBarList list) const override;
    void MessageReceived(std::int32_t code, void* argument);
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
    std::array<QComboBox*, 6> lists_{};
    QToolBar* docked_ = nullptr;
    ThvMessageReceiver receiver_;
    int filling_ = 0;
    int setting_ = 0;
    TBarState lastGood_;
    // The change the index signal handled, so the activation that follows
    // it does not refill a second time.
    int handledLevel_ = -1;
    int handledIndex_ = -1;
};

} // namespace torvane
