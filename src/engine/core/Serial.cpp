/*
 * Turns JSON into typed values and back. Each Read overload checks the kind of its JSON value and
 * reports a mismatch through LoadContext::Fail, which throws a DataError with the file and the
 * path of the open scopes. Object references take two steps: Read queues a lookup, and RunDeferred
 * performs it later. SaveContext gives objects and unnamed assets "@" keys, which ObjectFromKey
 * and KeptAsset decode, so writer and parser must change together.
 */
#include "engine/core/Serial.h"

#include <cmath>

namespace engine {

namespace {
// Every number the game reads from its data files and scripts lies within
// this bound: far beyond any level's size, and small enough that physics and
// rendering never meet an infinity or a lost digit of a position.
constexpr double kLargestNumber = 1e6;

// Checks the double, before any narrowing to float. The bound itself passes: 1000000 is kept,
// 1000000.5 throws. NaN needs the isfinite test, since it would pass the comparison.
double CheckedNumber(const Json& j, LoadContext& c) {
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > kLargestNumber)
        c.Fail("number out of range (data numbers lie within -1000000 and 1000000)");
    return v;
}
}  // namespace

std::string LoadContext::FieldPath() const {
    std::string s;
    for (const auto& p : path_) {
        // An index part joins without a dot: the parts "items", "[2]", "name" give
        // "items[2].name".
        if (!s.empty() && p.front() != '[') s += '.';
        s += p;
    }
    return s;
}

void LoadContext::Fail(const std::string& message) const { throw DataError(file_, FieldPath(), message); }

void LoadContext::RunDeferred() {
    // Moving the list out first lets a function call Defer again without growing the list being
    // looped over; the new entry waits for the next RunDeferred. If one throws, the rest are
    // dropped.
    auto list = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : list) fn();
}

void Read(const Json& j, bool& out, LoadContext& c) {
    if (!j.is_boolean()) c.Fail("expected true or false");
    out = j.get<bool>();
}

void Read(const Json& j, int& out, LoadContext& c) {
    // is_number_integer also holds for unsigned values, so this branch has to come before that
    // one.
    if (j.is_number_unsigned()) {
        // Read as unsigned: 18446744073709551615 must not come out as -1.
        const auto v = j.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(INT32_MAX)) c.Fail("number out of range");
        out = static_cast<int>(v);
        return;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) c.Fail("number out of range");
        out = static_cast<int>(v);
        return;
    }
    if (j.is_number_float()) {
        const double v = j.get<double>();
        // Tested before the cast, because converting an out-of-range double to int is undefined.
        // 3.0 becomes 3, while 3.5 fails below.
        if (!std::isfinite(v) || v < INT32_MIN || v > INT32_MAX) c.Fail("number out of range");
        if (v != std::trunc(v)) c.Fail("expected a whole number");
        out = static_cast<int>(v);
        return;
    }
    c.Fail("expected a whole number");
}

void Read(const Json& j, float& out, LoadContext& c) {
    if (!j.is_number()) c.Fail("expected a number");
    out = static_cast<float>(CheckedNumber(j, c));
}

void Read(const Json& j, double& out, LoadContext& c) {
    if (!j.is_number()) c.Fail("expected a number");
    out = CheckedNumber(j, c);
}

void Read(const Json& j, std::string& out, LoadContext& c) {
    if (!j.is_string()) c.Fail("expected a text");
    out = j.get<std::string>();
}

namespace {
template <int N>
void ReadFloats(const Json& j, float* out, LoadContext& c, const char* what) {
    if (!j.is_array() || j.size() != N) c.Fail(std::string("expected ") + what);
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) c.Fail(std::string("expected ") + what);
        out[i] = static_cast<float>(CheckedNumber(j[i], c));
    }
}
}  // namespace

void Read(const Json& j, glm::vec2& out, LoadContext& c) { ReadFloats<2>(j, &out.x, c, "[x, y]"); }
void Read(const Json& j, glm::vec3& out, LoadContext& c) { ReadFloats<3>(j, &out.x, c, "[x, y, z]"); }
void Read(const Json& j, glm::vec4& out, LoadContext& c) { ReadFloats<4>(j, &out.x, c, "[r, g, b, a]"); }

void Read(const Json& j, glm::quat& out, LoadContext& c) {
    glm::vec3 e;
    ReadFloats<3>(j, &e.x, c, "Euler angles [x, y, z]");
    out = EulerToQuat(e);
}

void Read(const Json& j, ObjectRef& out, LoadContext& c) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) c.Fail("expected the path of a scene object");
    if (!c.hasResolver()) c.Fail("object references are not allowed here");
    std::string path = j.get<std::string>();
    // Taken now, because the scopes that make up the path have closed by the time the lookup runs.
    std::string field = c.FieldPath();
    LoadContext* ctx = &c;
    // The lookup holds out by reference and the context by pointer, so both must stay at the same
    // address until RunDeferred. The vector reader resizes once, before it reads any item.
    c.Defer([&out, path, field, ctx] {
        GameObject* o = ctx->Resolve(path);
        if (!o) throw DataError(ctx->file(), field, "no object at path \"" + path + "\"");
        out = ObjectRef(o);
    });
}

}  // namespace engine

namespace engine {

namespace {
constexpr std::string_view kAssetPrefix = "@asset:";

bool ParseNumber(std::string_view text, uint32_t& out) {
    // 4294967295 has ten digits, so the 64-bit sum cannot overflow; 4294967296 is caught after the
    // loop. On failure out keeps its value.
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + static_cast<uint64_t>(ch - '0');
    }
    if (v > UINT32_MAX) return false;
    out = static_cast<uint32_t>(v);
    return true;
}
}  // namespace

std::shared_ptr<const void> LoadContext::KeptAsset(std::string_view text) const {
    if (!kept_ || text.substr(0, kAssetPrefix.size()) != kAssetPrefix) return nullptr;
    uint32_t slot = 0;
    if (!ParseNumber(text.substr(kAssetPrefix.size()), slot) || slot >= kept_->size()) return nullptr;
    return (*kept_)[slot];
}

std::string SaveContext::ObjectKey(const GameObject& object) {
    const HandleId id = object.handle();
    std::string key = "@";
    key += std::to_string(id.index);
    key += ':';
    key += std::to_string(id.generation);
    return key;
}

GameObject* SaveContext::ObjectFromKey(std::string_view key) {
    // This looks at the first character only, so "@asset:4" gets past it and fails later, as
    // "asset" is no number. "@12:3#1" fails too, which is why the Ref reader cuts off the rank
    // first.
    if (!IsObjectKey(key)) return nullptr;
    key.remove_prefix(1);
    const size_t colon = key.find(':');
    if (colon == std::string_view::npos) return nullptr;
    HandleId id;
    if (!ParseNumber(key.substr(0, colon), id.index) || !ParseNumber(key.substr(colon + 1), id.generation))
        return nullptr;
    return static_cast<GameObject*>(HandleTable::Objects().Get(id));
}

std::string SaveContext::KeepAsset(std::shared_ptr<const void> asset) {
    std::string text(kAssetPrefix);
    // The slot is the size before the push, so the first asset kept becomes "@asset:0".
    text += std::to_string(kept_.size());
    kept_.push_back(std::move(asset));
    return text;
}

Json Write(bool v, SaveContext&) { return Json(v); }
Json Write(int v, SaveContext&) { return Json(v); }
Json Write(float v, SaveContext&) { return Json(v); }
Json Write(double v, SaveContext&) { return Json(v); }
Json Write(const std::string& v, SaveContext&) { return Json(v); }
Json Write(const glm::vec2& v, SaveContext&) { return Json::array({v.x, v.y}); }
Json Write(const glm::vec3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
Json Write(const glm::vec4& v, SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }

Json Write(const glm::quat& v, SaveContext& c) { return Write(QuatToEuler(v), c); }

Json Write(const ObjectRef& v, SaveContext&) {
    // An empty reference becomes null, which Read accepts without a resolver; a key such as
    // "@12:3" goes to the resolver as any path does.
    GameObject* o = v.get();
    return o ? Json(SaveContext::ObjectKey(*o)) : Json(nullptr);
}

}  // namespace engine
