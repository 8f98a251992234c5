#include "platform/sdk/CloudSave.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <time.h>

#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DurableFile.h"
#include "platform/engine/KeptAside.h"
#include "platform/engine/ProcessState.h"
#include "platform/sdk/SdkLog.h"
#include "platform/tasks/FrameAwaitables.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Events {
    engine::Event<bool> signedInChanged;
    engine::Event<> signInFailed;
    engine::Event<const std::vector<std::string>&> newCloudValues;
    engine::Event<bool> cloudSaveComplete;
    engine::Event<> initializeComplete;
    engine::Event<bool> cloudLoadComplete;
};

// What the file "variables.json" looked like when this process last read or wrote it.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// The cloud side as this process last read or wrote it, so that a save reads the file again
// only when it may have changed under it (another install on the same cloud folder).
struct KnownSide {
    bool valid = false;
    std::string path;
    FileStamp stamp;
    timespec stampTaken{};  // the real clock when the stamp was taken
    std::string text;       // the file's bytes
    json root = json::object();
    std::map<std::string, std::string> lines;  // variable -> its lines in root.dump(2)
};

struct State {
    bool initialized = false;
    bool signedIn = false;
    bool autoCloudLoad = false;
    std::map<std::string, json> values;  // local copy
    std::set<std::string> written;       // written since the last save
    std::string folder;
    float latency = 0.f;
    bool signInSucceeds = true;
    bool saveFails = false;
    bool loadFails = false;
    int saveCount = 0;
    std::uint64_t generation = 0;  // deliveries of an earlier boot are dropped
    Events events;
    SdkLog log{"cloud-save.jsonl"};
    KnownSide known;
};

State& S() {
    static State& state = engine::ProcessState::Make<State>();
    static const bool hooked = [] {
        engine::App::AddResetHook([] {
            State& s = S();
            const std::uint64_t next = s.generation + 1;
            s.log.Close();
            s = State{};
            s.generation = next;
        });
        return true;
    }();
    (void)hooked;
    return state;
}

tasks::Task<> DeliverLater(float seconds, std::uint64_t generation, std::function<void()> action) {
    if (seconds > 0.f) co_await tasks::Delay(static_cast<int>(seconds * 1000.f), tasks::DelayType::UnscaledDeltaTime);
    else co_await tasks::NextFrame();
    if (S().generation != generation) co_return;
    action();
}

// Runs action on the frame loop after the scripted latency; never with a negative latency.
void Deliver(std::function<void()> action) {
    State& s = S();
    if (s.latency < 0.f) return;
    DeliverLater(s.latency, s.generation, std::move(action)).Forget();
}

fs::path VariablesPath() { return fs::path(CloudSave::Folder()) / "variables.json"; }
fs::path AccountPath() { return fs::path(CloudSave::Folder()) / "account.json"; }

// A copy of the unreadable file beside it, once per content; the path of the copy (or empty).
std::string KeepAside(const fs::path& path, const std::string& text) {
    // File and content -> copy, for this process.
    static auto& kept = engine::ProcessState::Make<std::map<std::string, std::string>>();
    const std::string key = path.string() + '\0' + text;
    if (auto it = kept.find(key); it != kept.end()) {
        std::error_code ec;
        if (fs::exists(it->second, ec)) return it->second;
    }
    const std::string aside = engine::AsidePath(path);
    std::error_code ec;
    fs::copy_file(path, aside, ec);
    if (ec) return {};
    kept[key] = aside;
    return aside;
}

FileStamp StampOf(const fs::path& path) {
    FileStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

timespec RealNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// File times tick coarsely: a file rewritten in place within the tick of the stamp keeps its
// times (and maybe its size). A stamp only vouches for the file once its times are clearly older
// than the moment it was taken; until then the bytes are compared.
bool Settled(const FileStamp& stamp, const timespec& taken) {
    constexpr long kMarginSeconds = 2;
    const auto older = [&](const timespec& t) { return t.tv_sec + kMarginSeconds < taken.tv_sec; };
    return older(stamp.modified) && older(stamp.changed);
}

std::string ReadText(const fs::path& path, bool& exists) {
    std::ifstream in(path, std::ios::binary);
    exists = static_cast<bool>(in);
    if (!exists) return {};
    std::stringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// value as value.dump(2) writes it at the given depth of indentation; long plain texts (the save
// blob) are copied as they stand instead of escaped byte by byte.
void AppendPretty(std::string& out, const json& value, std::size_t indent) {
    switch (value.type()) {
        case json::value_t::object:
        case json::value_t::array: {
            const bool object = value.is_object();
            if (value.empty()) {
                out += object ? "{}" : "[]";
                return;
            }
            out += object ? "{\n" : "[\n";
            bool first = true;
            for (const auto& [key, item] : value.items()) {
                if (!first) out += ",\n";
                first = false;
                out.append(indent + 2, ' ');
                if (object) {
                    AppendPretty(out, json(key), 0);
                    out += ": ";
                }
                AppendPretty(out, item, indent + 2);
            }
            out += '\n';
            out.append(indent, ' ');
            out += object ? '}' : ']';
            return;
        }
        case json::value_t::string: {
            const std::string& text = value.get_ref<const std::string&>();
            if (!engine::JsonTextIsPlain(text)) break;
            out += '"';
            out += text;
            out += '"';
            return;
        }
        default: break;
    }
    out += value.dump();
}

// The lines of one variable in the cloud side's file, as root.dump(2) writes them.
std::string EntryLines(const std::string& key, const json& entry) {
    std::string out = "  ";
    AppendPretty(out, json(key), 0);
    out += ": ";
    AppendPretty(out, entry, 2);
    return out;
}

// root.dump(2) + "\n", from the kept lines of the variables that did not change.
std::string Serialize(KnownSide& side) {
    if (side.root.empty()) return "{}\n";
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, entry] : side.root.items()) {
        auto it = side.lines.find(key);
        if (it == side.lines.end()) it = side.lines.emplace(key, EntryLines(key, entry)).first;
        if (!first) out += ",\n";
        first = false;
        out += it->second;
    }
    out += "\n}\n";
    return out;
}

// The cloud side: variable -> {"value", "writtenUtc"}; empty when there is none yet. Null when
// the file is not a JSON object (logged and copied aside once for each content).
KnownSide* ReadCloudSide() {
    KnownSide& known = S().known;
    const fs::path path = VariablesPath();
    const FileStamp stamp = StampOf(path);
    const bool samePath = known.valid && known.path == path.string();
    if (samePath && stamp == known.stamp && (!stamp.exists || Settled(stamp, known.stampTaken))) return &known;
    const timespec taken = RealNow();
    bool exists = false;
    std::string text = ReadText(path, exists);
    if (samePath && exists == known.stamp.exists && text == known.text) {
        known.stamp = stamp;
        known.stampTaken = taken;
        return &known;
    }
    known = KnownSide{};
    if (!exists) {
        known.valid = true;
        known.path = path.string();
        known.stampTaken = taken;
        return &known;
    }
    json root;
    if (!engine::ParseJsonBounded(text, root) || !root.is_object()) {
        // Said once for each content of the file: every load and save reads it again.
        static auto& reported = engine::ProcessState::Make<std::set<std::string>>();
        const std::string aside = KeepAside(path, text);
        if (!reported.insert(path.string() + '\0' + text).second) return nullptr;
        engine::Debug::LogError(
            "CloudSave: " + path.string() + " is not a JSON object; " +
            (aside.empty() ? std::string("it could not be copied aside") : "a copy was kept as " + aside) +
            ". The cloud side reads as empty and nothing is uploaded over it until it is fixed "
            "or removed");
        return nullptr;
    }
    known.valid = true;
    known.path = path.string();
    known.stamp = stamp;
    known.stampTaken = taken;
    known.text = std::move(text);
    known.root = std::move(root);
    return &known;
}

// Writes side with the given variables changed; on any failure the kept side is dropped, so the
// next save reads the file again.
bool WriteCloudSide(KnownSide& side, const std::map<std::string, json>& changed) {
    side.valid = false;
    for (const auto& [key, entry] : changed) {
        side.root[key] = entry;
        side.lines.erase(key);
    }
    std::string text = Serialize(side);
    const fs::path path = VariablesPath();
    if (!engine::WriteFileAtomically(path, text)) return false;
    // Under the cloud lock nobody else writes: the stamp is that of this content.
    side.stamp = StampOf(path);
    side.stampTaken = RealNow();
    side.text = std::move(text);
    side.valid = side.stamp.exists;
    return true;
}

// One change of the cloud side at a time across processes (two installs on one cloud): the
// variables are read again and written under the lock. Under it no write is under way, so the
// temporaries there are what killed writes left.
class CloudLock {
public:
    explicit CloudLock(bool create = true) : lock(Open(create)) {
        if (!lock.Held()) return;
        engine::RemoveKilledTemporaries(VariablesPath(), true);
        engine::RemoveKilledTemporaries(AccountPath(), true);
    }
    engine::FileLock lock;

private:
    static fs::path Open(bool create) {
        std::error_code ec;
        if (create) fs::create_directories(CloudSave::Folder(), ec);
        return fs::path(CloudSave::Folder()) / "cloud.lock";
    }
};

void LoadNow() {
    State& s = S();
    if (s.loadFails || !s.signedIn) {
        s.log.Write("load", {{"outcome", "failure"}, {"signedIn", s.signedIn}});
        s.events.cloudLoadComplete.Invoke(false);
        return;
    }
    const json cloud = [&] {
        const CloudLock held(false);  // a folder that does not exist yet is not made for a load
        const KnownSide* side = ReadCloudSide();
        return side ? side->root : json::object();
    }();
    std::vector<std::string> changed;
    std::string malformed;
    for (const auto& [key, entry] : cloud.items()) {
        if (!entry.is_object() || !entry.contains("value")) {
            malformed += (malformed.empty() ? "" : ", ") + key;
            continue;
        }
        if (s.written.count(key)) continue;
        auto it = s.values.find(key);
        if (it == s.values.end() || it->second != entry["value"]) {
            s.values[key] = entry["value"];
            changed.push_back(key);
        }
    }
    if (!malformed.empty()) {
        // Once for each content of the file; the copy keeps what the next upload writes over.
        static auto& reported = engine::ProcessState::Make<std::set<std::string>>();
        const fs::path path = VariablesPath();
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (reported.insert(path.string() + '\0' + text).second) {
            const std::string aside = KeepAside(path, text);
            engine::Debug::LogError(
                "CloudSave: " + path.string() + " has entries that are not {\"value\": ...} (" + malformed +
                "); they are left out; " +
                (aside.empty() ? std::string("it could not be copied aside") : "a copy was kept as " + aside));
        }
    }
    s.log.Write("load", {{"outcome", "success"}, {"changed", changed}});
    if (!changed.empty()) s.events.newCloudValues.Invoke(changed);
    S().events.cloudLoadComplete.Invoke(true);
}

}  // namespace

void CloudSave::Initialize(bool cloudSaveOn, bool autoSignIn, bool autoCloudLoad) {
    State& s = S();
    s.log.Write("initialize",
                {{"cloudSaveOn", cloudSaveOn}, {"autoSignIn", autoSignIn}, {"autoCloudLoad", autoCloudLoad}});
    s.autoCloudLoad = autoCloudLoad && cloudSaveOn;
    Deliver([autoSignIn] {
        State& st = S();
        st.initialized = true;
        if (autoSignIn) {
            if (CloudSave::SignedOutStart()) {
                st.log.Write("sign-in", {{"outcome", "failure"}, {"reason", "signed out"}});
                st.events.signInFailed.Invoke();
            } else if (st.signInSucceeds) {
                st.signedIn = true;
                st.log.Write("sign-in", {{"outcome", "success"}});
                st.events.signedInChanged.Invoke(true);
            } else {
                st.log.Write("sign-in", {{"outcome", "failure"}});
                st.events.signInFailed.Invoke();
            }
        }
        S().events.initializeComplete.Invoke();
        if (S().autoCloudLoad && S().signedIn) Load();
    });
}

bool CloudSave::IsInitialized() { return S().initialized; }
bool CloudSave::IsSignedIn() { return S().signedIn; }

namespace {

// A variable of the cloud side whose value its reader cannot use: said once for each content of
// the file, which is copied aside first, since the next upload writes over the entry.
void ReportRefused(std::string_view key, const std::string& problem) {
    static auto& reported = engine::ProcessState::Make<std::set<std::string>>();
    const fs::path path = VariablesPath();
    bool exists = false;
    const std::string text = ReadText(path, exists);
    if (!reported.insert(path.string() + '\0' + std::string(key) + '\0' + text).second) return;
    const std::string aside = exists ? KeepAside(path, text) : std::string();
    engine::Debug::LogError(
        "CloudSave: " + path.string() + problem + "; " +
        (aside.empty() ? std::string("it could not be copied aside") : "a copy was kept as " + aside));
}

// A value not of the kind its reader asks for reads as the fallback.
void ReportWrongType(std::string_view key, const json& value, std::string_view wanted, const std::string& fallback) {
    std::string shown = value.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    ReportRefused(key, " holds " + shown + " for \"" + std::string(key) + "\", not " + std::string(wanted) +
                           "; it reads as " + fallback);
}

// A whole number an int64 holds.
bool IsWholeNumber(const json& value) {
    return value.is_number_integer() &&
           (!value.is_number_unsigned() ||
            value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
}

}  // namespace

std::string CloudSave::GetString(std::string_view key, std::string_view defaultValue) {
    const State& s = S();
    auto it = s.values.find(std::string(key));
    if (it == s.values.end()) return std::string(defaultValue);
    if (!it->second.is_string()) {
        ReportWrongType(key, it->second, "a text", json(std::string(defaultValue)).dump());
        return std::string(defaultValue);
    }
    return it->second.get<std::string>();
}

std::int64_t CloudSave::GetInt(std::string_view key, std::int64_t defaultValue) {
    const State& s = S();
    auto it = s.values.find(std::string(key));
    if (it == s.values.end()) return defaultValue;
    if (!IsWholeNumber(it->second)) {
        ReportWrongType(key, it->second, "a whole number", std::to_string(defaultValue));
        return defaultValue;
    }
    return it->second.get<std::int64_t>();
}

std::int64_t CloudSave::GetInt(std::string_view key, std::int64_t defaultValue, std::int64_t least, std::int64_t most) {
    const State& s = S();
    auto it = s.values.find(std::string(key));
    if (it == s.values.end() || !IsWholeNumber(it->second)) return GetInt(key, defaultValue);
    const std::int64_t value = it->second.get<std::int64_t>();
    if (value >= least && value <= most) return value;
    const std::int64_t nearer = value < least ? least : most;
    ReportWrongType(key, it->second, "a whole number from " + std::to_string(least) + " to " + std::to_string(most),
                    std::to_string(nearer));
    return nearer;
}

void CloudSave::RefuseValue(std::string_view key, std::string_view why) {
    ReportRefused(key, " holds a \"" + std::string(key) + "\" that cannot be used (" + std::string(why) + ")");
}

void CloudSave::SetString(std::string_view key, std::string_view value) {
    State& s = S();
    s.values[std::string(key)] = std::string(value);
    s.written.insert(std::string(key));
}

void CloudSave::SetInt(std::string_view key, std::int64_t value) {
    State& s = S();
    s.values[std::string(key)] = value;
    s.written.insert(std::string(key));
}

namespace {

void CommitSave() {
    State& st = S();
    bool ok = st.signedIn && !st.saveFails;
    if (ok) {
        const CloudLock held;
        KnownSide* side = ReadCloudSide();
        ok = side != nullptr;
        if (ok) {
            const std::string now = engine::DateTime::UtcNow().ToIsoString();
            std::map<std::string, json> changed;
            for (const std::string& key : st.written) changed[key] = {{"value", st.values[key]}, {"writtenUtc", now}};
            ok = WriteCloudSide(*side, changed);
        }
    }
    if (ok) {
        st.written.clear();
        ++st.saveCount;
    }
    st.log.Write("save", {{"outcome", ok ? "success" : "failure"}, {"signedIn", st.signedIn}});
    st.events.cloudSaveComplete.Invoke(ok);
}

}  // namespace

void CloudSave::Save() {
    State& s = S();
    s.log.Write("save-requested", {{"keys", std::vector<std::string>(s.written.begin(), s.written.end())}});
    Deliver([] { CommitSave(); });
}

void CloudSave::SaveNow() {
    State& s = S();
    s.log.Write("save-requested",
                {{"keys", std::vector<std::string>(s.written.begin(), s.written.end())}, {"now", true}});
    if (s.latency < 0.f) return;
    CommitSave();
}

void CloudSave::Load() {
    S().log.Write("load-requested", json::object());
    Deliver([] { LoadNow(); });
}

engine::Event<bool>& CloudSave::SignedInChanged() { return S().events.signedInChanged; }
engine::Event<>& CloudSave::SignInFailed() { return S().events.signInFailed; }
engine::Event<const std::vector<std::string>&>& CloudSave::NewCloudValues() { return S().events.newCloudValues; }
engine::Event<bool>& CloudSave::CloudSaveComplete() { return S().events.cloudSaveComplete; }
engine::Event<>& CloudSave::InitializeComplete() { return S().events.initializeComplete; }
engine::Event<bool>& CloudSave::CloudLoadComplete() { return S().events.cloudLoadComplete; }

std::string CloudSave::Folder() {
    const State& s = S();
    if (!s.folder.empty()) return s.folder;
    return (fs::path(engine::Application::persistentDataPath()) / "cloud").string();
}

void CloudSave::SetFolder(std::string folder) { S().folder = std::move(folder); }
void CloudSave::SetLatency(float seconds) { S().latency = seconds; }
void CloudSave::SetSignInSucceeds(bool succeeds) { S().signInSucceeds = succeeds; }
void CloudSave::SetSaveFails(bool fails) { S().saveFails = fails; }
void CloudSave::SetLoadFails(bool fails) { S().loadFails = fails; }

void CloudSave::SetSignedIn(bool signedIn) {
    State& s = S();
    if (s.signedIn == signedIn) return;
    s.signedIn = signedIn;
    s.log.Write("signed-in-changed", {{"signedIn", signedIn}});
    s.events.signedInChanged.Invoke(signedIn);
}

int CloudSave::SaveCount() { return S().saveCount; }

bool CloudSave::SignedOutStart() {
    const fs::path path = AccountPath();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    json root;
    if (engine::ParseJsonBounded(text.str(), root) && root.is_object()) {
        const auto it = root.find("signedOutStart");
        if (it != root.end() && it->is_boolean()) return it->get<bool>();
    }
    // Nothing says which way the account was left: it starts signed out, so that nothing syncs
    // with a cloud side the player may not have chosen.
    const std::string aside = KeepAside(path, text.str());
    engine::Debug::LogError(
        "CloudSave: the account file " + path.string() +
        " is not valid (it holds {\"signedOutStart\": true or false}); the account starts "
        "signed out; " +
        (aside.empty() ? std::string("it could not be copied aside") : "a copy was kept as " + aside));
    return true;
}

bool CloudSave::SetSignedOutStart(bool signedOut) {
    std::string error;
    const CloudLock held;
    const bool written =
        engine::WriteFileAtomically(AccountPath(), json{{"signedOutStart", signedOut}}.dump(2) + "\n", &error);
    S().log.Write("account", {{"signedOutStart", signedOut}});
    if (!written) {
        engine::Debug::LogError("CloudSave: could not write " + AccountPath().string() + ": " + error);
        return false;
    }
    return true;
}

}  // namespace sdk
