#pragma once
// TVehicleChoice: a make-to-chassis vehicle picker (the main window's
// vehicle bar, the select page): the node each list's chosen entry stands
// for, and the vehicle they make up made the selected one.
namespace torvane {

class ThvMake;
class ThvModel;
class ThvYear;
class ThvBodyType;
class ThvTrim;
class ThvChassis;
class ThvMessageReceiver;

// The six lists of a picker, top level first.
enum class TVehicleBarList { Make, Model, Year, BodyType, TrimLevel, Chassis };

class TVehicleChoice {
public:
    virtual ~TVehicleChoice() = default;

    // The nodes of the chosen entries (null when a list has no choice).
    ThvMake* ChosenMake() const;
    ThvModel* ChosenModel() const;
    ThvYear* ChosenYear() const;
    ThvBodyType* ChosenBodyType() const;
    ThvTrim* ChosenTrim() const;
    ThvChassis* ChosenChassis() const;

    // Makes the chosen vehicle the selected one and announces it
    // (kMsgVehicleSelected) from Sender; does nothing while an entry is
    // missing or without the application data.
    void SelectChosenVehicle(ThvMessageReceiver* sender) const;

protected:
    // The node of the list's chosen entry; null when none.
    virtual void* ChosenNode(TVehicleBarList list) const = 0;
};

} // namespace torvane
