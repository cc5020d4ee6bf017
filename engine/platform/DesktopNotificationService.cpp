/*
 * Keeps a time-ordered list of notifications in memory and mirrors it to a JSON file. The
 * constructor loads the file and then drops entries that are already due; Schedule and Pending
 * drop due entries before doing their own work. There is no timer, so a delivery is noticed only
 * at one of those calls. Changes go through Persist, whose failure is logged while the list in
 * memory stays usable.
 */
#include "engine/platform/DesktopNotificationService.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SafeFile.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::json;
using std::chrono::system_clock;

namespace {

constexpr int FormatVersion = 1;

// Fractions of a millisecond are cut off, so a time read back from the file can differ slightly
// from the one first scheduled.
std::int64_t ToMillis(system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

system_clock::time_point FromMillis(std::int64_t ms) {
    return system_clock::time_point(
        std::chrono::duration_cast<system_clock::duration>(std::chrono::milliseconds(ms)));
}

json ToJson(const LocalNotification& n) {
    return {{"id", n.id},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"tint", {n.tint.r, n.tint.g, n.tint.b, n.tint.a}},
            {"fireTime", ToMillis(n.fireTime)}};
}

// Throws json exceptions on a wrong shape; the caller treats the whole file as unusable.
LocalNotification FromJson(const json& j) {
    LocalNotification n;
    n.id = j.at("id").get<int>();
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.smallIcon = j.at("smallIcon").get<std::string>();
    n.largeIcon = j.at("largeIcon").get<std::string>();
    const auto& t = j.at("tint");
    // The size is checked first because indexing a const JSON array past its end is undefined and
    // would not throw.
    if (!t.is_array() || t.size() != 4) {
        throw std::runtime_error("tint must be [r, g, b, a]");
    }
    n.tint = {t[0].get<float>(), t[1].get<float>(), t[2].get<float>(), t[3].get<float>()};
    n.fireTime = FromMillis(j.at("fireTime").get<std::int64_t>());
    return n;
}

}  // namespace

DesktopNotificationService::DesktopNotificationService(fs::path dataDir, Clock now)
    : _dir(std::move(dataDir)), _file(_dir / "notifications.json"), _now(std::move(now)) {
    // The clock must be set before DropDelivered calls it, since calling an empty std::function
    // throws.
    if (!_now) {
        _now = [] { return system_clock::now(); };
    }
    Load();
    DropDelivered();
}

void DesktopNotificationService::Load() {
    if (_dir.empty()) {
        return;  // Persist says why
    }
    // The lambda builds the list and the next id in locals and assigns the members last, so an
    // exception at a bad entry leaves the members as they were.
    _writable = SafeFile::ReadState(
        _file, "notifications", "the schedule starts empty", [&](const std::string& text) {
            const json doc = json::parse(text);
            if (!doc.is_object() || doc.at("version").get<int>() != FormatVersion) {
                throw std::runtime_error("not a notification schedule of version 1");
            }
            std::vector<LocalNotification> pending;
            for (const auto& e : doc.at("pending")) {
                pending.push_back(FromJson(e));
            }
            // The stored counter is raised above the loaded ids so that a new id cannot repeat a
            // pending one. With a stored 3 and pending ids 2 and 7, it becomes 8.
            int nextId = std::max(1, doc.at("nextId").get<int>());
            for (const auto& n : pending) {
                nextId = std::max(nextId, n.id + 1);
            }
            _pending = std::move(pending);
            _nextId = nextId;
            return std::string();
        });
    // The order in the file is not relied on: Schedule's binary search needs a sorted list.
    // Entries with equal times keep their file order.
    std::stable_sort(_pending.begin(), _pending.end(),
                     [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
}

bool DesktopNotificationService::Persist() {
    if (!_writable) {
        log::Warn("notifications: not saved ({} could not be read earlier)", _file.string());
        return false;
    }
    std::string error;
    if (!DataDirectory::Ensure(_dir, error)) {
        log::Warn("notifications: not saved: {}", error);
        return false;
    }
    json doc = {{"version", FormatVersion}, {"nextId", _nextId}, {"pending", json::array()}};
    for (const auto& n : _pending) {
        doc["pending"].push_back(ToJson(n));
    }
    if (!SafeFile::WriteAtomically(_file, doc.dump(2), error)) {
        log::Warn("notifications: not saved: {}", error);
        return false;
    }
    return true;
}

void DesktopNotificationService::DropDelivered() {
    const auto now = _now();
    const auto before = _pending.size();
    // One reading of the clock serves the whole pass, and an entry due exactly now counts as
    // delivered. The file is rewritten only if something left the list.
    std::erase_if(_pending, [&](const LocalNotification& n) {
        if (n.fireTime > now) {
            return false;
        }
        log::Info("notification delivered: {}", n.title);
        return true;
    });
    if (_pending.size() != before) {
        Persist();
    }
}

int DesktopNotificationService::Schedule(const NotificationRequest& r) {
    DropDelivered();
    LocalNotification n;
    n.id = _nextId++;
    n.title = r.title;
    n.text = r.text;
    n.smallIcon = r.smallIcon;
    n.largeIcon = r.largeIcon;
    n.tint = r.tint;
    // A negative delay is treated as zero, so -5 seconds gives a fire time of now. Such an entry
    // still enters the list and leaves at the next call that drops due ones.
    const auto delay = r.delay.count() > 0 ? r.delay : std::chrono::duration<double>(0);
    n.fireTime = _now() + std::chrono::duration_cast<system_clock::duration>(delay);
    // upper_bound puts the new entry after those with the same time. With times 10, 20, 20, 30, a
    // new 20 lands just before the 30.
    const auto at = std::upper_bound(_pending.begin(), _pending.end(), n.fireTime,
                                     [](auto t, const LocalNotification& e) { return t < e.fireTime; });
    _pending.insert(at, std::move(n));
    Persist();
    return _nextId - 1;
}

void DesktopNotificationService::CancelAll() {
    // Noted before clearing, so cancelling an empty schedule writes nothing. The id counter is
    // kept, so cancelled ids are not handed out again.
    const bool had = !_pending.empty();
    _pending.clear();
    if (had) {
        Persist();
    }
}

std::vector<LocalNotification> DesktopNotificationService::Pending() {
    DropDelivered();
    return _pending;
}

}  // namespace engine
