// The persistent key-value settings (int, float, string): one JSON file, "PlayerPrefs.json", in
// the data folder. Loaded on first access for a folder and written atomically by Save().
#pragma once
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    // A key holds one type at a time; reading it as another type gives the default.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file if anything changed since the last load or save. False (with an error
    // logged) when the folder cannot be written; the settings stay in memory for the next try.
    static bool Save();

    static std::string FilePath();  // PlayerPrefs.json in the current data folder
    // True when the current folder's file was there but could not be read, so the settings
    // started empty (the file was kept aside).
    static bool StartedEmptyFromUnreadableFile();
    // True when the current folder had no file when the settings were first read.
    static bool StartedWithoutFile();
};

}  // namespace engine
