/*
 * Tracks the vehicles of a run in three lists and keeps two of them in the registry. A selection
 * enters through AddToHistory, which feeds the in-memory history and the recent list; AddFavorite
 * feeds the third. Both reach a method that writes the whole list at once, provided it was read
 * before and Writable agrees. LoadRecentVehicles therefore has to come before the first selection,
 * or that selection is not stored at once and a later load may drop it.
 */
#include "VehicleHistory.h"

#include "app/core/ApplicationUi.h"
#include "app/core/VehicleSelectionListeners.h"
#include "app/core/dmApplication.h"
#include "guide/core/hvVehicleFavorites.h"
#include "platform/Registry.h"
#include "platform/SysUtils.h"
#include "utils/kbxHistory.h"
#include "utils/kbxRegFuncs.h"

namespace torvane {

namespace {

constexpr std::size_t kMaxRecentVehicles = 20;

// Reads the whole text as a signed 32-bit number and leaves value alone on failure. Empty text, a
// lone sign, blanks and other characters are refused, so "12a" fails instead of giving 12.
bool ParseDecimal(const std::string& text, std::int32_t& value) {
    if (text.empty())
        return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i >= text.size())
        return false;
    std::int64_t result = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        result = result * 10 + (text[i] - '0');
        // Checked after each digit, so the 64-bit result cannot overflow however long the text is.
        // 2147483648 passes here because "-2147483648" is valid; without the minus sign the range
        // check below refuses it.
        if (result > 2147483648LL)
            return false;
    }
    if (negative)
        result = -result;
    if (result > 2147483647LL || result < -2147483648LL)
        return false;
    value = static_cast<std::int32_t>(result);
    return true;
}

} // namespace

TVehicleHistory::TVehicleHistory(IApplicationUi& ui) : ui_(ui) {}

TVehicleHistory::~TVehicleHistory() = default;

TkbxHistory* TVehicleHistory::GetHistory() {
    if (!history_)
        history_ = std::make_unique<TkbxHistory>();
    return history_.get();
}

ThvVehicleFavoriteList* TVehicleHistory::GetFavorites() {
    if (!favorites_) {
        // Kept only once loaded: a list whose load failed is never saved
        // over the stored favourites.
        auto favorites = std::make_unique<ThvVehicleFavoriteList>();
        favorites->SetRootKey(HKEY_CURRENT_USER);
        favorites->SetKeyPath(kFavoritesKey);
        favorites->Load();
        favorites_ = std::move(favorites);
    }
    return favorites_.get();
}

// --- recent vehicles --------------------------------------------------------------------

void TVehicleHistory::LoadRecentVehicles() {
    // A missing key is an empty list, read.
    recentLoaded_ = true;
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey(std::string("\\") + kRecentVehiclesKey, false))
        return;
    const std::vector<std::string> names = registry.GetValueNames();
    // Cleared only once the key is open, so without a key the list in memory stays as it was.
    recentVehicles_.clear();
    for (const std::string& name : names) {
        std::int32_t id = 0;
        if (!ParseDecimal(name, id))
            continue; // never written by the program
        recentVehicles_.push_back({ReadStringDef(registry, name, ""), id});
    }
}

void TVehicleHistory::SaveRecentVehicles() {
    // All of it or none: a program ended meanwhile keeps the list before.
    registry_store::TTransaction transaction;
    TRegistry registry(HKEY_CURRENT_USER);
    // The key goes first, because writing alone would leave the values of vehicles that have
    // dropped out of the list.
    registry.DeleteKey(std::string("\\") + kRecentVehiclesKey);
    if (!registry.OpenKey(std::string("\\") + kRecentVehiclesKey, true))
        return;
    // The id is the value name, so two entries with one id and different titles leave a single
    // value holding the later title.
    for (const TRecentVehicle& vehicle : recentVehicles_)
        registry.WriteString(std::to_string(vehicle.VehicleId), vehicle.Title);
    transaction.Commit();
}

void TVehicleHistory::RecentVehiclesChanged() {
    if (recentLoaded_ && (!Writable || Writable()))
        SaveRecentVehicles();
}

void TVehicleHistory::FavoritesChanged() {
    if (favorites_ && (!Writable || Writable()))
        favorites_->Save();
}

// --- history and favourites ---------------------------------------------------------------

std::int32_t TVehicleHistory::AddToHistory(std::int32_t VehicleId, const std::string& Title) {
    TkbxHistory* history = GetHistory();
    std::int32_t result = -1;
    // Only the current item is compared, so a vehicle met earlier in the history can be added
    // again. An index outside the list counts as no current item.
    const bool sameAsCurrent = history->Count() > 0 && history->ItemIndex() >= 0 &&
                               history->ItemIndex() < history->Count() &&
                               history->Items(history->ItemIndex())->Data() == VehicleId;
    if (!sameAsCurrent) {
        THistoryItem* item = history->Add();
        item->SetCaption(Title);
        item->SetData(VehicleId);
        result = history->Count() - 1;
    }
    // Matched by title, not by id: an entry with the same title gives way even if its id differs,
    // and the new id takes its place.
    for (auto it = recentVehicles_.begin(); it != recentVehicles_.end(); ++it)
        if (SameTextAscii(it->Title, Title)) {
            recentVehicles_.erase(it);
            break;
        }
    recentVehicles_.push_back({Title, VehicleId});
    // The oldest entries stand at the front: with 20 present the push makes 21 and the first one
    // goes. A longer stored list is cut down here too.
    while (recentVehicles_.size() > kMaxRecentVehicles)
        recentVehicles_.erase(recentVehicles_.begin());
    RecentVehiclesChanged();
    return result;
}

void TVehicleHistory::AddFavorite(std::int32_t VehicleId, const std::string& Name,
                                  const std::function<bool(std::string& name)>& AskName) {
    ThvVehicleFavoriteList* favorites = GetFavorites();
    const std::int32_t existing = favorites->IndexOfVehicleId(VehicleId);
    if (existing >= 0) {
        // Quotes the name with inner apostrophes doubled, so Mom's car is shown as 'Mom''s car'.
        std::string quoted = "'";
        for (char c : favorites->GetItem(existing)->Name()) {
            quoted += c;
            if (c == '\'')
                quoted += '\'';
        }
        quoted += "'";
        ui_.ShowMessage("The selected vehicle is already in your favorites as\r\n" + quoted,
                        TUiMessageKind::Information);
        return;
    }
    // AskName edits this copy, so the checks below see what the user entered, not the suggestion.
    std::string favoriteName = Name;
    if (!AskName || !AskName(favoriteName))
        return;
    // The registry keeps one value of two names that differ only in case.
    if (favorites->IndexOfName(favoriteName) >= 0) {
        ui_.ShowMessage(Format(kDuplicateFavoriteNameText, favoriteName.c_str()), TUiMessageKind::Warning);
        return;
    }
    ThvVehicleFavorite* favorite = favorites->Add();
    favorite->SetVehicleId(VehicleId);
    favorite->SetName(favoriteName);
    // Saved before the listeners are told, so that one that raises does not cost the stored
    // favourite.
    FavoritesChanged();
    for (const TVehicleSelectionListener& listener : ContributedVehicleSelectionListeners())
        if (listener.FavoriteAdded)
            listener.FavoriteAdded(*favorite);
}

} // namespace torvane
