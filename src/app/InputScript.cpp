/*
 * Turns the JSON text of an input script into one flat list of timed actions. Parse takes the
 * events one by one, reads time and finger before the type because a stroke needs both, then
 * appends one action, or a whole run of them when ExpandStroke handles a stroke. The first bad
 * event gives up the whole script with a DataError, so a caller gets no half-read list. Sorting
 * comes last, which lets the events stand in any order in the file.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Serial.h"

namespace {
using Action = InputScript::Action;

// Fills at most one of the action's two positions. With required false and neither key present,
// both stay empty and the event is still accepted, as for an "up".
void ReadPosition(const engine::Json& e, Action& a, engine::LoadContext& c, bool required) {
    const bool hasWorld = e.contains("world"), hasScreen = e.contains("screen");
    if (hasWorld && hasScreen) c.Fail("give either \"world\" or \"screen\", not both");
    if (hasWorld) {
        glm::vec2 p;
        engine::LoadContext::Scope s(c, "world");
        engine::Read(e["world"], p, c);
        a.world = p;
    } else if (hasScreen) {
        glm::vec2 p;
        engine::LoadContext::Scope s(c, "screen");
        engine::Read(e["screen"], p, c);
        a.screen = p;
    } else if (required) {
        c.Fail("needs a position: \"world\" [x, y] or \"screen\" [x, y]");
    }
}

// Appends a down at t, one move per step and an up at t + duration, all with the same finger and
// with times that never go backwards.
void ExpandStroke(const engine::Json& e, double t, int finger, double step, engine::LoadContext& c,
                  std::vector<Action>& out) {
    std::vector<glm::vec2> points;
    {
        engine::LoadContext::Scope s(c, "world");
        if (!e.contains("world")) c.Fail("a stroke needs its \"world\" points");
        engine::Read(e["world"], points, c);
    }
    if (points.size() < 2) {
        engine::LoadContext::Scope s(c, "world");
        c.Fail("a stroke needs at least two points");
    }
    double duration = 0.0;
    {
        engine::LoadContext::Scope s(c, "duration");
        if (!e.contains("duration")) c.Fail("a stroke needs a \"duration\"");
        engine::Read(e["duration"], duration, c);
        // Written as a negated test so that a NaN would be refused too; duration is a divisor
        // further down.
        if (!(duration > 0.0)) c.Fail("must be more than 0");
        // A stroke is a finger's gesture: a minute is already far more than one takes.
        if (duration > 60.0) c.Fail("a stroke lasts at most 60 seconds");
    }
    // along[i] is the distance drawn from the first point to points[i]: (0,0), (3,4), (3,10) give
    // 0, 5, 11.
    std::vector<double> along{0.0};
    for (size_t i = 1; i < points.size(); ++i) along.push_back(along.back() + glm::length(points[i] - points[i - 1]));
    const double total = along.back();
    // Picks the point by distance, not by point index, so the finger keeps an even speed however
    // the points are spaced. With distances 0, 5, 11, fraction 0.5 is d = 5.5: the second segment,
    // u = 0.5 / 6, about (3, 4.5).
    auto at = [&](double fraction) {
        // All points coincide: the finger is held in place for the duration.
        if (total <= 0.0) return points.front();
        const double d = fraction * total;
        size_t i = 1;
        while (i + 1 < along.size() && along[i] < d) ++i;
        const double seg = along[i] - along[i - 1];
        const float u = seg > 0.0 ? static_cast<float>((d - along[i - 1]) / seg) : 0.0f;
        return glm::mix(points[i - 1], points[i], u);
    };
    auto push = [&](Action::Kind kind, double when, glm::vec2 p) {
        Action a;
        a.kind = kind;
        a.t = when;
        a.finger = finger;
        a.world = p;
        out.push_back(a);
    };
    push(Action::Kind::Down, t, points.front());
    // The 1e-9 keeps a rounding error in an exact quotient from adding a move: 0.1 s at 1/60 s is
    // 6 moves, not 7. The max keeps one move even for a tiny duration.
    const int moves = std::max(1, static_cast<int>(std::ceil(duration / step - 1e-9)));
    for (int k = 1; k <= moves; ++k) {
        // The last move is clamped to the stroke's end: 0.04 s at 1/60 s makes 3 moves at
        // fractions 0.417, 0.833 and 1 (from 1.25). It then shares its time with the up.
        const double f = std::min(1.0, static_cast<double>(k) * step / duration);
        push(Action::Kind::Move, t + f * duration, at(f));
    }
    push(Action::Kind::Up, t + duration, points.back());
}
}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& file, double step) {
    engine::Json json;
    try {
        json = engine::Json::parse(text);
    } catch (const engine::Json::exception& e) {
        // Rethrown as a DataError, so callers have one exception type to catch for bad syntax and
        // bad content alike.
        throw engine::DataError(file, "", std::string("not valid JSON: ") + e.what());
    }
    engine::LoadContext c(file);
    if (!json.is_array()) c.Fail("an input script is a list of events");
    InputScript script;
    for (size_t i = 0; i < json.size(); ++i) {
        engine::LoadContext::Scope at(c, engine::IndexPart(i));
        const auto& e = json[i];
        if (!e.is_object()) c.Fail("an event is an object");
        for (auto it = e.begin(); it != e.end(); ++it) {
            // One list serves every type, so a key that belongs to another type passes here and is
            // simply not read. "comment" is accepted and never used.
            static const char* known[] = {"t", "type", "world", "screen", "finger", "button", "duration", "key", "held", "comment"};
            if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; })) {
                engine::LoadContext::Scope s(c, it.key());
                c.Fail("unknown key");
            }
        }
        Action a;
        {
            engine::LoadContext::Scope s(c, "t");
            if (!e.contains("t")) c.Fail("every event needs its time \"t\"");
            engine::Read(e["t"], a.t, c);
            if (a.t < 0.0) c.Fail("times start at 0");
            // Limits the start only: a stroke begun at 86400 may have its up as late as 86460.
            if (a.t > 86400.0) c.Fail("times end at 86400 (a day of play)");
        }
        if (e.contains("finger")) {
            engine::LoadContext::Scope s(c, "finger");
            engine::Read(e["finger"], a.finger, c);
            if (a.finger < 0 || a.finger > 9) c.Fail("fingers go from 0 to 9");
        }
        std::string type;
        {
            engine::LoadContext::Scope s(c, "type");
            if (!e.contains("type")) c.Fail("every event needs a \"type\"");
            engine::Read(e["type"], type, c);
        }
        if (type == "down" || type == "move") {
            a.kind = type == "down" ? Action::Kind::Down : Action::Kind::Move;
            ReadPosition(e, a, c, true);
            script.actions.push_back(a);
        } else if (type == "up") {
            a.kind = Action::Kind::Up;
            ReadPosition(e, a, c, false);
            script.actions.push_back(a);
        } else if (type == "click") {
            a.kind = Action::Kind::Click;
            engine::LoadContext::Scope s(c, "button");
            if (!e.contains("button")) c.Fail("a click names its \"button\"");
            engine::Read(e["button"], a.button, c);
            script.actions.push_back(a);
        } else if (type == "key") {
            a.kind = Action::Kind::Key;
            {
                engine::LoadContext::Scope s(c, "key");
                if (!e.contains("key")) c.Fail("a key event names its \"key\" (Left, Right, Up, Down, A, D, W or S)");
                std::string name;
                engine::Read(e["key"], name, c);
                const std::optional<engine::Key> key = engine::KeyFromName(name);
                if (!key) c.Fail("unknown key \"" + name + "\" (Left, Right, Up, Down, A, D, W or S)");
                // Relies on Fail not returning, since key is empty when the name is unknown.
                a.key = *key;
            }
            if (e.contains("held")) {
                engine::LoadContext::Scope s(c, "held");
                engine::Read(e["held"], a.held, c);
            }
            script.actions.push_back(a);
        } else if (type == "stroke") {
            // Only the time and finger of a are used; a itself is not added.
            ExpandStroke(e, a.t, a.finger, step, c, script.actions);
        } else {
            engine::LoadContext::Scope s(c, "type");
            c.Fail("unknown event type \"" + type + "\" (down, move, up, click, stroke or key)");
        }
        // Strokes are expanded here, before anything runs: the whole script stays bounded.
        if (script.actions.size() > kMaxActions)
            c.Fail("the script passes " + std::to_string(kMaxActions) + " pointer events (strokes count one per frame)");
    }
    // Stable, because equal times are normal: a stroke's last move and its up share one, and the
    // up must stay second. Sorting also merges overlapping events, so one at 0.35 listed after a
    // stroke from 0.3 to 0.45 lands among its moves.
    std::stable_sort(script.actions.begin(), script.actions.end(),
                     [](const Action& x, const Action& y) { return x.t < y.t; });
    return script;
}

// The path doubles as the name that errors report.
InputScript InputScript::Load(const std::filesystem::path& file, double step) {
    return Parse(engine::Assets::ReadDataFile(file, file.string()), file.string(), step);
}
