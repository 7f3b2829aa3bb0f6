// The environment a benchmark gives the whole programs it starts: its own, with Qt's offscreen
// platform and the scratch folder as the temporary folder and the runtime folder (scratch/runtime).
#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

inline std::vector<std::string> program_environment(const std::filesystem::path& scratch) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 && std::strncmp(*e, "TMPDIR=", 7) != 0 &&
            std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0)
            env.emplace_back(*e);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("TMPDIR=" + scratch.string());
    env.push_back("XDG_RUNTIME_DIR=" + (scratch / "runtime").string());
    return env;
}
