/*
 * Keeps appointments and bays in memory and lets handlers veto changes to single events. An edit
 * through a setter runs inside a BeginEditing and EndEditing bracket; when the outermost one
 * closes with different data, Refused asks the handler and either rolls the edit back or lets
 * Changed tell the listeners. Adding, posting and deleting go through Refused in the same way,
 * while bulk removal and resource changes skip the handlers. Between BeginUpdate and EndUpdate,
 * notifications are held back and merged into one. Custom values are stored by position, so their
 * order must match the storage's field list.
 */
#include "SchedulerStorage.h"

#include <algorithm>

#include "scheduling/core/StorageScopes.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// An empty value fits no type here; SetCustomFieldValue lets it through before asking, as the way
// to clear a field.
bool Fits(const TCustomValue& value, TCustomFieldType type) {
    switch (type) {
    case TCustomFieldType::Text:
        return std::holds_alternative<std::string>(value);
    case TCustomFieldType::Integer:
        return std::holds_alternative<std::int32_t>(value);
    case TCustomFieldType::Boolean:
        return std::holds_alternative<bool>(value);
    }
    return false;
}

} // namespace

// --- TSchedulerEvent ----------------------------------------------------------

void TSchedulerEvent::BeginEditing() {
    // Only the outermost bracket takes the snapshot, so several setters inside one bracket reach
    // the handler as a single change and are refused as a whole.
    if (editDepth_++ == 0)
        before_ = data_;
}

void TSchedulerEvent::EndEditing() {
    // An EndEditing without its BeginEditing is ignored, and inner brackets leave the work to the
    // outermost one.
    if (editDepth_ == 0 || --editDepth_ > 0)
        return;
    if (data_ == before_)
        return;
    // The handler may edit the event itself, which starts a bracket of its
    // own: what a refusal returns to is kept here.
    const TSchedulerEventData before = before_;
    // The depth is already 0 here, so an edit made by the handler raises OnEventModified again.
    // Such a handler must come to a point where it changes nothing more.
    if (storage_->Refused(storage_->OnEventModified, *this, [this, &before] { data_ = before; }))
        return;
    storage_->Changed();
}

template <class F> void TSchedulerEvent::Change(F&& change) {
    BeginEditing();
    try {
        change(data_);
    } catch (...) {
        // A failed change undoes everything since the outermost BeginEditing, not just its own
        // part. With the depth at 0, the enclosing brackets are abandoned and their later
        // EndEditing calls do nothing.
        data_ = before_;
        editDepth_ = 0;
        throw;
    }
    EndEditing();
}

void TSchedulerEvent::SetCaption(const std::string& value) {
    Change([&](TSchedulerEventData& d) { d.Caption = value; });
}
void TSchedulerEvent::SetLocation(const std::string& value) {
    Change([&](TSchedulerEventData& d) { d.Location = value; });
}
void TSchedulerEvent::SetMessage(const std::string& value) {
    Change([&](TSchedulerEventData& d) { d.Message = value; });
}
void TSchedulerEvent::SetLabelColor(std::int32_t value) {
    Change([&](TSchedulerEventData& d) { d.LabelColor = value; });
}
void TSchedulerEvent::SetStart(TDateTime value) {
    Change([&](TSchedulerEventData& d) { d.Start = value; });
}
void TSchedulerEvent::SetFinish(TDateTime value) {
    Change([&](TSchedulerEventData& d) { d.Finish = value; });
}
void TSchedulerEvent::SetAllDay(bool value) {
    Change([&](TSchedulerEventData& d) { d.AllDay = value; });
}
void TSchedulerEvent::SetReminder(bool value) {
    Change([&](TSchedulerEventData& d) { d.Reminder = value; });
}
void TSchedulerEvent::SetReminderMinutes(int value) {
    Change([&](TSchedulerEventData& d) { d.ReminderMinutes = value; });
}
void TSchedulerEvent::SetState(int value) {
    Change([&](TSchedulerEventData& d) { d.State = value; });
}
void TSchedulerEvent::SetResourceIds(const std::vector<std::int32_t>& ids) {
    Change([&](TSchedulerEventData& d) { d.ResourceIds = ids; });
}
void TSchedulerEvent::AddResourceId(std::int32_t id) {
    if (!HasResource(id))
        Change([&](TSchedulerEventData& d) { d.ResourceIds.push_back(id); });
}

bool TSchedulerEvent::HasResource(std::int32_t id) const {
    return std::find(data_.ResourceIds.begin(), data_.ResourceIds.end(), id) != data_.ResourceIds.end();
}

void TSchedulerEvent::Assign(const TSchedulerEventData& data) {
    Change([&](TSchedulerEventData& d) {
        d = data;
        // The data may come from a storage with another number of fields. Values are matched by
        // position, not by name, so both storages need the same field order.
        d.CustomValues.resize(storage_->CustomFields().size());
    });
}

TCustomValue TSchedulerEvent::GetCustomFieldValue(const std::string& name) const {
    const int index = storage_->IndexOfCustomField(name);
    if (index < 0 || index >= static_cast<int>(data_.CustomValues.size()))
        return {};
    return data_.CustomValues[index];
}

void TSchedulerEvent::SetCustomFieldValue(const std::string& name, const TCustomValue& value) {
    const int index = storage_->IndexOfCustomField(name);
    if (index < 0)
        throw Exception("Unknown custom field \"" + name + "\".");
    // The checks come before Change, so a wrong name or type throws with the event untouched and
    // no bracket opened.
    if (!std::holds_alternative<std::monostate>(value) && !Fits(value, storage_->CustomFields()[index].Type))
        throw EConvertError("The value does not fit the custom field \"" + name + "\".");
    Change([&](TSchedulerEventData& d) {
        // Makes sure that the slot at index exists before it is written.
        d.CustomValues.resize(storage_->CustomFields().size());
        d.CustomValues[index] = value;
    });
}

// An unknown field, an unset value and a value of another type all read as empty text; the two
// readers below return their fallback in the same cases.
std::string TSchedulerEvent::CustomText(const std::string& name) const {
    const TCustomValue value = GetCustomFieldValue(name);
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

std::int32_t TSchedulerEvent::CustomInteger(const std::string& name, std::int32_t fallback) const {
    const TCustomValue value = GetCustomFieldValue(name);
    const auto* number = std::get_if<std::int32_t>(&value);
    return number ? *number : fallback;
}

bool TSchedulerEvent::CustomBoolean(const std::string& name, bool fallback) const {
    const TCustomValue value = GetCustomFieldValue(name);
    const auto* flag = std::get_if<bool>(&value);
    return flag ? *flag : fallback;
}

// --- TChangeSubscription ------------------------------------------------------

TChangeSubscription& TChangeSubscription::operator=(TChangeSubscription&& other) noexcept {
    // Moving a subscription onto itself must not cancel it.
    if (this != &other) {
        Cancel();
        listeners_ = std::move(other.listeners_);
        id_ = other.id_;
    }
    return *this;
}

void TChangeSubscription::Cancel() {
    // The lock fails once the listener list is gone, so cancelling after that, or a second time,
    // does nothing.
    if (const auto listeners = listeners_.lock())
        std::erase_if(listeners->Entries, [this](const auto& entry) { return entry.first == id_; });
    listeners_.reset();
}

// --- TSchedulerStorage --------------------------------------------------------

TSchedulerStorage::~TSchedulerStorage() = default;

void TSchedulerStorage::ClearCustomFields() {
    fields_.clear();
    // Values have no meaning without the fields that give their positions, so they go too. Neither
    // handlers nor listeners are told.
    for (auto& event : events_)
        event->data_.CustomValues.clear();
}

void TSchedulerStorage::AddCustomField(const std::string& name, TCustomFieldType type) {
    if (IndexOfCustomField(name) >= 0)
        throw Exception("The custom field \"" + name + "\" is defined twice.");
    // New fields go at the end, so the positions of existing values stay valid, and each event
    // gets an extra slot.
    fields_.push_back({name, type});
    for (auto& event : events_)
        event->data_.CustomValues.resize(fields_.size());
}

int TSchedulerStorage::IndexOfCustomField(const std::string& name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (SameTextAscii(fields_[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

void TSchedulerStorage::ClearResources() {
    resources_.clear();
    Changed();
}

void TSchedulerStorage::AddResource(const TSchedulerResource& resource) {
    resources_.push_back(resource);
    Changed();
}

const TSchedulerResource* TSchedulerStorage::FindResource(std::int32_t id) const {
    for (const TSchedulerResource& resource : resources_)
        if (resource.Id == id)
            return &resource;
    return nullptr;
}

// Meant to run once the resources are in place: with none loaded it strips the ids from every
// event. It writes the data directly, so OnEventModified is not asked.
void TSchedulerStorage::DropUnknownResourceIds() {
    for (auto& event : events_) {
        std::vector<std::int32_t>& ids = event->data_.ResourceIds;
        std::erase_if(ids, [this](std::int32_t id) { return FindResource(id) == nullptr; });
    }
    Changed();
}

TSchedulerEvent* TSchedulerStorage::AddEvent(TSchedulerEventData data) {
    auto event = std::make_unique<TSchedulerEvent>(*this, nextEventId_++);
    event->data_ = std::move(data);
    event->data_.CustomValues.resize(fields_.size());
    TSchedulerEvent* added = event.get();
    events_.push_back(std::move(event));
    // The event is already in the list when the handler runs, so the handler can find it there. A
    // refusal removes it by address, because the handler may have shifted positions, and its id is
    // not used again.
    if (Refused(OnEventInserted, *added,
                [this, added] { std::erase_if(events_, [added](const auto& e) { return e.get() == added; }); }))
        return nullptr;
    Changed();
    return added;
}

TSchedulerEvent* TSchedulerStorage::AddPendingEvent(const TSchedulerEventData& data) {
    TSchedulerEvent* added = AddEvent(data);
    if (added)
        added->pending_ = true;
    return added;
}

// Asks two handlers in turn, the insert handler and then the modify handler. A refusal by either
// gives null and leaves no event behind.
TSchedulerEvent* TSchedulerStorage::PostEvent(const TSchedulerEventData& data) {
    const TStorageUpdateScope update(*this);
    TSchedulerEvent* added = AddPendingEvent(data);
    return added ? PostEvent(*added, data) : nullptr;
}

TSchedulerEvent* TSchedulerStorage::PostEvent(TSchedulerEvent& pending, const TSchedulerEventData& data) {
    if (&pending.Storage() != this || !pending.Pending())
        throw Exception("Only a pending event of this storage can be posted.");
    // The flag is cleared first, so the handler sees an ordinary event. No editing bracket is
    // used: the handler is asked even when the data is unchanged, and a refusal removes the event
    // instead of restoring its pending data.
    pending.pending_ = false;
    pending.data_ = data;
    pending.data_.CustomValues.resize(fields_.size());
    if (Refused(OnEventModified, pending, [this, &pending] { RemoveEvent(&pending); }))
        return nullptr;
    Changed();
    return &pending;
}

bool TSchedulerStorage::DeleteEvent(TSchedulerEvent* event) {
    // Comparing addresses does not touch the event, so null or a pointer from elsewhere just
    // returns false.
    const auto at = std::find_if(events_.begin(), events_.end(), [event](const auto& e) { return e.get() == event; });
    if (at == events_.end())
        return false;
    // Nothing has been removed yet, so a refusal has nothing to undo.
    if (Refused(OnEventDeleted, *event, [] {}))
        return false;
    RemoveEvent(event);
    return true;
}

void TSchedulerStorage::RemoveEvent(TSchedulerEvent* event) {
    // A handler may have changed the list: found again by address.
    std::erase_if(events_, [event](const auto& e) { return e.get() == event; });
    Changed();
}

// The storage owns its events, so pointers to them are invalid after this call. OnEventDeleted is
// not raised.
void TSchedulerStorage::ClearEvents() {
    events_.clear();
    Changed();
}

int TSchedulerStorage::RemoveEventsIf(const std::function<bool(const TSchedulerEvent&)>& picked) {
    // Events go without asking OnEventDeleted, and listeners hear once however many were removed.
    const auto removed = std::erase_if(events_, [&picked](const auto& e) { return picked(*e); });
    if (removed > 0)
        Changed();
    return static_cast<int>(removed);
}

TSchedulerEvent* TSchedulerStorage::Event(int index) const {
    if (index < 0 || index >= EventCount())
        throw Exception(Format("Event index out of bounds (%d).", index));
    return events_[index].get();
}

TSchedulerEvent* TSchedulerStorage::FindEvent(std::int64_t id) const {
    for (const auto& event : events_)
        if (event->Id() == id)
            return event.get();
    return nullptr;
}

void TSchedulerStorage::BeginUpdate() { ++updateDepth_; }

void TSchedulerStorage::EndUpdate() {
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    if (changedInUpdate_) {
        // Cleared before the listeners run, so an update bracket opened by one of them starts
        // fresh and does not repeat this notification.
        changedInUpdate_ = false;
        NotifyListeners();
    }
}

TChangeSubscription TSchedulerStorage::ListenToChanges(std::function<void()> listener) {
    // Ids are handed out in rising order and not by position, so removing one listener leaves the
    // other subscriptions valid.
    const int id = listeners_->NextId++;
    listeners_->Entries.emplace_back(id, std::move(listener));
    return TChangeSubscription(listeners_, id);
}

void TSchedulerStorage::Refresh() { Changed(); }

void TSchedulerStorage::NotifyListeners() {
    // A listener may add or remove listeners: the list is copied first.
    const auto entries = listeners_->Entries;
    for (const auto& [id, listener] : entries)
        listener();
}

// Events are not copied. The other storage keeps its own, but their custom values are lost, even
// when both have the same fields.
void TSchedulerStorage::CopyResourcesAndSettingsTo(TSchedulerStorage& other) const {
    if (&other == this)
        return;
    other.BeginUpdate();
    other.ClearCustomFields();
    for (const TCustomFieldDef& field : fields_)
        other.AddCustomField(field.Name, field.Type);
    other.resources_ = resources_;
    other.supportsReminders_ = supportsReminders_;
    // The resources were assigned directly, so the change is reported here; the bracket merges it
    // into one notification.
    other.Changed();
    other.EndUpdate();
}

void TSchedulerStorage::Changed() {
    if (updateDepth_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    NotifyListeners();
}

bool TSchedulerStorage::Refused(const TSchedulerEventNotify& notify, TSchedulerEvent& event,
                                const std::function<void()>& undo) {
    // Without a handler every change is accepted.
    if (!notify)
        return false;
    bool handled = false;
    try {
        notify(event, handled);
    } catch (...) {
        // A handler that refuses and then throws still has its refusal carried out before the
        // exception goes on to the caller.
        if (handled)
            undo();
        throw;
    }
    if (handled)
        undo();
    return handled;
}

} // namespace torvane
