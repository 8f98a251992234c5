// The cloud key-value save stand-in, tied to a simulated platform account. The cloud side is the
// folder "cloud" inside the data folder (settable), holding "variables.json": each
// variable with its value and the UTC time of its latest write, so copying that folder to another
// data folder's side plays a second device of the same account. Reads and writes go to a local
// copy; Save() sends the written variables, Load() (and the automatic load at start) brings the
// cloud side in. Every event is delivered on the frame loop, after the scripted latency, and
// every request is logged to "<data folder>/sdk/cloud-save.jsonl". A "variables.json" that is not
// a JSON object reads as empty, is copied aside once ("variables.json.corrupt-<UTC stamp>") and
// fails every save until it is fixed or removed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"

namespace sdk {

class CloudSave {
public:
    static void Initialize(bool cloudSaveOn, bool autoSignIn, bool autoCloudLoad);
    static bool IsInitialized();
    static bool IsSignedIn();

    // Local copy of the variables; unknown keys give the default, and so do values of another
    // type, with a logged error (the cloud side's file is copied aside first).
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static std::int64_t GetInt(std::string_view key, std::int64_t defaultValue);
    // The same for a number that must lie from least to most: one outside reads as the nearer
    // bound, with a logged error and the cloud side's file copied aside.
    static std::int64_t GetInt(std::string_view key, std::int64_t defaultValue, std::int64_t least, std::int64_t most);
    // Says that the variable's value could not be used (why), with a logged error and the cloud
    // side's file copied aside, once for each content of that file.
    static void RefuseValue(std::string_view key, std::string_view why);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, std::int64_t value);

    // Sends the variables written since the last save; CloudSaveComplete(success) follows.
    static void Save();
    // The same, done before it returns (the app is about to exit): CloudSaveComplete is raised
    // inside the call. A cloud scripted never to answer does not answer this either.
    static void SaveNow();
    // Reads the cloud side; NewCloudValues(changed keys) when any changed, then CloudLoadComplete.
    static void Load();

    // Events (main thread).
    static engine::Event<bool>& SignedInChanged();
    static engine::Event<>& SignInFailed();
    static engine::Event<const std::vector<std::string>&>& NewCloudValues();
    static engine::Event<bool>& CloudSaveComplete();
    static engine::Event<>& InitializeComplete();
    static engine::Event<bool>& CloudLoadComplete();

    // The cloud folder: "<data folder>/cloud" unless set (empty goes back to that).
    static std::string Folder();
    static void SetFolder(std::string folder);

    // Scripting for tests: seconds of unscaled time before each answer (negative: never), whether
    // sign-in succeeds, and failures of the next saves and loads.
    static void SetLatency(float seconds);
    static void SetSignInSucceeds(bool succeeds);
    static void SetSaveFails(bool fails);
    static void SetLoadFails(bool fails);
    // Signs the player out or in while running (raises SignedInChanged).
    static void SetSignedIn(bool signedIn);
    static int SaveCount();  // saves that reached the cloud side

    // The simulated account, kept in "account.json" of the cloud folder so that it holds over
    // restarts: with a signed-out start the automatic sign-in at start fails (SignInFailed) and
    // the player stays signed out. False when the file is missing; true, with a logged error and
    // the file copied aside, when it does not hold a true or false "signedOutStart". The setter
    // reports whether the file was written.
    static bool SignedOutStart();
    static bool SetSignedOutStart(bool signedOut);
};

}  // namespace sdk
