#include "engine/core/Serial.h"

namespace engine {

std::string LoadContext::FieldPath() const {
    std::string s;
    for (const auto& p : path_) {
        if (!s.empty() && p.front() != '[') s += '.';
        s += p;
    }
    return s;
}

void LoadContext::Fail(const std::string& message) const { throw DataError(file_, FieldPath(), message); }

void LoadContext::RunDeferred() {
    auto list = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : list) fn();
}

void Read(const Json& j, bool& out, LoadContext& c) {
    if (!j.is_boolean()) c.Fail("expected true or false");
    out = j.get<bool>();
}

void Read(const Json& j, int& out, LoadContext& c) {
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) c.Fail("number out of range");
        out = static_cast<int>(v);
        return;
    }
    if (j.is_number_float()) {
        const double v = j.get<double>();
        if (v != static_cast<double>(static_cast<long long>(v))) c.Fail("expected a whole number");
        if (v < INT32_MIN || v > INT32_MAX) c.Fail("number out of range");
        out = static_cast<int>(v);
        return;
    }
    c.Fail("expected a whole number");
}

void Read(const Json& j, float& out, LoadContext& c) {
    if (!j.is_number()) c.Fail("expected a number");
    out = j.get<float>();
}

void Read(const Json& j, double& out, LoadContext& c) {
    if (!j.is_number()) c.Fail("expected a number");
    out = j.get<double>();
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
        out[i] = j[i].get<float>();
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
    std::string field = c.FieldPath();
    LoadContext* ctx = &c;
    c.Defer([&out, path, field, ctx] {
        GameObject* o = ctx->Resolve(path);
        if (!o) throw DataError(ctx->file(), field, "no object at path \"" + path + "\"");
        out = ObjectRef(o);
    });
}

}  // namespace engine
