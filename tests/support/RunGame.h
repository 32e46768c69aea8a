#pragma once
// Runs the headway binary as a player would, and reads what it printed.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    nlohmann::json Summary() const { return nlohmann::json::parse(out); }
};

inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// For a run that opens an OpenGL context (a window, a headless screenshot):
// Mesa's GL driver leaves blocks to its own globals once it is unloaded at
// exit, and LeakSanitizer reports them with nameless frames that no
// suppression can match (see tests/engine/render/GlDriverPin.h). Such runs
// turn leak reports off; use-after-free and the other address errors are
// still reported.
inline constexpr const char* kGlRunAsanOptions = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0";

// Runs `program` with `args`, standard error into `errFile`. `launcher`: words
// run before the program, such as {"env", "NAME=value", "timeout", "60"}.
inline GameRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& errFile,
                          const std::vector<std::string>& launcher = {}) {
    std::string cmd;
    for (const auto& w : launcher) cmd += ShellQuote(w) + ' ';
    cmd += ShellQuote(program);
    for (const auto& a : args) {
        cmd += ' ';
        cmd += ShellQuote(a);
    }
    cmd += " 2>";
    cmd += ShellQuote(errFile);
    GameRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* e = fopen(errFile.c_str(), "rb")) {
        while ((n = fread(buf.data(), 1, buf.size(), e)) > 0) run.err.append(buf.data(), n);
        fclose(e);
    }
    return run;
}

// The game itself.
inline GameRun RunGame(const std::vector<std::string>& args, const std::string& errFile,
                       const std::vector<std::string>& launcher = {}) {
    return RunProgram(HEADWAY_BINARY, args, errFile, launcher);
}

// A headless run that plays `script` (written into `folder`) for `seconds` of
// game time, with its settings in `folder`/data and `extra` arguments after
// the rest; its summary, or an empty object (and a failed expectation) when
// the run does not exit cleanly.
inline nlohmann::json RunScripted(const std::filesystem::path& folder, const nlohmann::json& script, double seconds,
                                  const std::vector<std::string>& extra = {}) {
    const std::string input = (folder / "input.json").string();
    if (FILE* f = fopen(input.c_str(), "wb")) {
        const std::string text = script.dump();
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    std::vector<std::string> args{"--headless", "--data-dir", (folder / "data").string(), "--input", input,
                                  "--seconds", std::to_string(seconds), "--summary", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto run = RunGame(args, (folder / "stderr.txt").string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0 ? run.Summary() : nlohmann::json::object();
}
