#pragma once
// The calendar model the schedule views, the transaction editor and the
// scheduling data module share: one storage of events (appointments) on
// resources (install bays), with typed, nullable custom fields defined by
// name and order.
//
// Changes an event goes through raise the storage's notifications: Inserted
// when an event is added, Modified when an edit bracket ends (a property set
// outside a bracket is a bracket of its own) or a new event is posted,
// Deleted before an event is removed. A notification that sets Handled
// refuses the change: a new event is not added (or removed again when its
// post is refused), an edited one returns to what it was, a deleted one
// stays. A notification that raises after setting Handled refuses the same
// way and its error passes on; one that raises without setting it leaves
// the change in place.
// Update brackets gather changes; the change listeners (the views) are told
// once when the outermost bracket ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/SysUtils.h"
#include "scheduling/core/SchedulerViewSettings.h"

namespace torvane {

enum class TCustomFieldType { Text, Integer, Boolean };

// A custom field's value: null (monostate), a text, an integer or a Boolean.
using TCustomValue = std::variant<std::monostate, std::string, std::int32_t, bool>;

struct TCustomFieldDef {
    std::string Name;
    TCustomFieldType Type = TCustomFieldType::Text;

    bool operator==(const TCustomFieldDef&) const = default;
};

struct TSchedulerResource {
    std::int32_t Id = 0;
    std::string Name;
    int ImageIndex = -1;
    TDateTime WorkStart = 8.0 / 24;
    TDateTime WorkFinish = 17.0 / 24;
    TWeekDays WorkDays = kMondayToFriday;
    bool Visible = true;
};

// What an event holds, without its identity or storage.
struct TSchedulerEventData {
    std::string Caption;
    std::string Location;
    std::string Message;
    std::int32_t LabelColor = 0;
    TDateTime Start = 0;
    TDateTime Finish = 0;
    bool AllDay = false;
    bool Reminder = false;
    int ReminderMinutes = 15;
    int State = 0; // 0 free, 1 tentative, 2 busy, 3 out of office
    std::vector<std::int32_t> ResourceIds;
    std::vector<TCustomValue> CustomValues; // by the storage's field order

    bool operator==(const TSchedulerEventData&) const = default;
};

class TSchedulerStorage;

class TSchedulerEvent {
public:
    TSchedulerEvent(TSchedulerStorage& storage, std::int64_t id) : storage_(&storage), id_(id) {}
    TSchedulerEvent(const TSchedulerEvent&) = delete;
    TSchedulerEvent& operator=(const TSchedulerEvent&) = delete;

    // Unique within its storage; never reused.
    std::int64_t Id() const { return id_; }
    TSchedulerStorage& Storage() const { return *storage_; }
    const TSchedulerEventData& Data() const { return data_; }

    // An edit bracket: EndEditing raises Modified once for all changes made
    // since BeginEditing (nothing when nothing changed); brackets nest.
    void BeginEditing();
    void EndEditing();
    bool Editing() const { return editDepth_ > 0; }
    // Added with AddPendingEvent and not posted yet.
    bool Pending() const { return pending_; }

    // Every setter is its own bracket outside BeginEditing/EndEditing.
    void SetCaption(const std::string& value);
    void SetLocation(const std::string& value);
    void SetMessage(const std::string& value);
    void SetLabelColor(std::int32_t value);
    void SetStart(TDateTime value);
    void SetFinish(TDateTime value);
    void SetAllDay(bool value);
    void SetReminder(bool value);
    void SetReminderMinutes(int value);
    void SetState(int value);
    void SetResourceIds(const std::vector<std::int32_t>& ids);
    void AddResourceId(std::int32_t id);
    bool HasResource(std::int32_t id) const;
    // Replaces everything at once (custom values resized to the storage's
    // fields).
    void Assign(const TSchedulerEventData& data);

    // The custom field's value by name; null for an unknown name or an unset
    // value. Setting an unknown name raises Exception; a value of another type
    // than the field's raises EConvertError.
    TCustomValue GetCustomFieldValue(const std::string& name) const;
    void SetCustomFieldValue(const std::string& name, const TCustomValue& value);
    // Typed reads: the default for null.
    std::string CustomText(const std::string& name) const;
    std::int32_t CustomInteger(const std::string& name, std::int32_t fallback = 0) const;
    bool CustomBoolean(const std::string& name, bool fallback = false) const;

private:
    friend class TSchedulerStorage;
    template <class F> void Change(F&& change);

    TSchedulerStorage* storage_;
    std::int64_t id_;
    TSchedulerEventData data_;
    TSchedulerEventData before_; // what the outermost bracket started from
    int editDepth_ = 0;
    bool pending_ = false;
};

// A storage notification: the event and the flag that refuses the change.
using TSchedulerEventNotify = std::function<void(TSchedulerEvent& event, bool& handled)>;

struct TChangeListeners {
    std::vector<std::pair<int, std::function<void()>>> Entries;
    int NextId = 1;
};

// Keeps one change listener registered while it lives; the storage may be
// gone first.
class TChangeSubscription {
public:
    TChangeSubscription() = default;
    TChangeSubscription(std::weak_ptr<TChangeListeners> listeners, int id)
        : listeners_(std::move(listeners)), id_(id) {}
    TChangeSubscription(const TChangeSubscription&) = delete;
    TChangeSubscription& operator=(const TChangeSubscription&) = delete;
    TChangeSubscription(TChangeSubscription&& other) noexcept = default;
    TChangeSubscription& operator=(TChangeSubscription&& other) noexcept;
    ~TChangeSubscription() { Cancel(); }
    void Cancel();

private:
    std::weak_ptr<TChangeListeners> listeners_;
    int id_ = 0;
};

class TSchedulerStorage {
public:
    TSchedulerStorage() = default;
    ~TSchedulerStorage();
    TSchedulerStorage(const TSchedulerStorage&) = delete;
    TSchedulerStorage& operator=(const TSchedulerStorage&) = delete;

    // --- custom fields ---
    void ClearCustomFields();
    // Adds a field after the others; a name already defined raises Exception.
    void AddCustomField(const std::string& name, TCustomFieldType type);
    const std::vector<TCustomFieldDef>& CustomFields() const { return fields_; }
    // -1 when there is no field of that name (compared without case).
    int IndexOfCustomField(const std::string& name) const;

    // --- resources ---
    void ClearResources();
    void AddResource(const TSchedulerResource& resource);
    const std::vector<TSchedulerResource>& Resources() const { return resources_; }
    // Null when no resource has that id.
    const TSchedulerResource* FindResource(std::int32_t id) const;
    // Takes every resource id no resource has out of every event, without
    // notifications (a rebuild of the bays, not an edit of appointments).
    void DropUnknownResourceIds();

    // --- events ---
    // Adds an event (Inserted); null when a handler refused it.
    TSchedulerEvent* AddEvent(TSchedulerEventData data);
    // Adds a new event the user has yet to confirm (Inserted): it shows in
    // the views while its editor is open; PostEvent or DeleteEvent ends it.
    TSchedulerEvent* AddPendingEvent(const TSchedulerEventData& data);
    // Posts a new event the user confirmed, as one change: its data goes in
    // and Modified is raised once, so the Modified handler is where a new
    // event is stored as well as a changed one. The first form adds the
    // event first (Inserted); the second finishes a pending event (another
    // event raises Exception). Null when a handler refused: the event is
    // removed again, without Deleted. A handler's exception passes as with
    // any other change.
    TSchedulerEvent* PostEvent(const TSchedulerEventData& data);
    TSchedulerEvent* PostEvent(TSchedulerEvent& pending, const TSchedulerEventData& data);
    // Deletes an event (Deleted); false when a handler refused it.
    bool DeleteEvent(TSchedulerEvent* event);
    // Removes every event without notifications.
    void ClearEvents();
    // Removes, without notifications, every event the test picks; answers
    // how many went.
    int RemoveEventsIf(const std::function<bool(const TSchedulerEvent&)>& picked);
    int EventCount() const { return static_cast<int>(events_.size()); }
    TSchedulerEvent* Event(int index) const;
    // Null when no event has that id.
    TSchedulerEvent* FindEvent(std::int64_t id) const;

    // --- update brackets ---
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateDepth_ > 0; }

    bool SupportsReminders() const { return supportsReminders_; }
    void SetSupportsReminders(bool value) { supportsReminders_ = value; }

    // Copies the custom fields, the resources and the settings (reminders)
    // into another storage; its events stay as they are.
    void CopyResourcesAndSettingsTo(TSchedulerStorage& other) const;

    TSchedulerEventNotify OnEventInserted;
    TSchedulerEventNotify OnEventModified;
    TSchedulerEventNotify OnEventDeleted;
    // The listener is told after a change, once per outermost update
    // bracket, while the subscription lives.
    [[nodiscard]] TChangeSubscription ListenToChanges(std::function<void()> listener);
    // Tells the listeners to draw everything again though nothing changed
    // here.
    void Refresh();

private:
    friend class TSchedulerEvent;
    void Changed();
    // Runs the notification; a refusal (Handled set, also when it then
    // raises) runs undo.
    bool Refused(const TSchedulerEventNotify& notify, TSchedulerEvent& event, const std::function<void()>& undo);
    void NotifyListeners();
    void RemoveEvent(TSchedulerEvent* event);

    std::vector<TCustomFieldDef> fields_;
    std::vector<TSchedulerResource> resources_;
    std::vector<std::unique_ptr<TSchedulerEvent>> events_;
    std::int64_t nextEventId_ = 1;
    int updateDepth_ = 0;
    bool changedInUpdate_ = false;
    bool supportsReminders_ = true;
    std::shared_ptr<TChangeListeners> listeners_ = std::make_shared<TChangeListeners>();
};

} // namespace torvane
