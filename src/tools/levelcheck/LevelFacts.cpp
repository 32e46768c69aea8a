/*
 * Gathers a level's facts from the JSON assets: head and body positions, ink, star thresholds and
 * hazard boxes. LevelFacts::Load goes from the edition's scene to its level catalogue, then to the
 * level file and game_constant.json, and opens template files as they are named. ShapeBounds
 * measures a template in its own space, and Place carries that box into the world. Many absent
 * fields take defaults, but a file that ReadJson cannot open or parse, or a level outside the
 * catalogue, throws.
 */
#include "tools/levelcheck/LevelFacts.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>

namespace {
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // Rethrown with the file's name in front, which the parser does not know, as it is given
        // only a stream.
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

glm::vec2 Vec2(const nlohmann::json& v, glm::vec2 fallback = glm::vec2(0.0f)) {
    // Anything but an array of two or more elements takes the fallback, including the null that
    // callers pass for an absent field. A third number is ignored.
    if (!v.is_array() || v.size() < 2) return fallback;
    return {v[0].get<float>(), v[1].get<float>()};
}

// The caller starts min and max inverted, at the largest and lowest floats, so the first point
// sets both.
void Grow(glm::vec2& min, glm::vec2& max, glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

// Walks the object and its children, adding child positions to the offset on the way down. The
// root's own position is not added. The flag any tells whether a shape was met; without one, min
// and max still hold their inverted start values.
void ShapeBounds(const nlohmann::json& object, glm::vec2 offset, glm::vec2& min, glm::vec2& max, bool& any) {
    for (const auto& c : object.value("components", nlohmann::json::array())) {
        const std::string type = c.value("type", "");
        if (type == "BoxCollider") {
            const glm::vec2 half = Vec2(c.value("size", nlohmann::json()), glm::vec2(1.0f)) * 0.5f;
            const glm::vec2 center = offset + Vec2(c.value("center", nlohmann::json()));
            Grow(min, max, center - half);
            Grow(min, max, center + half);
            any = true;
        } else if (type == "CircleCollider") {
            const float r = c.value("radius", 0.5f);
            const glm::vec2 center = offset + Vec2(c.value("center", nlohmann::json()));
            Grow(min, max, center - glm::vec2(r));
            Grow(min, max, center + glm::vec2(r));
            any = true;
        } else if (type == "PolygonCollider") {
            for (const auto& p : c.value("points", nlohmann::json::array())) {
                Grow(min, max, offset + Vec2(p));
                any = true;
            }
        }
    }
    // A child that names a template is passed over together with its own children.
    for (const auto& child : object.value("children", nlohmann::json::array()))
        if (!child.contains("template")) ShapeBounds(child, offset + Vec2(child.value("position", nlohmann::json())), min, max, any);
}

// A template's world bounds once placed at `position`, scaled and turned about z.
LevelFacts::Hazard Place(const std::string& name, glm::vec2 localMin, glm::vec2 localMax, glm::vec2 position,
                         glm::vec2 scale, float degrees) {
    const float a = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    LevelFacts::Hazard h{name, glm::vec2(std::numeric_limits<float>::max()), glm::vec2(-std::numeric_limits<float>::max())};
    // All four corners are turned, because after a rotation any of them can be the outermost. A 2
    // by 1 box centred on the origin and turned by 90 degrees comes out 1 wide and 2 high.
    for (glm::vec2 corner : {localMin, localMax, glm::vec2(localMin.x, localMax.y), glm::vec2(localMax.x, localMin.y)}) {
        // Scaled before it is turned, so the scale acts along the template's own axes.
        const glm::vec2 p = corner * scale;
        Grow(h.min, h.max, position + glm::vec2(c * p.x - s * p.y, s * p.x + c * p.y));
    }
    return h;
}
}  // namespace

bool TemplateShapeBounds(const nlohmann::json& templ, glm::vec2& min, glm::vec2& max) {
    min = glm::vec2(std::numeric_limits<float>::max());
    max = glm::vec2(-std::numeric_limits<float>::max());
    bool any = false;
    ShapeBounds(templ, glm::vec2(0.0f), min, max, any);
    return any;
}

std::vector<std::string> LevelCatalogue(const std::filesystem::path& root, const std::string& edition) {
    const auto scene = ReadJson(root / "scenes" / edition / "game.json");
    // The first GameController that has m_LevelConfigs decides; the order of that array is the
    // level order.
    for (const auto& object : scene.value("objects", nlohmann::json::array()))
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "GameController" && component.contains("m_LevelConfigs"))
                return component["m_LevelConfigs"].get<std::vector<std::string>>();
    throw std::runtime_error((root / "scenes" / edition / "game.json").string() + ": no GameController m_LevelConfigs");
}

LevelFacts LevelFacts::Load(const std::filesystem::path& root, const std::string& edition, int level) {
    const auto catalogue = LevelCatalogue(root, edition);
    if (level < 1 || level > static_cast<int>(catalogue.size()))
        throw std::runtime_error(edition + " has no level " + std::to_string(level) + " (its catalogue lists " +
                                 std::to_string(catalogue.size()) + ")");
    LevelFacts f;
    f.edition = edition;
    f.level = level;
    // Levels count from 1, so level 1 is catalogue entry 0.
    f.file = catalogue[static_cast<size_t>(level - 1)];
    const auto data = ReadJson(root / f.file);
    const auto constant = ReadJson(root / "game_constant.json");

    auto templateFile = [&](const std::string& name) { return root / "templates" / (name + ".json"); };
    // Half the longer side of the head template's box serves as the radius: a 1.2 by 0.8 head
    // gives 0.6. With no matching pair, or none that has shapes, it is 0.5.
    auto headRadius = [&](const std::string& pairName) {
        for (const auto& pair : constant.value("HeadBodyPairs", nlohmann::json::array())) {
            if (pair.value("headBodyName", "") != pairName) continue;
            glm::vec2 min, max;
            if (TemplateShapeBounds(ReadJson(templateFile(pair.value("headTemplate", ""))), min, max))
                return 0.5f * std::max(max.x - min.x, max.y - min.y);
        }
        return 0.5f;
    };
    auto pose = [](const nlohmann::json& config) { return Vec2(config.value("position", nlohmann::json())); };

    f.heads.push_back({pose(data.value("headTransformConfig", nlohmann::json::object())),
                       headRadius(data.value("headBodyName", "BoyWithCap"))});
    f.bodies.push_back(pose(data.value("bodyTransformConfig", nlohmann::json::object())));
    if (data.value("hasSecondHeadBody", false)) {
        f.heads.push_back({pose(data.value("headTransformConfig2", nlohmann::json::object())),
                           headRadius(data.value("headBodyName2", "JellyMan2"))});
        f.bodies.push_back(pose(data.value("bodyTransformConfig2", nlohmann::json::object())));
    }
    f.inkLength = data.value("inkLength", 33.0f);
    f.starConfigs = data.value("starConfigs", std::vector<float>{0.2f, 0.3f, 0.5f});

    // The propConfigV2s entries give a prop's name, not its template; this table leads from one to
    // the other, and a repeated name keeps its last entry.
    std::map<std::string, std::string> templateOf;
    for (const auto& p : constant.value("PropToObjects", nlohmann::json::array()))
        templateOf[p.value("PropName", "")] = p.value("PropObject", "");
    auto consider = [&](const std::string& name, const std::string& templ, glm::vec2 position, glm::vec2 scale,
                        float degrees) {
        if (templ.empty() || !std::filesystem::is_regular_file(templateFile(templ))) return;
        const auto t = ReadJson(templateFile(templ));
        // The template's tag decides what is a hazard, except that the template named Rock counts
        // whatever its tag.
        if (t.value("tag", "") != "Barrier" && t.value("tag", "") != "Rock" && templ != "Rock") return;
        glm::vec2 min, max;
        if (TemplateShapeBounds(t, min, max)) f.hazards.push_back(Place(name, min, max, position, scale, degrees));
    };
    for (const auto& p : data.value("propConfigV2s", nlohmann::json::array())) {
        const std::string name = p.value("PropName", "");
        const auto rotation = p.value("Rotation", nlohmann::json::array({0, 0, 0}));
        // Asking count first keeps the lookup from inserting unknown names; consider drops the
        // empty template name they get.
        consider(name, templateOf.count(name) ? templateOf[name] : "", Vec2(p.value("Position", nlohmann::json())),
                 Vec2(p.value("Scale", nlohmann::json()), glm::vec2(1.0f)),
                 rotation.size() >= 3 ? rotation[2].get<float>() : 0.0f);
    }
    // These entries name their template directly, so it doubles as the hazard's name, and they are
    // placed at scale 1.
    for (const auto& p : data.value("propConfigs", nlohmann::json::array())) {
        const std::string templ = p.value("template", "");
        const auto rotation = p.value("rotation", nlohmann::json::array({0, 0, 0}));
        consider(templ, templ, Vec2(p.value("position", nlohmann::json())), glm::vec2(1.0f),
                 rotation.size() >= 3 ? rotation[2].get<float>() : 0.0f);
    }
    return f;
}
