// The vexa sub-commands. Each returns the process exit code: 0 on success, 1 when the command
// ran and found problems, 2 on bad usage or an environment it cannot work in.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vexa::app {

using Args = std::vector<std::string>;  // the arguments after the sub-command's name

int RunPlay(const Args& args);   // PlayCommand.cpp
int RunDb(const Args& args);     // DbCommand.cpp
int RunDebug(const Args& args);  // DebugCommand.cpp

// Runs a debug option by name as the panel does, then `settle`: the frames in which what it
// asked for is carried out (a cloud write lands a frame later). False when there is no such
// option (`message` says so); an option the game refuses, then or in those frames, logs an
// error, which comes back in `refusal`.
bool RunDebugOption(const std::string& name, std::string* message, std::string* refusal,
                    const std::function<void()>& settle);  // DebugCommand.cpp

// The text of vexa --help.
const char* MainUsage();  // Usage.cpp

}  // namespace vexa::app
