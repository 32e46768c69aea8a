/*
 * Starts one headless game, runs it to the first frame of its game scene, and then forks a child
 * for each try. The child plays the script on its copy of the game and sends a line of JSON back
 * through a pipe; the parent reads it, waits for the child and fills in the outcome. The parent's
 * game takes no further frames after the constructor, which is what gives each try the same
 * starting state.
 */
#include "tools/levelcheck/TryRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "app/Game.h"
#include "app/InputScript.h"
#include "app/RunRecord.h"
#include "app/ScriptPlayer.h"
#include "engine/core/DataError.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"

namespace {
// The splash hands over within a few seconds; a game scene that never comes is an error.
constexpr double kMaxStartSeconds = 30.0;
// Share of the screen's height kept clear of strokes at the top (ink bar,
// level number) and at the bottom (progress).
constexpr float kTopBand = 0.10f;
constexpr float kBottomBand = 0.05f;
// Share of the screen's width kept clear at the left and right edges.
constexpr float kSideBand = 0.03f;

// Follows the ray through a pixel to where z is 0: from height 10 with a direction of -1 in z, t
// is 10. A ray almost parallel to the plane would divide by nearly nothing, so it falls back to
// its origin.
glm::vec2 OnPlane(const engine::Camera& camera, glm::vec2 pixels) {
    const engine::Ray ray = camera.ScreenPointToRay(pixels);
    const float t = std::abs(ray.direction.z) > 1e-6f ? -ray.origin.z / ray.direction.z : 0.0f;
    const glm::vec3 p = ray.origin + t * ray.direction;
    return {p.x, p.y};
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A write to a pipe may take only part of the text, so the loop carries on from what was
        // accepted.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

TryRunner::TryRunner(const std::string& edition, int level, double frameDt) : frameDt_(frameDt) {
    std::string pattern = (std::filesystem::temp_directory_path() / "headway-levelcheck-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the folder's path can be taken from it
    // only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
    dataDir_ = pattern;

    Options options;
    options.headless = true;
    options.edition = edition;
    options.dataDir = dataDir_;
    options.level = level;
    options.frameDt = frameDt;
    // As a headless run with a summary: every event kept, the console held back.
    record_ = std::make_unique<RunRecord>(true);
    record_->HoldConsole();
    settingsReader_ = std::make_unique<engine::NullRenderer>();
    try {
        game_ = std::make_unique<Game>(options);
    } catch (const engine::DataError& e) {
        throw std::runtime_error(e.what());
    }
    // The runtime gets a plain pointer while this class keeps ownership, so the reader has to
    // outlive the game.
    game_->runtime().AddSystem(settingsReader_.get());
    // Counts game time, not clock time: at 60 frames a second the limit is about 1800 frames.
    for (double t = 0.0; !record_->SceneTime(); t += frameDt_) {
        if (t > kMaxStartSeconds || game_->runtime().quitRequested())
            throw std::runtime_error("the game scene did not start");
        try {
            game_->Frame(frameDt_);
        } catch (const engine::DataError& e) {
            throw std::runtime_error(e.what());
        }
        record_->AfterFrame(game_->runtime());
    }
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) throw std::runtime_error("the game scene has no main camera");
    const glm::vec2 screen = camera->screenSize();
    const glm::vec2 a = OnPlane(*camera, {screen.x * kSideBand, screen.y * kTopBand});
    const glm::vec2 b = OnPlane(*camera, {screen.x * (1.0f - kSideBand), screen.y * (1.0f - kBottomBand)});
    // The two corners are sorted per axis, because a screen's y can run against the world's y and
    // min must hold the smaller values.
    area_ = {glm::min(a, b), glm::max(a, b)};
}

TryRunner::~TryRunner() {
    // The game goes first, since its runtime still points to the settings reader. The folder goes
    // last, and the error code overload keeps a failed removal from throwing out of the
    // destructor.
    game_.reset();
    settingsReader_.reset();
    record_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

TryOutcome TryRunner::Run(const Try& t) {
    TryOutcome out;
    out.name = t.name;
    out.family = t.family;
    out.startTime = t.startTime;
    out.script = t.script;
    // Stands until a complete reply has been read, so each early return below reports a crash.
    out.result = "crashed";

    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe");
    // Output still buffered here would be copied into the child and could appear twice.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        close(fds[0]);
        int code = 0;
        try {
            ScriptPlayer player(InputScript::Parse(t.script.dump(), t.name, frameDt_));
            // The small subtraction absorbs rounding in the division: 12.65 s at 60 frames a
            // second is 759 frames, even if the quotient comes out a hair above.
            const auto frames = static_cast<long long>(std::ceil(t.seconds / frameDt_ - 1e-9));
            for (long long i = 0; i < frames && !record_->result() && !game_->runtime().quitRequested(); ++i) {
                // Input goes in before the frame that must see it, and the record looks at the
                // runtime after that frame; the loop tests the result next, so a decided try stops
                // early.
                player.BeforeFrame(game_->input(), frameDt_, record_->SceneTime());
                game_->Frame(frameDt_);
                record_->AfterFrame(game_->runtime());
            }
            const nlohmann::json s = record_->Summary();
            // Time and ink may be something other than numbers, so they get defaults and the
            // parent can read them as doubles.
            const nlohmann::json line = {{"result", s["result"]},
                                         {"time", s["time"].is_number() ? s["time"].get<double>() : 0.0},
                                         {"stars", s["stars"]},
                                         {"inkLeft", s["inkLeft"].is_number() ? s["inkLeft"].get<double>() : 1.0},
                                         {"log", s["log"].size()}};
            if (!WriteAll(fds[1], line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) code = 3;
        } catch (const std::exception& e) {
            // This reply has no "result", and the exit code is not 0 either, so the parent reports
            // the try as crashed.
            WriteAll(fds[1], nlohmann::json({{"error", e.what()}}).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            code = 4;
        }
        close(fds[1]);
        // Straight out: the copy's game must not tear down (and save) as the checker's own would.
        _exit(code);
    }
    // While the parent held its own write end open, read would never report the end of the data.
    close(fds[1]);
    std::string text;
    char buf[4096];
    // Reads to the end before waiting: a child blocked on a full pipe would never exit if the
    // parent waited first.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Covers a child killed by a signal, one that reported an error and one that sent nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return out;
    // With exceptions turned off, a broken reply comes back as a discarded value and counts as a
    // crash.
    const auto line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.contains("result")) return out;
    out.result = line["result"].get<std::string>();
    out.time = line["time"].get<double>();
    out.stars = line["stars"].get<int>();
    out.inkLeft = line["inkLeft"].get<double>();
    out.logLines = line["log"].get<size_t>();
    return out;
}
