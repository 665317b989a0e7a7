// The key-value preference store (integers, strings, bools). Backed by <data-dir>/prefs.json,
// written atomically in the background after every frame that changed it, at once in the
// background on SaveInBackground(), and in place on Save(); without a file (tests) it lives in
// memory only. A write that fails is logged once per streak of failures and retried by the frame
// flush after 1 s, 2 s, 4 s ... up to a minute.
#pragma once

#include <functional>
#include <string>

namespace Engine {

class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static void SetBool(const std::string& key, bool value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file now when something changed, even while the frame flush waits to retry;
    // a background write under way lands first.
    static void Save();
    // Starts writing what changed now, in the background (right after a write under way), and
    // runs `whenSaved` on the main loop once that write has concluded (written, or failed and
    // logged with its retries to come, as with Save()): at the end of the frame it lands in, or
    // at once when nothing is left to write. What may only happen once a change
    // is on disk, such as reporting the progress it records, goes in `whenSaved`.
    static void SaveInBackground(std::function<void()> whenSaved = {});

    // Loads and from then on writes this file. A file that does not parse is kept aside as
    // "<file>.corrupt" with an error line, and the store starts empty.
    static void UseFile(const std::string& path);
    // Forgets the file and every value (tests).
    static void UseMemory();
    // Whether some change has not reached the file; waits for a background write under way.
    static bool Dirty();
};

}  // namespace Engine
